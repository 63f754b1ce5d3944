// What the AVX2 kernels share: loads, masks, packed stores, and the merge of 16 entries a step.
//
// Included only by the AVX2 kernels' files, and only where the build has
// them (DEVEDIZU_AVX2_KERNELS, core/targets.hpp): every routine here is compiled
// for AVX2 and POPCNT whatever the file's own target, and runs only once the
// choice (choice.hpp) has found that the processor has both.
#pragma once

#include "core/targets.hpp"

#if defined(DEVEDIZU_AVX2_KERNELS)

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "kernels/merge_carry.hpp"

#define DEVEDIZU_AVX2 __attribute__((target("avx2,popcnt")))
// The same, always inlined: for the steps that a kernel's loops are made of,
// so that what a loop carries from step to step stays in registers wherever
// the compiler would have made a step a call of its own.
#define DEVEDIZU_AVX2_STEP __attribute__((target("avx2,popcnt"), always_inline))

namespace Devedizu::kernels::avx2 {

// For each 8-bit mask, the lanes it holds in ascending order, one byte each.
inline constexpr std::array<std::uint64_t, 256> PackTable = [] {
  std::array<std::uint64_t, 256> table{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    std::uint64_t lanes = 0;
    unsigned at = 0;
    for (unsigned lane = 0; lane < 8; ++lane)
      if ((mask >> lane) & 1u) lanes |= std::uint64_t{lane} << (8 * at++);
    table[mask] = lanes;
  }
  return table;
}();

// Eight lanes from the eight bytes of `bytes`, lane 0 from the lowest.
DEVEDIZU_AVX2 inline __m256i ByteLanes(std::uint64_t bytes) {
  return _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(bytes)));
}

// Stores v's lanes in the order that `lanes` gives (ByteLanes) at to[0..8),
// written whole.
DEVEDIZU_AVX2 inline void StorePermuted(std::int32_t* to, __m256i v, std::uint64_t lanes) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                      _mm256_permutevar8x32_epi32(v, ByteLanes(lanes)));
}

// Stores the lanes of v that mask holds, in order, at to[0..popcount); the
// 8 lanes are written whole, into the room after them.
DEVEDIZU_AVX2 inline void StorePacked(std::int32_t* to, __m256i v, unsigned mask) {
  StorePermuted(to, v, PackTable[mask]);
}

DEVEDIZU_AVX2 inline __m256i Load(const std::int32_t* from) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

// One bit a lane, lane 0 lowest: the lanes whose value is all ones.
DEVEDIZU_AVX2 inline unsigned Mask(__m256i lanes) {
  return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(lanes)));
}

// The merge, 16 entries a step
// ----------------------------
// Let A = a[i..i+16) and B = b[j..j+16), both ascending, and R the reverse
// of B, so that R[p] = b[j+15-p] descends.
//   - How many of the next 16 merged entries come from a (the merge-path
//     count): the test a[i+p] <= b[j+15-p] holds for p below some P and
//     fails from there on, since its left side ascends with p and its right
//     side descends. The next 16 entries are then a[i..i+P) and b[j..j+16-P):
//     a[i+P-1] <= b[j+16-P] (the test at P - 1) puts every one of them at
//     or below what is left behind, and b[j+15-P] < a[i+P] (the test failing
//     at P) does the same the other way. So P is 16 minus the number of
//     lanes where A > R, one comparison of two vectors pairs and a popcount,
//     and i and j move on by P and 16 - P. Only the values count: equal
//     entries are the same position whichever input gives them.
//   - Which 16 values those are, in order (the network): L = min(A, R), lane
//     by lane, holds them, since lane p gives a[i+p] for p < P and
//     b[j+15-p] for p >= P. L rises while A is below R and falls after: it
//     is bitonic, and four rounds of compare-exchange at distances 8, 4, 2
//     and 1 (Batcher's bitonic merge) sort it. The network does not wait on
//     P; only the indexes do.
//   - Each round is one min and one max of two vectors whose lanes hold the
//     pairs it compares, lane by lane: the 16 entries are dealt out between
//     the two vectors anew before each round (across the 128-bit halves
//     before the round at distance 4, within them before the rounds at 2
//     and 1), which costs two shuffles a round instead of the four that
//     exchanges within each vector take. After the last round the entries
//     stand in a fixed order of their own, the paired order: writing E0 to
//     E15 for the 16 in ascending order, the lower vector holds E0, E4, E2,
//     E6, E8, E12, E10, E14 and the upper one E1, E5, E3, E7, E9, E13, E11,
//     E15, so that each lane of the upper vector holds the entry that
//     follows the one in the same lane of the lower. The carry pass works in
//     that order (merge_carry_avx2.hpp); the set operations take them in
//     ascending order, from rounds within each vector (MergeSixteen).

// The paired order: which of E0..E15 each lane of the lower vector holds,
// and each lane of the upper one, PairedLow[q] + 1.
inline constexpr std::array<unsigned, 8> PairedLow = {0, 4, 2, 6, 8, 12, 10, 14};

// Sixteen entries in two vectors, lanes 0..7 of `low` and then of `high`;
// which of them stand where is said where they are made.
struct sixteen {
  __m256i low;
  __m256i high;
};

// The merge-path step of the next 16 merged entries of the ascending A and
// B, a[at.i..at.i + 16) and b[at.j..at.j + 16): moves `at` on by what each
// gives, and gives the lane-wise smaller of A and R, the bitonic 16 that the
// network sorts.
DEVEDIZU_AVX2_STEP inline sixteen TakeSixteen(sixteen a, sixteen b, cursor& at) {
  const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  const __m256i r0 = _mm256_permutevar8x32_epi32(b.high, reverse);
  const __m256i r1 = _mm256_permutevar8x32_epi32(b.low, reverse);
  const unsigned above = Mask(_mm256_cmpgt_epi32(a.low, r0)) | Mask(_mm256_cmpgt_epi32(a.high, r1))
                                                                   << 8;
  const auto fromB = static_cast<std::size_t>(std::popcount(above));
  at.i += 16 - fromB;
  at.j += fromB;
  return {_mm256_min_epi32(a.low, r0), _mm256_min_epi32(a.high, r1)};
}

