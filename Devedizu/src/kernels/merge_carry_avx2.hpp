// The AVX2 addition's steps, shared by its kernel of one addition and its kernel of two at once:
// the carry pass of 16 entries in the paired order, the tail on sentinels, an addition from its
// first entry to its last.
//
// Included only by the AVX2 kernels' files, and only where the build has
// them (DEVEDIZU_AVX2_KERNELS, core/targets.hpp), like avx2.hpp. The kernels give
// exactly what the plain steps give (arithmetic/add.cpp's Merge, then FoldCarries);
// their contract is in merge_carry.hpp.
//
// The merge, 16 entries a step
// ----------------------------
// MergeSixteenPaired (avx2.hpp): the merge-path count gives how many of the
// next 16 merged entries come from each input, and a bitonic network sorts
// them into the paired order, in which each lane of the upper vector holds
// the entry that follows the one in the same lane of the lower.
//
// The carry pass, 16 entries a step
// ---------------------------------
// In the scalar pass the top t after an entry e_k is e_k or e_k + 1; write
// t_k = e_k + c_k. With d_k = e_k - e_(k-1) >= 0, the step on e_k gives:
//   - d_k = 0: c_k = 1 (a pair carries; or, when the top was already e_k + 1,
//     e_k goes in under it and the top stays e_k + 1);
//   - d_k = 1: c_k = c_(k-1) (e_k meets a top of e_k exactly when the
//     previous entry carried into it);
//   - d_k >= 2: c_k = 0 (e_k lies above the top).
// That is a carry chain, c_k = g_k | (p_k & c_(k-1)), generated where d_k = 0
// and propagated where d_k = 1. As 16-bit masks G and P (disjoint), the sum
// Z = G + (G | P) + c_(-1) has at bit k the inputs 1 + 1 where g_k (a carry
// out whatever comes in), 0 + 1 where p_k (the carry in goes on) and 0 + 0
// elsewhere (no carry out): the carry out of bit k is c_k. The carry into a
// bit is its sum bit against its two inputs, so Z ^ G ^ (G | P) = Z ^ P has
// c_(k-1) at bit k, for k from 0 to 16.
//
// With the carries known, so is what each step does, without the tops. The
// step on e_k stores min(t_(k-1), e_k) where the top stood, and the sum grows
// there unless e_k = t_(k-1):
//   - it does not grow where d_k = 0 and c_(k-1) = 0 (a pair that carries),
//     nor where d_k = 1 and c_(k-1) = 1 (an entry that meets the carry into
//     it);
//   - where it grows, it stores t_(k-1) = e_(k-1) + c_(k-1) when d_k >= 1,
//     and e_k = e_(k-1) when d_k = 0 (an entry that goes in under the top):
//     the entry before, plus 1 where c_(k-1) and not g_k.
// So two masks over the 16 entries say which grow the sum and which store
// one above the entry before, and the stored values are the entries before
// with those ones added: the upper vector's entries before are the lower
// vector as it stands, and the lower one's are the upper one's lanes dealt
// anew, with the last entry of the step before. The stored lanes are packed
// together by a permutation from a table, 8 at a time; the tables (below)
// know the paired order, so that nothing puts the entries back in ascending
// order first.
//
// The tail: sentinels instead of a scalar loop
// --------------------------------------------
// A step reads 16 entries of each input. When an input has fewer left, the
// steps read it by masked loads (ReadHeld), which put sentinels, INT32_MAX,
// above every position of a canonical list, in the lanes past its end and
// read nothing there. While the two inputs together still hold 16 entries
// or more, the 16 smallest are real ones, so a step takes no sentinel. Once
// an input is used up, the rest of the other meets the carries in the
// scalar step (MergeAndCarryFrom), which copies it as a block from the
// first entry above the top. When both have entries left but fewer than 16
// together, the last step takes sentinels after them: what it stores for
// the real entries stands, and its first sentinel lane, whose entry before
// is the last real one and never equal to it, stores that entry plus its
// carry, which is the top of the sum; nothing after it is kept. The masked
// loads replaced copies of what was left into a block of 32 with the
// sentinels after them, whose reads went through the stores just made; of
// the battery's main addition (bench/devedizu_bench.cpp's replayed calls,
// on an AMD EPYC, Zen 5) the tail took about 17 of 154 ns with the copies
// and 15 of 152 without. What is left of it is the chain of its last steps,
// each waiting for the count of the step before.

#pragma once

#include "core/targets.hpp"

#if defined(DEVEDIZU_AVX2_KERNELS)

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "Devedizu/integers.hpp"
#include "kernels/avx2.hpp"
#include "kernels/merge_carry.hpp"

