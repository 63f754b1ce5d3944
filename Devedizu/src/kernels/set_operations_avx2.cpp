// The AVX2 kernel of the set operations: blocks of 8 entries against 8 for and and and-not, the
// merge of 16 entries a step for or and xor.
//
// It gives exactly what the plain walk gives (CombinePlain); its contract is
// in set_operations.hpp.
//
// And, and-not: 8 entries against 8
// ---------------------------------
// Let A = a[i..i+8) and B = b[j..j+8), each ascending. Eight comparisons of
// A with B turned round within its halves and across them meet every pair
// of lanes, and give the lanes of A that B holds. Then the block whose last
// entry is the smaller moves on (both when the two are equal): none of its
// entries can be in a block of the other list still to come, whose entries
// are all above that last entry. So an entry of A that b holds is met while
// A is the current block, in one of the blocks of b that pass while it is,
// and its lanes are gathered over them; when A moves on, the lanes that the
// operation keeps (those met for and, the others for and-not) are stored,
// packed by a permutation from a table. The blocks of b that passed while A
// was current start at `met`, and every entry of b before them is below A's
// first, so the plain walk finishes from A's first entry and the first entry
// of b from `met` on that is not below it.
//
// Or, xor: 16 merged entries a step
// ---------------------------------
// MergeSixteen (avx2.hpp) gives the next 16 entries of the merged list, in
// which an entry of both lists stands twice, side by side, and any other
// once. Or keeps an entry unless it equals the one before it; xor keeps it
// unless it equals the one before or the one after. Each step decides 16
// entries, the last entry of the step before and the first 15 of its own,
// each compared with the entry after it (one lane further on); the step's
// last entry waits for the next step, which holds the entry after it. What
// a comparison found for the entry before is the bit below. When the loop
// ends with the waiting entry different from the one before it, that entry
// goes back to its list, and the plain walk finishes from there.

#include <cstddef>
#include <cstdint>

#include "core/positions.hpp"
#include "core/targets.hpp"
#include "kernels/choice.hpp"
#include "kernels/set_operations.hpp"

#if defined(DEVEDIZU_AVX2_KERNELS)

#include <bit>

#include "kernels/avx2.hpp"

