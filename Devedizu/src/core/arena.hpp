// The thread's arena of working storage, and the frames that routines take their scratch from.
//
// Every routine's working arrays are private to one call, and the results it
// hands back are new arrays; neither changes when the storage behind the
// working arrays outlives the call. Keeping it means that a run of calls on
// numbers of about the same size allocates only while the storage is still
// growing. Each thread keeps its own, so calls on different threads share
// nothing.
//
// The storage is a stack of bytes in chunks from the heap, and a frame is a
// mark on it: what a frame takes lies above the mark, and closing the frame
// gives back everything above it, so that frames nest as calls do. A public
// routine opens a frame for the length of the call (a public routine called
// while another frame is open, by a routine of the library or from a report
// writer, opens a nested one), and hands it down to the routines it calls;
// those take their scratch from it, or from a frame of their own opened
// inside it when a loop needs the same scratch step after step:
//
//   integers Public(const integers& a) {      // a public routine
//     arena::frame call;
//     std::int32_t* const copy = arena::Take<std::int32_t>(call, a.size() + Slack);
//     Inner(call, copy, a.size());             // hands its frame down
//     ...
//   }
//
//   void Inner(arena::frame& f, std::int32_t* list, std::size_t n) {
//     std::int32_t* const kept = arena::Take<std::int32_t>(f, n);  // lives until f closes
//     for (...) {
//       arena::frame step(f);                  // the routine's own, per step
//       std::int32_t* const part = arena::Take<std::int32_t>(step, n);
//       ...                                    // part is given back here
//     }
//   }
//
// Only the innermost open frame takes: a routine that has opened a frame
// inside the one it was handed takes from its own until it closes.
//
// When the outermost frame closes, the chunks follow the policy of
// Devedizu/storage.hpp: within KeptStorageLimit they are all kept; above it,
// as much as the thread's recent calls needed, the chunks taken last given
// back first, and none after a call that ends by an exception. What a call
// needed is counted per chunk: each chunk records the most of it that was
// taken at once (`most`), by the take that reached furthest into it, and
// the sum over the chunks is the call's need, recorded as the call ends. The
// chunks form a list threaded through the chunks themselves, so that the
// arena's bookkeeping allocates nothing of its own and KeptStorage() counts
// every byte it holds. When the thread ends, the
// console layer's thread-exit call gives them back (console::AtThreadExit):
// the bookkeeping itself has no destructor, since under MinGW a thread_local
// object's destructor runs after its storage is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "Devedizu/storage.hpp"

namespace Devedizu::arena {

// A block of storage from the heap: this header, then the bytes it lends out.
struct chunk {
  chunk* next;        // the chunk taken from after this one, or null
  std::size_t bytes;  // the whole block, header included, as allocated
  std::size_t most;   // the most of it taken at once since the last call ended, as `used` counts
};

// One thread's arena. The chunks are used in list order: `current` is the
// one that the innermost open frame takes from, with its first `used` bytes
// (counted from the chunk's own address, header included) taken; the chunks
// before it hold what outer frames took, the ones after it are free.
struct stack {
  chunk* first = nullptr;
  chunk* current = nullptr;
  std::size_t used = 0;
  std::size_t depth = 0;  // frames open
  std::size_t bytes = 0;  // all the chunks together, as allocated
  bool giveBack = false;  // give it all back when the outermost frame closes
  // What the calls that ended with the arena above KeptStorageLimit needed,
  // the last StorageCallsRemembered of them since it last went above it:
  // the one of call k at k modulo their number.
  std::size_t needs[StorageCallsRemembered] = {};
  std::size_t calls = 0;
  stack() = default;
  stack(const stack&) = delete;
  stack& operator=(const stack&) = delete;
};
static_assert(std::is_trivially_destructible_v<stack>,
              "a thread's chunks are given back by the thread-exit call, not by a destructor");

// Defined once, in arena.cpp, rather than inline here: MinGW's GCC makes an
// inline thread_local's initialisation a strong symbol in every file that
// uses it, and the Windows link then fails on the duplicates.
extern constinit thread_local stack kept;

// Ends the program: a frame took while a frame inside it was open, which no
// routine of the library does.
[[noreturn]] void OutOfTurn();

// What the outermost frame does as it closes with the arena above the limit,
// or asked to give it back: applies the policy (above).
void Close(stack& s) noexcept;

// What it does otherwise: every chunk is kept, and the next call's need is
// counted afresh.
inline void Keep(stack& s) {
  for (chunk* c = s.first; c != nullptr; c = c->next)
    c->most = 0;
}

// A mark on the calling thread's arena, open from its construction to its
// destruction. It holds the thread's arena, so that the frames opened inside
// it and what they take reach the arena without looking for the thread's.
struct frame {
  // Opens on the thread's arena: outermost, or nested inside whatever frame
  // is open.
  frame() : frame(kept) {}
  // Opens inside `outer`, the innermost open frame, which the caller was
  // handed: the routine's own scratch, given back when it closes.
  explicit frame(frame& outer) : frame(*outer.arena) {
    if (outer.depth + 1 != depth) OutOfTurn();
  }
  ~frame() {
    arena->current = markChunk;
    arena->used = markUsed;
    if (--arena->depth == 0) {
      if (arena->giveBack || arena->bytes > KeptStorageLimit) [[unlikely]]
        Close(*arena);
      else
        Keep(*arena);
    }
  }
  frame(const frame&) = delete;
  frame& operator=(const frame&) = delete;