// The 16 entries from[at..at + 16).
DEVEDIZU_AVX2_STEP inline sixteen LoadSixteen(const std::int32_t* from, std::size_t at) {
  return {Load(from + at), Load(from + at + 8)};
}

// The same, each with `by` added in every lane: a shifted list's entries as
// the addition reads them (merge_carry.hpp), or a list's as they stand with
// by 0, which the compiler then leaves out.
DEVEDIZU_AVX2_STEP inline sixteen LoadSixteen(const std::int32_t* from, std::size_t at,
                                              __m256i by) {
  return {_mm256_add_epi32(Load(from + at), by), _mm256_add_epi32(Load(from + at + 8), by)};
}

// The same, read from a[at.i..at.i + 16) and b[at.j..at.j + 16), b's with
// `by` added.
DEVEDIZU_AVX2_STEP inline sixteen TakeSixteen(const std::int32_t* a, const std::int32_t* b,
                                              __m256i by, cursor& at) {
  return TakeSixteen(LoadSixteen(a, at.i), LoadSixteen(b, at.j, by), at);
}

DEVEDIZU_AVX2_STEP inline sixteen TakeSixteen(const std::int32_t* a, const std::int32_t* b,
                                              cursor& at) {
  return TakeSixteen(LoadSixteen(a, at.i), LoadSixteen(b, at.j), at);
}

// The bitonic 16 sorted into the paired order (above).
DEVEDIZU_AVX2_STEP inline sixteen SortPaired(sixteen l) {
  // Distance 8: lane p against lane p of the other vector, as they stand.
  const __m256i e0 = _mm256_min_epi32(l.low, l.high), e1 = _mm256_max_epi32(l.low, l.high);
  // Distance 4: the lower halves of both against their upper halves.
  const __m256i x4 = _mm256_permute2x128_si256(e0, e1, 0x20);
  const __m256i y4 = _mm256_permute2x128_si256(e0, e1, 0x31);
  const __m256i n4 = _mm256_min_epi32(x4, y4), m4 = _mm256_max_epi32(x4, y4);
  // Distance 2, then 1, within each half: E0..E7 in the lower, E8..E15 in
  // the upper.
  const __m256i x2 = _mm256_unpacklo_epi64(n4, m4), y2 = _mm256_unpackhi_epi64(n4, m4);
  const __m256 n2 = _mm256_castsi256_ps(_mm256_min_epi32(x2, y2));
  const __m256 m2 = _mm256_castsi256_ps(_mm256_max_epi32(x2, y2));
  const __m256i x1 = _mm256_castps_si256(_mm256_shuffle_ps(n2, m2, 0x88));
  const __m256i y1 = _mm256_castps_si256(_mm256_shuffle_ps(n2, m2, 0xDD));
  return {_mm256_min_epi32(x1, y1), _mm256_max_epi32(x1, y1)};
}

// The next 16 merged entries of the ascending a[at.i..at.i + 16) and
// b[at.j..at.j + 16), b's read with `by` added, sorted into the paired order
// (above); moves `at` on by what each gave.
DEVEDIZU_AVX2_STEP inline sixteen MergeSixteenPaired(const std::int32_t* a, const std::int32_t* b,
                                                     __m256i by, cursor& at) {
  return SortPaired(TakeSixteen(a, b, by, at));
}

DEVEDIZU_AVX2_STEP inline sixteen MergeSixteenPaired(const std::int32_t* a, const std::int32_t* b,
                                                     cursor& at) {
  return SortPaired(TakeSixteen(a, b, at));
}

// One round of the network inside each vector, for the ascending order:
// lanes at the given distance exchanged where out of order; `upper` marks
// the lanes that take the larger.
template <int Distance>
DEVEDIZU_AVX2 inline __m256i Exchange(__m256i v) {
  __m256i other;
  if constexpr (Distance == 4)
    other = _mm256_permute2x128_si256(v, v, 0x01);
  else if constexpr (Distance == 2)
    other = _mm256_shuffle_epi32(v, 0x4E);
  else
    other = _mm256_shuffle_epi32(v, 0xB1);
  const __m256i low = _mm256_min_epi32(v, other);
  const __m256i high = _mm256_max_epi32(v, other);
  constexpr int upper = Distance == 4 ? 0xF0 : Distance == 2 ? 0xCC : 0xAA;
  return _mm256_blend_epi32(low, high, upper);
}

// The next 16 merged entries of the ascending a[at.i..at.i + 16) and
// b[at.j..at.j + 16), in ascending order; moves `at` on by what each gave.
// The rounds exchange within each vector here, with fewer shuffles than the
// paired order and its putting back in order would take: the shuffles are
// what the set operations' steps wait on.
DEVEDIZU_AVX2 inline sixteen MergeSixteen(const std::int32_t* a, const std::int32_t* b,
                                          cursor& at) {
  const sixteen l = TakeSixteen(a, b, at);
  // Distance 8 between the vectors, then 4, 2, 1 in each.
  const __m256i e0 = _mm256_min_epi32(l.low, l.high);
  const __m256i e1 = _mm256_max_epi32(l.low, l.high);
  return {Exchange<1>(Exchange<2>(Exchange<4>(e0))), Exchange<1>(Exchange<2>(Exchange<4>(e1)))};
}

}  // namespace Devedizu::kernels::avx2

#endif
