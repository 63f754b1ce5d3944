// The kernels of the addition's hot step, the merge fused with the carry pass, and their one
// contract.
//
// Each kernel is one routine that gives exactly what the plain steps give:
// the merge of two canonical lists (arithmetic/add.cpp's Merge) followed by one carry
// pass over the merged list (arithmetic/add.cpp's FoldCarries). They differ only in how
// the work is spread over the machine:
//   - portable (merge_carry_portable.cpp): plain C++, one entry a step;
//     every build has it.
//   - avx2 (merge_carry_avx2.cpp): 16 entries a step on 8-lane vectors;
//     compiled where DEVEDIZU_AVX2_KERNELS is (core/targets.hpp), and run where
//     the processor has AVX2 and POPCNT. Its steps (merge_carry_avx2.hpp)
//     make a kernel of two additions at once too (merge_carry_two_avx2.cpp),
//     whose steps are interleaved; where the portable kernel is chosen, two
//     of its additions stand for that one (choice.cpp).
//   - avx512 (merge_carry_avx512.cpp): 32 entries a step on 16-lane
//     vectors, two steps for each count of where the next one reads;
//     compiled where DEVEDIZU_AVX512_KERNELS is (core/targets.hpp), and run where
//     the processor has AVX-512's foundation, byte and word, and vector
//     length extensions besides what the AVX2 kernel needs. Two of its
//     additions stand for the kernel of two: one whose links were
//     interleaved, as the AVX2 kernel of two interleaves its steps, gave
//     the dense product of 1000 digits no time (0.83 of the AVX2 kernel of
//     two's either way, on an AMD EPYC, Zen 5), since two steps per link
//     already keep the vector units busy while a link waits on its count.
// All end in the same scalar step (MergeAndCarryFrom): the portable kernel
// for everything, the vector ones once an input is used up, for the rest of
// the other (their steps go on over sentinels while both have entries).
// Each kernel also adds a shifted list (shifted, below), as the division
// adds the complement of its lined-up divisor, which is the divisor's own
// complement shifted: the vector kernels add the shift to each vector of it
// that they load, the portable one writes the list shifted first, where the
// sum's room lets it (merge_carry_portable.cpp). A
// wider kernel is one more file here, one more name in choice.hpp and one
// more row of choice.cpp's table. Which one the arithmetic takes is
// choice.hpp's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/lists.hpp"
#include "core/require.hpp"

namespace Devedizu::kernels {

using positions::padded;
using positions::working;

// The contract of every kernel: a + b into out, both inputs non-empty and
// canonical, with the slack (core/lists.hpp) after their ends, and left as they
// were; out has room for a.size() + b.size() entries and the slack, and
// shares no storage with them. Gives the length of the sum.
using addition = std::size_t (*)(padded a, padded b, working out);

// A list read with `by` added to each of its entries: the number list * 2^by,
// which a kernel adds as it reads the list, without a shifted copy written
// first. Past the list's end its slack is read as the list's own is. Its
// entries shifted are canonical (below), so that there are at most 2^31
// of them, and the length is held in 32 bits: the whole is then 16 bytes,
// which the calling conventions of Linux on x86-64 and of 64-bit ARM pass in
// two registers (Windows on x86-64 passes it by address, as it did at 24
// bytes). At 24 bytes it was passed in memory, and each call from the
// division's step down to the kernel wrote it in pieces and read it back
// whole, a load that waits until the pieces have left for the cache: the
// battery's pass takes 3 to 5 % less time in registers with the AVX2 and
// AVX-512 kernels and with GCC's portable one, 1 % less with Clang's (on an
// AMD EPYC, Zen 5).
struct shifted {
  const std::int32_t* entries;
  std::uint32_t length;
  std::uint32_t by;

  shifted(padded from, std::uint32_t added)
      : entries(from.data()), length(static_cast<std::uint32_t>(from.size())), by(added) {
    DEVEDIZU_REQUIRE(from.size() <= UINT32_MAX);
  }
  padded list() const {
    return padded(entries, length);
  }
};
static_assert(sizeof(shifted) <= 16, "a shifted list fits two 64-bit registers");

// from[0..n) with `by` added to each entry, modulo 2^32, written at `to`: a
// shifted list's entries written out.
inline void WriteShifted(const std::int32_t* from, std::size_t n, std::uint32_t by,
                         std::int32_t* to) {
  for (std::size_t k = 0; k < n; ++k)
    to[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(from[k]) + by);
}

// What the vector kernels' masked loads put in the lanes past an input's
// end: above every position of a canonical list, so that it merges last.
inline constexpr std::int32_t Sentinel = INT32_MAX;
static_assert(Sentinel > MaxPosition, "a sentinel lies above every position of a canonical list");

// The contract of every kernel's addition of a shifted list: a + b.list() *
// 2^b.by into out, under the contract above, where the entries that b stands
// for (each of b.list() plus b.by, modulo 2^32) are canonical; b.list() itself
// is left as it was. It gives what the addition gives with those entries
// written out.
using shiftedaddition = std::size_t (*)(padded a, shifted b, working out);

// One addition's operands under that contract: a + b into out.
struct addends {
  padded a;
  padded b;
  working out;
};

// The contract of a kernel of two additions at once, each under the one
// above and giving what it gives: x's sum and y's, whose lengths it gives in
// that order. The two may read the same inputs; neither's out shares storage
// with the other's out or with any input of either. Where the processor
// runs such a kernel, the two additions' steps are interleaved, so that
// each runs while the other waits on the chain from one step to the next.
using additions = std::array<std::size_t, 2> (*)(const addends& x, const addends& y);

// How far an addition's steps have read each input: a[0..i) and b[0..j).
struct cursor {
  std::size_t i;
  std::size_t j;
};

std::size_t MergeAndCarryPortable(padded a, padded b, working out);
std::size_t MergeAndCarryShiftedPortable(padded a, shifted b, working out);
std::size_t MergeAndCarryAvx2(padded a, padded b, working out);
std::size_t MergeAndCarryShiftedAvx2(padded a, shifted b, working out);
std::array<std::size_t, 2> MergeAndCarryTwoAvx2(const addends& x, const addends& y);
std::size_t MergeAndCarryAvx512(padded a, padded b, working out);
std::size_t MergeAndCarryShiftedAvx512(padded a, shifted b, working out);

// The scalar step that every kernel ends with: out[0..r) is the sum so far
// and t its top, which entries still to come may carry into; merges the
// rest, a and the shifted b, either of which may be empty, with the slack
// after their ends, and folds them in. No entry still to come is below
// t - 1. Gives the length of the sum.
std::size_t MergeAndCarryFrom(padded a, shifted b, std::int32_t* out, std::size_t r,
                              std::uint32_t t);

}  // namespace Devedizu::kernels