namespace Devedizu::kernels {

namespace {

using avx2::Load;
using avx2::Mask;
using avx2::StorePacked;

// The lanes of x that y holds, one bit a lane.
DEVEDIZU_AVX2 inline unsigned Found(__m256i x, __m256i y) {
  const __m256i across = _mm256_permute2x128_si256(y, y, 0x01);
  __m256i any = _mm256_cmpeq_epi32(x, y);
  any = _mm256_or_si256(any, _mm256_cmpeq_epi32(x, _mm256_shuffle_epi32(y, 0x39)));
  any = _mm256_or_si256(any, _mm256_cmpeq_epi32(x, _mm256_shuffle_epi32(y, 0x4E)));
  any = _mm256_or_si256(any, _mm256_cmpeq_epi32(x, _mm256_shuffle_epi32(y, 0x93)));
  any = _mm256_or_si256(any, _mm256_cmpeq_epi32(x, across));
  any = _mm256_or_si256(any, _mm256_cmpeq_epi32(x, _mm256_shuffle_epi32(across, 0x39)));
  any = _mm256_or_si256(any, _mm256_cmpeq_epi32(x, _mm256_shuffle_epi32(across, 0x4E)));
  any = _mm256_or_si256(any, _mm256_cmpeq_epi32(x, _mm256_shuffle_epi32(across, 0x93)));
  return Mask(any);
}

// And (op both) or and-not (op firstOnly), 8 entries against 8 (above).
template <operation op>
DEVEDIZU_AVX2 std::size_t Blocks(bare x, bare y, working z) {
  const std::int32_t* const a = x.data();
  const std::int32_t* const b = y.data();
  std::int32_t* const out = z.data();
  const std::size_t m = x.size(), n = y.size();
  std::size_t i = 0, j = 0, k = 0;
  // Where the blocks of b met by the current block of a start, and the
  // lanes of that block met so far.
  std::size_t met = 0;
  unsigned found = 0;
  while (i + 8 <= m && j + 8 <= n) {
    const __m256i x = Load(a + i);
    found |= Found(x, Load(b + j));
    const std::int32_t lastA = a[i + 7], lastB = b[j + 7];
    const bool doneA = lastA <= lastB;
    const bool doneB = lastB <= lastA;
    const unsigned kept = (op == operation::both ? found : ~found) & (doneA ? 0xFFu : 0u);
    StorePacked(out + k, x, kept);
    k += static_cast<std::size_t>(std::popcount(kept));
    found = doneA ? 0 : found;
    i += doneA ? 8 : 0;
    j += doneB ? 8 : 0;
    met = doneA ? j : met;
  }
  if (i < m) met += positions::CountBelow(b + met, j - met, a[i]);
  return k + WalkOn(op, x.from(i), y.from(met), out + k);
}

// Or (op either) or xor (op onlyOne), 16 merged entries a step (above).
template <operation op>
DEVEDIZU_AVX2 std::size_t Merged(bare x, bare y, working z) {
  const std::int32_t* const a = x.data();
  const std::int32_t* const b = y.data();
  std::int32_t* const out = z.data();
  const std::size_t m = x.size(), n = y.size();
  cursor at = {0, 0};
  std::size_t k = 0;
  if (m < 16 || n < 16) return CombinePlain(op, x, y, z);
  const __m256i turn = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
  // The last step's entries turned one lane up: lane 0 holds the entry that
  // waits. The first step has none, and decides 15 entries only.
  __m256i waiting = _mm256_set1_epi32(-1);
  unsigned decided = 0xFFFEu;
  // Whether the waiting entry equals the one before it.
  unsigned same = 0;
  while (at.i + 16 <= m && at.j + 16 <= n) {
    const avx2::sixteen merged = avx2::MergeSixteen(a, b, at);
    const __m256i e0 = merged.low, e1 = merged.high;
    const __m256i t0 = _mm256_permutevar8x32_epi32(e0, turn);
    const __m256i t1 = _mm256_permutevar8x32_epi32(e1, turn);
    // The entries decided now, each followed by the lane of e beside it.
    const __m256i d0 = _mm256_blend_epi32(t0, waiting, 0x01);
    const __m256i d1 = _mm256_blend_epi32(t1, t0, 0x01);
    waiting = t1;
    const unsigned next = Mask(_mm256_cmpeq_epi32(d0, e0)) | Mask(_mm256_cmpeq_epi32(d1, e1)) << 8;
    const unsigned before = (next << 1 | same) & 0xFFFFu;
    same = next >> 15;
    const unsigned kept = (op == operation::either ? ~before : ~before & ~next) & decided;
    decided = 0xFFFFu;
    StorePacked(out + k, d0, kept & 0xFFu);
    k += static_cast<std::size_t>(std::popcount(kept & 0xFFu));
    StorePacked(out + k, d1, kept >> 8);
    k += static_cast<std::size_t>(std::popcount(kept >> 8));
  }
  // The waiting entry, unless it and the one before it were an entry of
  // both lists, goes back to the list it came from.
  if (same == 0) {
    const auto last = static_cast<std::int32_t>(_mm256_cvtsi256_si32(waiting));
    if (at.i > 0 && a[at.i - 1] == last)
      --at.i;
    else
      --at.j;
  }
  return k + WalkOn(op, x.from(at.i), y.from(at.j), out + k);
}

}  // namespace

DEVEDIZU_AVX2
std::size_t CombineAvx2(operation op, bare a, bare b, working out) {
  CountSetCall(kernel::avx2);
  return ForOperation(op, [&](auto o) {
    if constexpr (o.value == operation::both || o.value == operation::firstOnly)
      return Blocks<o.value>(a, b, out);
    else
      return Merged<o.value>(a, b, out);
  });
}

}  // namespace Devedizu::kernels

#endif
