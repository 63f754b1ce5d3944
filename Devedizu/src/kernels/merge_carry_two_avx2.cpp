// The AVX2 kernel of two additions at once: the steps of two independent additions interleaved.
//
// One addition's steps wait on each other: where the next 16 entries are
// read depends on how many the step before took from each input, a chain of
// loads, comparisons and a count that the carry pass's work only partly
// fills. Two additions that do not depend on each other have two such
// chains, and their steps side by side in one loop keep the vector units
// busy while either waits. Each step is the one-addition kernel's
// (merge_carry_avx2.hpp), and each addition ends on its own, so each gives
// exactly what that kernel gives; the contract is in merge_carry.hpp.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/targets.hpp"
#include "kernels/choice.hpp"
#include "kernels/merge_carry.hpp"

#if defined(DEVEDIZU_AVX2_KERNELS)

#include "kernels/merge_carry_avx2.hpp"

namespace Devedizu::kernels {

DEVEDIZU_AVX2
std::array<std::size_t, 2> MergeAndCarryTwoAvx2(const addends& x, const addends& y) {
  CountCall(kernel::avx2);
  CountCall(kernel::avx2);
  avx2::underway u = avx2::Start(x, 0), v = avx2::Start(y, 0);
  // While both have the entries of a full step: the two merges of the next
  // steps, then the two carry passes of the steps before (Steps,
  // merge_carry_avx2.hpp).
  if (avx2::Full(u) && avx2::Full(v)) {
    const std::int32_t *ua = u.in.a.data(), *ub = u.in.b.data();
    const std::int32_t *va = v.in.a.data(), *vb = v.in.b.data();
    avx2::sixteen uMerged = avx2::MergeSixteenPaired(ua, ub, u.at);
    avx2::sixteen vMerged = avx2::MergeSixteenPaired(va, vb, v.at);
    while (avx2::Full(u) && avx2::Full(v)) {
      const avx2::sixteen uNext = avx2::MergeSixteenPaired(ua, ub, u.at);
      const avx2::sixteen vNext = avx2::MergeSixteenPaired(va, vb, v.at);
      avx2::FoldSixteen(uMerged, u.s, u.in.out.data());
      avx2::FoldSixteen(vMerged, v.s, v.in.out.data());
      uMerged = uNext;
      vMerged = vNext;
    }
    avx2::FoldSixteen(uMerged, u.s, u.in.out.data());
    avx2::FoldSixteen(vMerged, v.s, v.in.out.data());
  }
  return {avx2::Finish(u), avx2::Finish(v)};
}

}  // namespace Devedizu::kernels

#endif