namespace Devedizu::kernels::avx2 {

// The entries before E0..E7, as the carry pass stores them: the lower half
// of the lower vector's entries before (those of E0, E4, E2, E6), then the
// lower half of the lower vector itself (the entries before E1, E5, E3,
// E7). The entries before E8..E15 stand likewise, 8 further on.
constexpr std::array<unsigned, 8> StoredOrder = {
    PairedLow[0],     PairedLow[1],     PairedLow[2],     PairedLow[3],
    PairedLow[0] + 1, PairedLow[1] + 1, PairedLow[2] + 1, PairedLow[3] + 1};

// The tables of the paired order, by an 8-bit mask m:
//   - lower[m], upper[m]: m over the lanes of the lower or of the upper
//     vector, as a mask over E0..E15;
//   - pack[m]: m over 8 entries in ascending order, as the lanes of the
//     stored order that hold them, ascending, one byte each (ByteLanes);
//   - ones[m]: m over 8 entries in ascending order, as a 1 or a 0 in each
//     lane of the stored order, one byte each.
struct pairedtables {
  std::array<std::uint16_t, 256> lower, upper;
  std::array<std::uint64_t, 256> pack, ones;
};

constexpr pairedtables Paired = [] {
  pairedtables t{};
  for (unsigned m = 0; m < 256; ++m) {
    unsigned lower = 0, upper = 0;
    std::uint64_t ones = 0;
    for (unsigned q = 0; q < 8; ++q) {
      if ((m >> q) & 1u) {
        lower |= 1u << PairedLow[q];
        upper |= 1u << (PairedLow[q] + 1);
      }
      ones |= std::uint64_t{(m >> StoredOrder[q]) & 1u} << (8 * q);
    }
    t.lower[m] = static_cast<std::uint16_t>(lower);
    t.upper[m] = static_cast<std::uint16_t>(upper);
    t.ones[m] = ones;
    std::uint64_t pack = 0;
    unsigned at = 0;
    for (unsigned k = 0; k < 8; ++k) {
      if (((m >> k) & 1u) == 0) continue;
      for (unsigned q = 0; q < 8; ++q)
        if (StoredOrder[q] == k) pack |= std::uint64_t{q} << (8 * at++);
    }
    t.pack[m] = pack;
  }
  return t;
}();

// The carry pass between steps: the upper vector of the step before, whose
// lane 7 holds the last entry folded; whether the top stands one above it;
// the length of the sum so far.
struct pass {
  __m256i before;
  std::uint32_t carry;
  std::size_t r;
};

// What the carry pass makes of 16 entries: the entries before E0..E7 and
// before E8..E15, in the stored order, and two masks over E0..E15: the
// entries that grow the sum, and those whose stored value is one above the
// entry before.
struct folded {
  __m256i first, second;
  unsigned grow, up;
};

// The carry chain over the 16 entries in the paired order (the essay
// above); moves the pass on past them.
DEVEDIZU_AVX2_STEP inline folded Fold(sixteen merged, pass& s) {
  const __m256i low = merged.low, high = merged.high;
  // The lanes of high, and the last entry of the step before in lane 7,
  // that hold the entries before E0, E4, E2, E6, E8, E12, E10, E14.
  const __m256i turn = _mm256_setr_epi32(7, 2, 0, 1, 3, 6, 4, 5);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i beforeLow =
      _mm256_permutevar8x32_epi32(_mm256_blend_epi32(high, s.before, 0x80), turn);
  s.before = high;
  const __m256i dLow = _mm256_sub_epi32(low, beforeLow);
  const __m256i dHigh = _mm256_sub_epi32(high, low);
  const unsigned g = Paired.lower[Mask(_mm256_cmpeq_epi32(dLow, zero))] |
                     Paired.upper[Mask(_mm256_cmpeq_epi32(dHigh, zero))];
  const unsigned p = Paired.lower[Mask(_mm256_cmpeq_epi32(dLow, one))] |
                     Paired.upper[Mask(_mm256_cmpeq_epi32(dHigh, one))];
  const unsigned into = (g + (g | p) + s.carry) ^ p;
  s.carry = (into >> 16) & 1u;
  return {_mm256_permute2x128_si256(beforeLow, low, 0x20),
          _mm256_permute2x128_si256(beforeLow, low, 0x31), ~((g & ~into) | (p & into)) & 0xFFFFu,
          into & ~g & 0xFFFFu};
}

// Stores the 8 entries that `before` stands for (the stored order) that the
// 8-bit grow holds, each its entry before plus its bit of up, at out[r..),
// and moves r on past them; the 8 lanes are written whole.
DEVEDIZU_AVX2_STEP inline void StoreEight(__m256i before, unsigned grow, unsigned up,
                                          std::int32_t* out, std::size_t& r) {
  StorePermuted(out + r, _mm256_add_epi32(before, ByteLanes(Paired.ones[up])), Paired.pack[grow]);
  r += static_cast<std::size_t>(std::popcount(grow));
}

// Folds the 16 merged entries (the paired order) into the sum at out[r..).
DEVEDIZU_AVX2_STEP inline void FoldSixteen(sixteen merged, pass& s, std::int32_t* out) {
  const folded f = Fold(merged, s);
  StoreEight(f.first, f.grow & 0xFFu, f.up & 0xFFu, out, s.r);
  StoreEight(f.second, f.grow >> 8, f.up >> 8, out, s.r);
}

// One link of the chain from a step's count to the next step's loads, for
// two steps (as the AVX-512 kernel's links go, merge_carry_avx512.cpp): the
// count for 32 entries at once, a[i..i+32) against b[j..j+32) reversed, from
// whose loads the first 16 come too, and the second 16 read from where the
// first end, which the next link does not wait on. Gives the two steps'
// merged entries, in the paired order; both inputs hold 32 entries or more.
// The chain costs about as much whatever a step takes, and a step of 16
// waited on it: the battery's main addition took 12 % less time, a long one
// 15 % less, with two steps a link (bench/devedizu_bench.cpp, on an AMD
// EPYC, Zen 5). b's entries are read with `by` added.
DEVEDIZU_AVX2_STEP inline std::array<sixteen, 2> Link(const std::int32_t* a, const std::int32_t* b,
                                                      __m256i by, cursor& at) {
  const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  const std::size_t i = at.i, j = at.j;
  const sixteen a01 = LoadSixteen(a, i), b01 = LoadSixteen(b, j, by);
  const __m256i r2 = _mm256_permutevar8x32_epi32(_mm256_add_epi32(Load(b + j + 16), by), reverse);
  const __m256i r3 = _mm256_permutevar8x32_epi32(_mm256_add_epi32(Load(b + j + 24), by), reverse);
  const __m256i a2 = Load(a + i + 16), a3 = Load(a + i + 24);
  const unsigned above =
      Mask(_mm256_cmpgt_epi32(a01.low, r3)) | Mask(_mm256_cmpgt_epi32(a01.high, r2)) << 8 |
      Mask(_mm256_cmpgt_epi32(a2, _mm256_permutevar8x32_epi32(b01.high, reverse))) << 16 |
      Mask(_mm256_cmpgt_epi32(a3, _mm256_permutevar8x32_epi32(b01.low, reverse))) << 24;
  cursor half = at;
  const sixteen l = avx2::TakeSixteen(a01, b01, half);
  const auto fromB = static_cast<std::size_t>(std::popcount(above));
  at.i += 32 - fromB;
  at.j += fromB;
  const sixteen k = avx2::TakeSixteen(a, b, by, half);
  return {avx2::SortPaired(l), avx2::SortPaired(k)};
}

// The steps while both inputs hold 16 entries or more: links of two steps
// while they hold 32, then single steps, each step's merge made before the
// carry pass of the step before: the carry pass of a step is a long chain
// (masks, tables, a permutation, the stores) that the next merge does not
// wait on, and written first, the merge starts while that chain runs
// instead of after it.
DEVEDIZU_AVX2_STEP inline void Steps(padded a, shifted b, cursor& at, pass& s, std::int32_t* out) {
  const std::size_t m = a.size(), n = b.list().size();
  const std::int32_t* const y = b.list().data();
  const __m256i by = _mm256_set1_epi32(static_cast<int>(b.by));
  while (at.i + 32 <= m && at.j + 32 <= n) {
    const std::array<sixteen, 2> two = Link(a.data(), y, by, at);
    FoldSixteen(two[0], s, out);
    FoldSixteen(two[1], s, out);
  }
  if (at.i + 16 > m || at.j + 16 > n) return;
  sixteen merged = avx2::MergeSixteenPaired(a.data(), y, by, at);
  while (at.i + 16 <= m && at.j + 16 <= n) {
    const sixteen next = avx2::MergeSixteenPaired(a.data(), y, by, at);
    FoldSixteen(merged, s, out);
    merged = next;
  }
  FoldSixteen(merged, s, out);
}

// The last step, whose merged 16 (the paired order) hold `left` real
// entries, from 1 to 15, and sentinels after them (the essay): keeps the
// real entries' lanes and the first sentinel's, which holds the top. Gives
// the length of the sum.
DEVEDIZU_AVX2_STEP inline std::size_t Last(sixteen merged, std::size_t left, pass& s,
                                           std::int32_t* out) {
  const folded f = Fold(merged, s);
  const unsigned top = 1u << left;
  const unsigned grow = (f.grow & (top - 1)) | top;
  StoreEight(f.first, grow & 0xFFu, f.up & 0xFFu, out, s.r);
  // Past the eighth lane only when something is kept there: the room after
  // the sum is the slack, shorter than the lanes a store writes.
  if (left >= 8) StoreEight(f.second, grow >> 8, f.up >> 8, out, s.r);
  return s.r;
}

// The 8 entries at from + 8q of an input from[0..left), the sentinel past
// its end, whose entries are not read: a masked load, whose mask is the
// lanes whose number is below `left`, given in every lane of `held` (held to
// the 16 lanes that a step reads, so that however long the input, the lanes
// compare it as it is). A read wholly past the end
// reads at the end, which a pointer may reach where one beyond it may not.
// Each entry read has `by` added, and the lanes past the end are the
// sentinel less `by` before it, so that the sentinel stays there.
DEVEDIZU_AVX2_STEP inline __m256i ReadHeld(const std::int32_t* from, std::size_t left, __m256i held,
                                           unsigned q, __m256i by) {
  const __m256i lanes = _mm256_add_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                         _mm256_set1_epi32(static_cast<int>(8 * q)));
  const __m256i in = _mm256_cmpgt_epi32(held, lanes);
  const std::size_t first = std::size_t{8} * q;
  const __m256i entries = _mm256_maskload_epi32(from + (first < left ? first : left), in);
  const __m256i sentinel = _mm256_sub_epi32(_mm256_set1_epi32(Sentinel), by);
  return _mm256_add_epi32(_mm256_blendv_epi8(sentinel, entries, in), by);
}