  stack* arena;
  chunk* markChunk;
  std::size_t markUsed;
  std::size_t depth;  // the frame's place in the nesting, 1 for the outermost

 private:
  explicit frame(stack& s) : arena(&s), markChunk(s.current), markUsed(s.used), depth(++s.depth) {}
};

// How far taken blocks are aligned: a cache line, so that a block's vector
// loads never straddle two lines more than they must.
inline constexpr std::size_t Alignment = 64;

// TakeBytes when the current chunk has not the room.
void* TakeFromAnotherChunk(stack& s, std::size_t bytes);

// What a block of `bytes` bytes takes of its chunk: up to the next multiple
// of Alignment, so that the block after it is aligned too.
inline constexpr std::size_t Rounded(std::size_t bytes) {
  return (bytes + Alignment - 1) & ~(Alignment - 1);
}

// Room for `bytes` bytes, aligned to Alignment, from the innermost open frame
// f. Throws std::bad_alloc with the arena as it was when no chunk has the
// room and none can be allocated.
inline void* TakeBytes(frame& f, std::size_t bytes) {
  stack& s = *f.arena;
  if (f.depth != s.depth) OutOfTurn();
  bytes = Rounded(bytes);
  if (s.current == nullptr || s.current->bytes - s.used < bytes) [[unlikely]]
    return TakeFromAnotherChunk(s, bytes);
  std::byte* const taken = reinterpret_cast<std::byte*>(s.current) + s.used;
  s.used += bytes;
  if (s.used > s.current->most) s.current->most = s.used;
  return taken;
}

// Room for n elements of T from the innermost open frame f, uninitialised.
// It stays valid until f closes, and no other call of the thread touches it.
template <typename T>
T* Take(frame& f, std::size_t n) {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= Alignment);
  constexpr std::size_t Most = ~std::size_t{0} / sizeof(T) / 2;
  if (n > Most) throw std::bad_alloc();
  return static_cast<T*>(TakeBytes(f, n * sizeof(T)));
}

// Makes `block`, taken from f with room for `had` elements of which the
// first `keep` hold something, into room for `want` elements (want > had)
// with those first `keep` as they were: in place when it is the last block
// f took and its chunk has the room, otherwise in a new block, the old one
// left unused until f closes. Either way the block ends, as every block
// does, where the next may begin aligned (Rounded). Throws std::bad_alloc
// with `block` as it was.
template <typename T>
T* Grow(frame& f, T* block, std::size_t had, std::size_t keep, std::size_t want) {
  static_assert(std::is_trivially_copyable_v<T>);
  stack& s = *f.arena;
  if (f.depth != s.depth) OutOfTurn();
  if (s.current != nullptr) {
    const std::size_t held = Rounded(had * sizeof(T));
    const std::size_t spare = s.current->bytes - s.used;
    auto* const end = reinterpret_cast<std::byte*>(block) + held;
    // want * sizeof(T) stays within had's bytes and the spare ones, which
    // exist, before it is rounded.
    if (end == reinterpret_cast<std::byte*>(s.current) + s.used &&
        want - had <= spare / sizeof(T)) {
      const std::size_t more = Rounded(want * sizeof(T)) - held;
      if (more <= spare) {
        s.used += more;
        if (s.used > s.current->most) s.current->most = s.used;
        return block;
      }
    }
  }
  T* const moved = Take<T>(f, want);
  if (keep > 0) std::memcpy(moved, block, keep * sizeof(T));
  return moved;
}

// A block of n elements of T taken from f for what a routine hands back, and
// a frame opened inside f after it for the parts the routine makes it from:
// the block first, since f takes nothing while a frame inside it is open, and
// what the inner frame takes is given back when it closes. Bound by name:
//
//   auto [out, parts] = arena::ResultThenParts<std::int32_t>(f, n);
template <typename T>
struct resultandparts {
  T* result;
  frame parts;
};

template <typename T>
resultandparts<T> ResultThenParts(frame& f, std::size_t n) {
  return {Take<T>(f, n), frame(f)};
}

// What a routine holds of frame f once it has taken its last blocks from it,
// stacks that it fills as it goes: the right to grow them, and no other. f
// takes nothing more while the routine holds this, so the block it took last
// stays its last and grows in place while its chunk has the room (Grow); a
// block before it moves when it grows, its old room left unused until f
// closes.
struct tail {
  frame& f;
};

template <typename T>
T* Grow(tail t, T* block, std::size_t had, std::size_t keep, std::size_t want) {
  return Grow(t.f, block, had, keep, want);
}

// The bytes that the calling thread's arena holds.
std::size_t Bytes();

// Gives back what the calling thread's arena holds: at once when no frame is
// open, otherwise the chunks no open frame uses now and the rest when the
// outermost frame closes.
void GiveBack();

}  // namespace Devedizu::arena
