// The AVX2 kernel of the merge fused with the carry pass: 16 entries a step on 8-lane vectors.
//
// It works on vectors of 32-bit positions and gives exactly what the plain
// steps give (add.cpp's Merge, then FoldCarries); its contract is in
// merge_carry.hpp.
//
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
// With t_(k-1) = e_(k-1) + c_(k-1) known in every lane, each lane does what
// the scalar step does: it stores min(t_(k-1), e_k), and the sum grows there
// unless e_k = t_(k-1) (the carry). The stored lanes are packed together by
// a permutation from a table, 8 lanes at a time.
//
// The tail of either input, fewer than 16 entries, goes through the scalar
// step (MergeAndCarryFrom) from the top reached.

#include <cstddef>
#include <cstdint>

#include "kernels/choice.hpp"
#include "kernels/merge_carry.hpp"
#include "targets.hpp"

#if defined(DEVEDIZU_AVX2_KERNELS)

#include <immintrin.h>

#include <array>
#include <bit>

#define DEVEDIZU_AVX2 __attribute__((target("avx2,popcnt")))

namespace Devedizu::kernels {

namespace {

// For each 8-bit mask, the lanes it holds in ascending order, one byte each.
constexpr std::array<std::uint64_t, 256> PackTable = [] {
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

DEVEDIZU_AVX2 inline unsigned Mask(__m256i lanes) {
  return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(lanes)));
}

// One round of the network inside each vector: lanes at the given distance
// exchanged where out of order; `upper` marks the lanes that take the larger.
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

// Folds the 16 ascending entries e0, e1 into the sum at out[r..), moving r
// on (the carry chain above); `last` is the last entry folded and `carry`
// whether the top stands one above it.
DEVEDIZU_AVX2 inline void CarrySixteen(__m256i e0, __m256i e1, std::uint32_t& last,
                                       std::uint32_t& carry, std::int32_t* out, std::size_t& r) {
  const __m256i previous = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
  const __m256i bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i zero = _mm256_setzero_si256();
  // Each entry's predecessor, the masks, the carries.
  const __m256i s0 = _mm256_permutevar8x32_epi32(e0, previous);
  const __m256i s1 = _mm256_permutevar8x32_epi32(e1, previous);
  const __m256i p0 = _mm256_blend_epi32(s0, _mm256_set1_epi32(static_cast<int>(last)), 0x01);
  const __m256i p1 = _mm256_blend_epi32(s1, s0, 0x01);
  const __m256i d0 = _mm256_sub_epi32(e0, p0), d1 = _mm256_sub_epi32(e1, p1);
  const unsigned g = Mask(_mm256_cmpeq_epi32(d0, zero)) | Mask(_mm256_cmpeq_epi32(d1, zero)) << 8;
  const unsigned p = Mask(_mm256_cmpeq_epi32(d0, one)) | Mask(_mm256_cmpeq_epi32(d1, one)) << 8;
  const unsigned into = (g + (g | p) + carry) ^ p;
  carry = (into >> 16) & 1u;
  last = static_cast<std::uint32_t>(_mm256_extract_epi32(e1, 7));
  // Each lane's top before its entry, what it stores, and whether the sum
  // grows there.
  const __m256i c0 =
      _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(into)), bits), bits);
  const __m256i c1 = _mm256_cmpeq_epi32(
      _mm256_and_si256(_mm256_set1_epi32(static_cast<int>(into >> 8)), bits), bits);
  const __m256i t0 = _mm256_sub_epi32(p0, c0), t1 = _mm256_sub_epi32(p1, c1);
  const unsigned grow0 = ~Mask(_mm256_cmpeq_epi32(e0, t0)) & 0xFFu;
  const unsigned grow1 = ~Mask(_mm256_cmpeq_epi32(e1, t1)) & 0xFFu;
  StorePacked(out + r, _mm256_min_epu32(t0, e0), grow0);
  r += static_cast<std::size_t>(std::popcount(grow0));
  StorePacked(out + r, _mm256_min_epu32(t1, e1), grow1);
  r += static_cast<std::size_t>(std::popcount(grow1));
}

}  // namespace

DEVEDIZU_AVX2
std::size_t MergeAndCarryAvx2(const std::int32_t* a, std::size_t m, const std::int32_t* b,
                              std::size_t n, std::int32_t* out) {
  CountCall(kernel::avx2);
  if (m < 16 || n < 16) return MergeAndCarryFromStart(a, m, b, n, out);
  // The first entry taken is the first top, as in the scalar path.
  std::size_t i = 0, j = 0;
  std::uint32_t last;
  if (b[0] < a[0])
    last = static_cast<std::uint32_t>(b[j++]);
  else
    last = static_cast<std::uint32_t>(a[i++]);
  // The carry pass's state: the last entry and whether the top is one above.
  std::uint32_t carry = 0;
  std::size_t r = 0;
  while (i + 16 <= m && j + 16 <= n) {
    __m256i e0, e1;
    MergeSixteen(a, b, i, j, e0, e1);
    CarrySixteen(e0, e1, last, carry, out, r);
  }
  return MergeAndCarryFrom(a + i, m - i, b + j, n - j, out, r, last + carry);
}

}  // namespace Devedizu::kernels

#endif
