// The thread's arena: its chunks, the frames' marks on them, and the public calls on it.
#include "core/arena.hpp"

#include <algorithm>
#include <bit>
#include <exception>
#include <iterator>

#include "console.hpp"

namespace Devedizu {
namespace arena {

constinit thread_local stack kept;

namespace {

// Where the bytes that chunk c lends out begin, counted from its address:
// the first aligned byte after its header.
std::size_t Start(const chunk* c) {
  const auto base = reinterpret_cast<std::uintptr_t>(c);
  const std::uintptr_t first = (base + sizeof(chunk) + Alignment - 1) & ~(Alignment - 1);
  return static_cast<std::size_t>(first - base);
}

std::size_t Room(const chunk* c) {
  return c->bytes - Start(c);
}

// Gives back the chunks of a thread that ends: the list from `first` on.
void ReleaseAtThreadExit(void* first) {
  for (auto* c = static_cast<chunk*>(first); c != nullptr;) {
    chunk* const next = c->next;
    ::operator delete(static_cast<void*>(c));
    c = next;
  }
}

// Forgets what the thread's calls needed, so that what comes after a
// give-back is weighed on its own.
void Forget(stack& s) {
  std::fill(std::begin(s.needs), std::end(s.needs), std::size_t{0});
  s.calls = 0;
}

// Tells the thread-exit call where the list now starts.
void FirstChanged(const stack& s) {
  console::AtThreadExit(&ReleaseAtThreadExit, s.first);
}

// Unlinks and gives back the chunk after `last` (the first chunk when last
// is null), which no open frame uses.
void ReleaseNext(stack& s, chunk* last) {
  chunk*& link = last != nullptr ? last->next : s.first;
  chunk* const gone = link;
  link = gone->next;
  s.bytes -= gone->bytes;
  ::operator delete(static_cast<void*>(gone));
  if (last == nullptr) FirstChanged(s);
}

// Gives back every chunk after `last` (all of them when last is null).
void ReleaseAfter(stack& s, chunk* last) {
  while ((last != nullptr ? last->next : s.first) != nullptr)
    ReleaseNext(s, last);
}

// A new chunk that lends at least `bytes`, linked in after the current one.
// It grows with headroom, so that the next call's numbers, a few positions
// longer, still fit: within the limit to a power of two at least half as
// large again as asked and no smaller than all the chunks so far, so that
// the chunks stay few; a chunk that would take the arena above the limit
// that way is half as large again as asked instead, since it is kept only
// while the thread's calls need it.
chunk* NewChunk(stack& s, std::size_t bytes) {
  // No heap lends a quarter of the address space, and below it every size
  // here stays in range.
  constexpr std::size_t Largest = std::size_t{1} << (8 * sizeof(std::size_t) - 2);
  if (bytes >= Largest) throw std::bad_alloc();
  const std::size_t need = bytes + sizeof(chunk) + Alignment;
  // Never below need: a sum below a quarter of the range does not wrap, and
  // the larger of the two tells the static analysis as much.
  const std::size_t halfAgain = std::max(need, need + bytes / 2);
  const std::size_t roomy = std::max(std::bit_ceil(halfAgain), s.bytes);
  const std::size_t size = s.bytes + roomy <= KeptStorageLimit ? roomy : halfAgain;
  auto* const c = static_cast<chunk*>(::operator new(size));
  c->bytes = size;
  c->most = 0;
  chunk*& link = s.current != nullptr ? s.current->next : s.first;
  c->next = link;
  link = c;
  s.bytes += size;
  if (s.first == c) FirstChanged(s);
  return c;
}

}  // namespace

void Close(stack& s) noexcept {
  // A call that ends by an exception, std::bad_alloc among them, or while
  // one is on its way, leaves no more than the limit: the storage that the
  // exception's handlers may need is back with the heap.
  if (s.giveBack || std::uncaught_exceptions() > 0) {
    ReleaseAfter(s, nullptr);
    Forget(s);
    s.giveBack = false;
    return;
  }
  std::size_t need = 0;
  for (chunk* c = s.first; c != nullptr; c = c->next) {
    need += c->most;
    c->most = 0;
  }
  s.needs[s.calls++ % StorageCallsRemembered] = need;
  const std::size_t recent = *std::max_element(std::begin(s.needs), std::end(s.needs));
  const std::size_t keep = std::max(KeptStorageLimit, recent > ~std::size_t{0} / StorageNeedFactor
                                                          ? ~std::size_t{0}
                                                          : StorageNeedFactor * recent);
  // The longest run of chunks from the first that fits, the others after it
  // given back.
  chunk* last = nullptr;
  std::size_t held = 0;
  for (chunk* c = s.first; c != nullptr && held + c->bytes <= keep; c = c->next) {
    held += c->bytes;
    last = c;
  }
  ReleaseAfter(s, last);
  if (s.bytes <= KeptStorageLimit) Forget(s);
}

void OutOfTurn() {
  std::terminate();
}

void* TakeFromAnotherChunk(stack& s, std::size_t bytes) {
  // The free chunks after the current one too small for it go first, so
  // that the storage they held is back before any more is taken.
  chunk* next = s.current != nullptr ? s.current->next : s.first;
  while (next != nullptr && Room(next) < bytes) {
    ReleaseNext(s, s.current);
    next = s.current != nullptr ? s.current->next : s.first;
  }
  s.current = next != nullptr ? next : NewChunk(s, bytes);
  s.used = Start(s.current) + bytes;
  s.current->most = std::max(s.current->most, s.used);
  return reinterpret_cast<std::byte*>(s.current) + Start(s.current);
}

std::size_t Bytes() {
  return kept.bytes;
}

void GiveBack() {
  stack& s = kept;
  ReleaseAfter(s, s.current);
  if (s.depth > 0)
    s.giveBack = true;
  else
    Forget(s);
}

}  // namespace arena

std::size_t KeptStorage() {
  return arena::Bytes();
}

void GiveBackStorage() {
  arena::GiveBack();
}

}  // namespace Devedizu
