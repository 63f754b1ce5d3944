// The portable kernel of the merge fused with the carry pass: one entry a step, in plain C++.
//
// The merge's step and the carry pass's step (core/steps.hpp) run in one loop,
// whose merged entry goes straight into the carry pass instead of through
// the merged list: the entry taken is held in a register, and the merged
// list is never stored and read back. The two chains run side by side: the
// merge's choice does not wait on the carries, and the merge's step reads
// each input two entries ahead (core/steps.hpp's TakeSmaller), so that its chain
// from one choice to the next holds no read. Canonical inputs run out at
// steps known in advance (StepsBeforeEither), so the loop over both has one
// exit test; what is left of one input then meets the carries one entry at
// a time until an entry comes above the top, and the rest of it follows as a
// block. Its contract is in merge_carry.hpp: it gives exactly what the plain
// steps give on canonical inputs, and leaves the inputs as they were.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/positions.hpp"
#include "core/steps.hpp"
#include "kernels/choice.hpp"
#include "kernels/merge_carry.hpp"

namespace Devedizu::kernels {

namespace {

// The number of merge steps before the canonical a[0..m) or b[0..n) runs
// out: a's last entry goes in after every entry of b below it, and b's after
// every entry of a up to it. Counted from the ends, where the entries that
// count against them are few: the two inputs of a subtraction's addition end
// close together.
std::size_t StepsBeforeEither(const std::int32_t* a, std::size_t m, const std::int32_t* b,
                              std::size_t n) {
  std::size_t bBelowLast = n;
  while (bBelowLast > 0 && b[bBelowLast - 1] >= a[m - 1])
    --bBelowLast;
  std::size_t aUpToLast = a[0] > b[n - 1] ? 0 : m;
  while (aUpToLast > 0 && a[aUpToLast - 1] > b[n - 1])
    --aUpToLast;
  return std::min(m + bBelowLast, n + aUpToLast);
}

}  // namespace

std::size_t MergeAndCarryFrom(padded a, padded b, std::int32_t* out, std::size_t r,
                              std::uint32_t t) {
  const std::int32_t* const x = a.data();
  const std::int32_t* const y = b.data();
  const std::size_t m = a.size(), n = b.size();
  // The entries of a and of b taken so far.
  std::size_t i = 0;
  std::size_t j = 0;
  if (m > 0 && n > 0) {
    const std::size_t both = StepsBeforeEither(x, m, y, n);
    auto h = steps::HeadPairsAt<std::uint32_t>(x, 0, y, 0);
    for (std::size_t k = 0; k < both; ++k)
      steps::Carry(out, r, t, steps::TakeSmaller(h, x, y));
    i = h.i;
    j = h.j;
  }
  // One input is used up; the rest of the other meets the carries until an
  // entry comes above the top, and then follows as a block.
  const bool aLeft = i != m;
  const std::int32_t* p = aLeft ? x + i : y + j;
  const std::int32_t* const end = aLeft ? x + m : y + n;
  for (; p != end && static_cast<std::uint32_t>(*p) <= t; ++p)
    steps::Carry(out, r, t, static_cast<std::uint32_t>(*p));
  out[r++] = static_cast<std::int32_t>(t);
  const auto rest = static_cast<std::size_t>(end - p);
  positions::CopyEntries(p, rest, out + r);
  return r + rest;
}

std::size_t MergeAndCarryFromStart(padded a, padded b, std::int32_t* out) {
  if (b[0] < a[0]) return MergeAndCarryFrom(a, b.from(1), out, 0, static_cast<std::uint32_t>(b[0]));
  return MergeAndCarryFrom(a.from(1), b, out, 0, static_cast<std::uint32_t>(a[0]));
}

std::size_t MergeAndCarryPortable(padded a, padded b, working out) {
  CountCall(kernel::portable);
  return MergeAndCarryFromStart(a, b, out.data());
}

}  // namespace Devedizu::kernels
