// The thread's kept working storage, and the frames the public routines open on it.
//
// The routines' working arrays are private to one call, and the results they
// hand back are new arrays; neither changes when the storage behind the
// working arrays outlives the call. Keeping it means that a run of calls on
// numbers of about the same size allocates only while the storage is still
// growing. Each thread keeps its own, so calls from different threads share
// nothing.
//
// The kept buffers are listed once, as the roles below: one enum per element
// type, whose every entry is a buffer. The byte count, the give-back and the
// limit all walk that one list, so a buffer added to a role is measured and
// given back with nothing more said.
//
// A public routine that works in kept storage opens a frame for the length
// of the call and takes its buffers from it by role; the routines it calls
// receive their scratch from it as parameters, and their contracts say what
// those may not alias. When the frame closes, by return or by exception, a
// thrown std::bad_alloc included, and the thread keeps more than
// KeptStorageLimit bytes, all of it is given back.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

#include "Devedizu/bits.hpp"

namespace Devedizu::workspace {

// The buffers of positions, by the routine that works in them.
enum class entries : std::size_t {
  // AddBits and SubtractBits: the copies of the operands that they use up,
  // and the result before it is handed back.
  copyA,
  copyB,
  result,
  // The subtraction: the complement of the smaller operand, and the
  // complement plus 2^lo.
  complement,
  plusLow,
  // The division: the working remainder and the buffer that the next one is
  // written to (or, where the remainder is worked on in place, the copy of
  // the part that changes), the copy of the divisor, the shifted divisor,
  // the divisor's complement, and the quotient's shifts in the order they
  // come.
  remainder,
  nextRemainder,
  divisor,
  shiftedDivisor,
  divisorComplement,
  shifts,
  // DecimalToBits: the positions that it finds.
  positions,
  // The bitwise operations: the result before it is handed back.
  combined,
  // The product: the two shifted copies of the longer factor that an
  // addition uses up, the stack of partial sums and the sum being made.
  shiftedFactor,
  shiftedPartner,
  sums,
  nextSums,
  count
};
// The buffers of decimal digits: DecimalToBits's two buffers of halved
// digits, and the digits that the doublings build.
enum class digits : std::size_t { halving, doubling, count };
// The buffers of indexes: where each partial sum of a product lies, its
// length and how many copies it adds up.
enum class indexes : std::size_t { sumRuns, count };

template <typename Role>
struct element;
template <>
struct element<entries> {
  using type = std::int32_t;
};
template <>
struct element<digits> {
  using type = std::uint8_t;
};
template <>
struct element<indexes> {
  using type = std::size_t;
};

template <typename Role>
using buffers =
    std::array<std::vector<typename element<Role>::type>, static_cast<std::size_t>(Role::count)>;

// The kept buffers of one thread, every role of every element type.
using arrays = std::tuple<buffers<entries>, buffers<digits>, buffers<indexes>>;

// Defined once, in workspace.cpp, rather than inline here: MinGW's GCC
// makes an inline thread_local's initialisation a strong symbol in every
// file that uses it, and the Windows link then fails on the duplicates.
extern thread_local arrays kept;

// The bytes that the calling thread keeps.
inline std::size_t Bytes() {
  return std::apply(
      [](const auto&... shelves) {
        std::size_t bytes = 0;
        const auto add = [&bytes](const auto& shelf) {
          for (const auto& buffer : shelf)
            bytes += buffer.capacity() * sizeof(buffer[0]);
        };
        (add(shelves), ...);
        return bytes;
      },
      kept);
}

// Gives back all that the calling thread keeps.
inline void GiveBack() {
  kept = arrays{};
}

// Open for the length of a public call: hands out the thread's kept buffers
// by role, and when the call ends, by return or by exception, with the thread
// keeping more than the limit, gives it all back.
struct frame {
  frame() = default;
  frame(const frame&) = delete;
  frame& operator=(const frame&) = delete;
  ~frame() {
    if (Bytes() > KeptStorageLimit) GiveBack();
  }
};

// The kept buffer of `role`, whose contents the call that holds `open` may use
// as it likes; only a call with a frame open reaches a kept buffer.
template <typename Role>
std::vector<typename element<Role>::type>& Buffer([[maybe_unused]] frame& open, Role role) {
  return std::get<buffers<Role>>(kept)[static_cast<std::size_t>(role)];
}

// Takes room for n elements in `buffer`, whose contents need not survive. It grows
// with headroom, to a power of two at least half as large again as asked, so
// that the next call's numbers, a few positions longer, still fit; storage
// that will not be kept beyond the call (above the limit with its headroom)
// is sized exactly. The old storage goes before the new is taken, so a
// failed allocation leaves the buffer empty.
template <typename T>
T* Take(std::vector<T>& buffer, std::size_t n) {
  if (buffer.size() < n) {
    constexpr std::size_t Largest = std::size_t{1} << (8 * sizeof(std::size_t) - 2);
    const std::size_t roomy = n < Largest ? std::bit_ceil(n + n / 2) : n;
    std::vector<T>().swap(buffer);
    buffer.resize(roomy <= KeptStorageLimit / sizeof(T) ? roomy : n);
  }
  return buffer.data();
}

// Room for n elements in the kept buffer of `role` (Take).
template <typename Role>
typename element<Role>::type* Take(frame& f, Role role, std::size_t n) {
  return Take(Buffer(f, role), n);
}

}  // namespace Devedizu::workspace
