// The AVX2 kernel of the merge fused with the carry pass: 16 entries a step on 8-lane vectors.
//
// It works on vectors of 32-bit positions and gives exactly what the plain
// steps give (add.cpp's Merge, then FoldCarries); its contract is in
// merge_carry.hpp.
//
// The merge, 16 entries a step
// ----------------------------
// MergeSixteen (avx2.hpp): the merge-path count gives how many of the next
// 16 merged entries come from each input, and a bitonic network sorts them.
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

#include <bit>

#include "kernels/avx2.hpp"

namespace Devedizu::kernels {

namespace {

using avx2::Mask;
using avx2::MergeSixteen;
using avx2::StorePacked;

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
