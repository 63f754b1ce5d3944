// Working storage that the routines keep from one call to the next.
//
// The routines' working arrays are private to one call, and the results they
// hand back are new arrays; neither changes when the storage behind the
// working arrays outlives the call. Keeping it means that a run of calls on
// numbers of about the same size allocates only while the storage is still
// growing. Each thread keeps its own, so calls from different threads share
// nothing.
//
// Every kept array of a thread is listed here, so that the thread's whole
// kept storage can be measured and given back: a public routine that works
// in it holds a GiveBackOnExit for the length of the call, which gives all of
// it back when the thread keeps more than KeptStorageLimit bytes, on every
// way out of the call, a thrown std::bad_alloc included.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Devedizu/bits.hpp"

namespace Devedizu::workspace {

// The kept arrays of one thread, by the routine that works in them.
struct arrays {
  // AddBits and SubtractBits: the copies of the operands that they use up,
  // and the result before it is handed back.
  std::vector<std::int32_t> copyA, copyB, result;
  // The subtraction: the complement of the smaller operand, and the
  // complement plus 2^lo.
  std::vector<std::int32_t> complement, plusLow;
  // The division: the working remainder and the buffer that the next one is
  // written to (or, where the remainder is worked on in place, the copy of
  // the part that changes), the copy of the divisor, the shifted divisor,
  // the divisor's complement, and the quotient's shifts in the order they
  // come.
  std::vector<std::int32_t> remainder, nextRemainder, divisor, shiftedDivisor, divisorComplement,
      shifts;
  // The conversions: the positions that DecimalToBits finds, its two buffers
  // of halved digits, and the digits that the doublings build.
  std::vector<std::int32_t> positions;
  std::vector<std::uint8_t> halving, doubling;
  // The bitwise operations: the result before it is handed back.
  std::vector<std::int32_t> combined;
  // The product: the two shifted copies of the longer factor that an
  // addition uses up, the stack of partial sums, the sum being made, and
  // where each partial sum lies, its length and how many copies it adds up.
  std::vector<std::int32_t> shiftedFactor, shiftedPartner, sums, nextSums;
  std::vector<std::size_t> sumRuns;
};
// Defined once, in workspace.cpp, rather than inline here: MinGW's GCC
// makes an inline thread_local's initialisation a strong symbol in every
// file that uses it, and the Windows link then fails on the duplicates.
extern thread_local arrays kept;

// The bytes that the calling thread keeps.
inline std::size_t Bytes() {
  arrays& s = kept;
  std::size_t bytes = 0;
  for (const std::vector<std::int32_t>* buffer :
       {&s.copyA, &s.copyB, &s.result, &s.complement, &s.plusLow, &s.remainder, &s.nextRemainder,
        &s.divisor, &s.shiftedDivisor, &s.divisorComplement, &s.shifts, &s.positions, &s.combined,
        &s.shiftedFactor, &s.shiftedPartner, &s.sums, &s.nextSums})
    bytes += buffer->capacity() * sizeof(std::int32_t);
  for (const std::vector<std::uint8_t>* buffer : {&s.halving, &s.doubling})
    bytes += buffer->capacity();
  bytes += s.sumRuns.capacity() * sizeof(std::size_t);
  return bytes;
}

// Gives back all that the calling thread keeps.
inline void GiveBack() {
  kept = arrays{};
}

// Held for the length of a public call: when the call ends, by return or by
// exception, with the thread keeping more than the limit, gives it all back.
struct GiveBackOnExit {
  GiveBackOnExit() = default;
  GiveBackOnExit(const GiveBackOnExit&) = delete;
  GiveBackOnExit& operator=(const GiveBackOnExit&) = delete;
  ~GiveBackOnExit() {
    if (Bytes() > KeptStorageLimit) GiveBack();
  }
};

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

}  // namespace Devedizu::workspace
