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
//
// A shifted list is written out first, each entry with the shift added, at
// the end of the sum's room, out[m..m + n) for the m entries of a and the n
// of b: the sum's stores stay below the entries still to be read there. The
// sum so far has fewer entries than the merged ones, by the top held apart,
// so a step stores at out[r] with r < i + j <= m + j, for the entries a[0..i)
// and b[0..j) taken; what is left of b once a is used up moves down from
// there. The merge then reads it as a list that stands as it is, whose read
// ahead is a load that the step's conditional moves take as they are. With
// the shift added in the read instead, that read was a load and an addition,
// which the chain from one step to the next waited on: the battery took 7 %
// longer than with the copy with GCC, and 2.4 times as long with Clang, whose
// cmov conversion made that loop's choices branches (on an AMD EPYC, Zen 5).
//
// The loop is near its limit on two counts at once: the chain from one
// choice through the index, the read two ahead and two conditional moves to
// the choice three steps on takes about as long as the sixteen integer
// operations of three steps take the six units that run them (Zen 5). Two
// operations more a step that wait on nothing cost 1.5 %. Two halves of
// the merged list, cut where no carry crosses and their steps interleaved
// so that each chain runs while the other waits, hold twice the values:
// they did not fit x86-64's registers, and Clang's loop that spilled them
// took 27 % longer with one entry of each input held ahead, three times as
// long with two.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/positions.hpp"
#include "core/steps.hpp"
#include "kernels/choice.hpp"
#include "kernels/merge_carry.hpp"

namespace Devedizu::kernels {

namespace {

// The number of merge steps before the canonical a or the shifted b runs
// out: a's last entry goes in after every entry of b below it, and b's after
// every entry of a up to it. Counted from the ends, where the entries that
// count against them are few: the two inputs of a subtraction's addition end
// close together.
std::size_t StepsBeforeEither(padded a, shifted b) {
  const std::size_t m = a.size(), n = b.list().size();
  const auto aLast = static_cast<std::uint32_t>(a[m - 1]);
  const std::uint32_t bLast = steps::ReadShifted(b.list().data(), n - 1, b.by);
  std::size_t bBelowLast = n;
  while (bBelowLast > 0 && steps::ReadShifted(b.list().data(), bBelowLast - 1, b.by) >= aLast)
    --bBelowLast;
  std::size_t aUpToLast = static_cast<std::uint32_t>(a[0]) > bLast ? 0 : m;
  while (aUpToLast > 0 && static_cast<std::uint32_t>(a[aUpToLast - 1]) > bLast)
    --aUpToLast;
  return std::min(m + bBelowLast, n + aUpToLast);
}

// MergeAndCarryFrom's steps, inlined into it once for b read as it stands
// and once for b shifted, so that the plain addition's loop has no addition
// in its reads.
[[gnu::always_inline]] inline std::size_t From(padded a, shifted b, std::int32_t* out,
                                               std::size_t r, std::uint32_t t) {
  const std::int32_t* const x = a.data();
  const std::int32_t* const y = b.list().data();
  const std::size_t m = a.size(), n = b.list().size();
  // The entries of a and of b taken so far.
  std::size_t i = 0;
  std::size_t j = 0;
  if (m > 0 && n > 0) {
    const std::size_t both = StepsBeforeEither(a, b);
    auto h = steps::HeadPairsAt<std::uint32_t>(x, 0, y, 0, b.by);
    for (std::size_t k = 0; k < both; ++k)
      steps::Carry(out, r, t, steps::TakeSmaller(h, x, y, b.by));
    i = h.i;
    j = h.j;
  }
  // One input is used up; the rest of the other meets the carries until an
  // entry comes above the top, and then follows as a block, b's with `by`
  // added to each entry.
  const bool aLeft = i != m;
  const std::int32_t* p = aLeft ? x + i : y + j;
  const std::int32_t* const end = aLeft ? x + m : y + n;
  const std::uint32_t by = aLeft ? 0 : b.by;
  for (; p != end && static_cast<std::uint32_t>(*p) + by <= t; ++p)
    steps::Carry(out, r, t, static_cast<std::uint32_t>(*p) + by);
  out[r++] = static_cast<std::int32_t>(t);
  const auto rest = static_cast<std::size_t>(end - p);
  if (by == 0)
    positions::CopyEntries(p, rest, out + r);
  else
    WriteShifted(p, rest, by, out + r);
  return r + rest;
}

// The addition from the start: the smaller first entry of the two non-empty
// inputs is the first top.
std::size_t FromStart(padded a, shifted b, std::int32_t* out) {
  const std::uint32_t b0 = steps::ReadShifted(b.list().data(), 0, b.by);
  if (b0 < static_cast<std::uint32_t>(a[0]))
    return MergeAndCarryFrom(a, {b.list().from(1), b.by}, out, 0, b0);
  return MergeAndCarryFrom(a.from(1), b, out, 0, static_cast<std::uint32_t>(a[0]));
}

}  // namespace

std::size_t MergeAndCarryFrom(padded a, shifted b, std::int32_t* out, std::size_t r,
                              std::uint32_t t) {
  if (b.by == 0) return From(a, {b.list(), 0}, out, r, t);
  return From(a, b, out, r, t);
}

std::size_t MergeAndCarryPortable(padded a, padded b, working out) {
  CountCall(kernel::portable);
  return FromStart(a, {b, 0}, out.data());
}

std::size_t MergeAndCarryShiftedPortable(padded a, shifted b, working out) {
  CountCall(kernel::portable);
  const std::size_t m = a.size(), n = b.list().size();
  std::int32_t* const moved = out.data() + m;
  WriteShifted(b.list().data(), n, b.by, moved);
  return FromStart(a, {padded(moved, n), 0}, out.data());
}

}  // namespace Devedizu::kernels
