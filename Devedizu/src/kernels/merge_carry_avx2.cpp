// The AVX2 kernel of the merge fused with the carry pass: 16 entries a step on 8-lane vectors.
//
// The steps (the merge of 16 entries, the carry pass over them, the tail on
// sentinels) are merge_carry_avx2.hpp's, shared with the kernel of two
// additions at once; this one takes them one addition at a time. It gives
// exactly what the plain steps give (arithmetic/add.cpp's Merge, then FoldCarries); its
// contract is in merge_carry.hpp.

#include <cstddef>
#include <cstdint>

#include "core/targets.hpp"
#include "kernels/choice.hpp"
#include "kernels/merge_carry.hpp"

#if defined(DEVEDIZU_AVX2_KERNELS)

#include "kernels/merge_carry_avx2.hpp"

namespace Devedizu::kernels {

DEVEDIZU_AVX2
std::size_t MergeAndCarryAvx2(padded a, padded b, working out) {
  CountCall(kernel::avx2);
  return avx2::Finish(avx2::Start({a, b, out}, 0));
}

DEVEDIZU_AVX2
std::size_t MergeAndCarryShiftedAvx2(padded a, shifted b, working out) {
  CountCall(kernel::avx2);
  return avx2::Finish(avx2::Start({a, b.list(), out}, b.by));
}

}  // namespace Devedizu::kernels

#endif
