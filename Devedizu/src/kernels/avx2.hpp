// What the AVX2 kernels share: loads, masks, packed stores, and the merge of 16 entries a step.
//
// Included only by the AVX2 kernels' files, and only where the build has
// them (DEVEDIZU_AVX2_KERNELS, targets.hpp): every routine here is compiled
// for AVX2 and POPCNT whatever the file's own target, and runs only once the
// choice (choice.hpp) has found that the processor has both.
#pragma once

#include "targets.hpp"

#if defined(DEVEDIZU_AVX2_KERNELS)

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#define DEVEDIZU_AVX2 __attribute__((target("avx2,popcnt")))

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

// Stores the lanes of v that mask holds, in order, at to[0..popcount); the
// 8 lanes are written whole, into the room after them.
DEVEDIZU_AVX2 inline void StorePacked(std::int32_t* to, __m256i v, unsigned mask) {
  const __m256i lanes =
      _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(PackTable[mask])));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_permutevar8x32_epi32(v, lanes));
}

DEVEDIZU_AVX2 inline __m256i Load(const std::int32_t* from) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

// One bit a lane, lane 0 lowest: the lanes whose value is all ones.
DEVEDIZU_AVX2 inline unsigned Mask(__m256i lanes) {
  return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(lanes)));
}

// One round of a sorting network inside each vector: lanes at the given
// distance exchanged where out of order; `upper` marks the lanes that take
// the larger.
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

// The next 16 merged entries of the ascending a[i..i + 16) and b[j..j + 16),
// sorted into e0 and e1 (the merge-path count and the network above); moves
// i and j on by what each gave.
DEVEDIZU_AVX2 inline void MergeSixteen(const std::int32_t* a, const std::int32_t* b, std::size_t& i,
                                       std::size_t& j, __m256i& e0, __m256i& e1) {
  const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  const __m256i a0 = Load(a + i), a1 = Load(a + i + 8);
  const __m256i r0 = _mm256_permutevar8x32_epi32(Load(b + j + 8), reverse);
  const __m256i r1 = _mm256_permutevar8x32_epi32(Load(b + j), reverse);
  const unsigned above = Mask(_mm256_cmpgt_epi32(a0, r0)) | Mask(_mm256_cmpgt_epi32(a1, r1)) << 8;
  const auto fromA = 16 - static_cast<std::size_t>(std::popcount(above));
  i += fromA;
  j += 16 - fromA;
  const __m256i l0 = _mm256_min_epi32(a0, r0);
  const __m256i l1 = _mm256_min_epi32(a1, r1);
  // Distance 8 between the vectors, then 4, 2, 1 in each.
  e0 = _mm256_min_epi32(l0, l1);
  e1 = _mm256_max_epi32(l0, l1);
  e0 = Exchange<1>(Exchange<2>(Exchange<4>(e0)));
  e1 = Exchange<1>(Exchange<2>(Exchange<4>(e1)));
}

}  // namespace Devedizu::kernels::avx2

#endif