// The 16 entries that a step reads of from[0..left), each with `by` added,
// the sentinel past the end (ReadHeld).
DEVEDIZU_AVX2_STEP inline sixteen ReadLeft(const std::int32_t* from, std::size_t left, __m256i by) {
  const __m256i held = _mm256_set1_epi32(static_cast<int>(left < 16 ? left : 16));
  return {ReadHeld(from, left, held, 0, by), ReadHeld(from, left, held, 1, by)};
}

// One addition under way: its operands, what is added to each entry of b as
// it is read (a shifted list, merge_carry.hpp; 0 for b as it stands), how
// far the steps have read each input, and the carry pass.
struct underway {
  addends in;
  std::uint32_t by;
  cursor at;
  pass s;
};

// The addition x.a + x.b * 2^by into x.out (merge_carry.hpp's contract),
// begun: the first entry taken is the first top, as in the scalar path.
DEVEDIZU_AVX2_STEP inline underway Start(const addends& x, std::uint32_t by) {
  const std::uint32_t b0 = static_cast<std::uint32_t>(x.b[0]) + by;
  const auto a0 = static_cast<std::uint32_t>(x.a[0]);
  const bool firstFromB = b0 < a0;
  underway y{x, by, {firstFromB ? 0u : 1u, firstFromB ? 1u : 0u}, {}};
  y.s = {_mm256_set1_epi32(static_cast<int>(firstFromB ? b0 : a0)), 0, 0};
  return y;
}

// True when both inputs of x hold the 16 entries that a step reads.
inline bool Full(const underway& x) {
  return x.at.i + 16 <= x.in.a.size() && x.at.j + 16 <= x.in.b.size();
}

// The rest of x: the steps, the tail (the essay) and the scalar step once
// an input is used up. Gives the length of the sum. x comes by value and its
// parts are held apart, so that neither the caller's nor these live in
// memory from step to step.
DEVEDIZU_AVX2_STEP inline std::size_t Finish(underway x) {
  const padded a = x.in.a;
  const shifted b = {x.in.b, x.by};
  std::int32_t* const out = x.in.out.data();
  const std::size_t m = a.size(), n = b.list().size();
  const __m256i none = _mm256_setzero_si256();
  const __m256i by = _mm256_set1_epi32(static_cast<int>(b.by));
  cursor at = x.at;
  pass s = x.s;
  Steps(a, b, at, s, out);
  while (at.i < m && at.j < n) {
    const std::size_t left = (m - at.i) + (n - at.j);
    const sixteen fromA = ReadLeft(a.data() + at.i, m - at.i, none);
    const sixteen fromB = ReadLeft(b.list().data() + at.j, n - at.j, by);
    const sixteen merged = avx2::SortPaired(avx2::TakeSixteen(fromA, fromB, at));
    if (left < 16) return Last(merged, left, s, out);
    FoldSixteen(merged, s, out);
  }
  const auto last = static_cast<std::uint32_t>(_mm256_extract_epi32(s.before, 7));
  return MergeAndCarryFrom(a.from(at.i), {b.list().from(at.j), b.by}, out, s.r, last + s.carry);
}

}  // namespace Devedizu::kernels::avx2

#endif
