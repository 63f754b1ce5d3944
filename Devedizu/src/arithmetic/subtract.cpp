// The subtraction: the complement walk, the four steps on entries and on runs, and SubtractBits
// on them.
//
// Subtraction: the complement trick
// ---------------------------------
// For L > S > 0, let T be the highest position of L and lo the lowest of S.
// The positions from lo to T where S has a 0 bit form C = (2^(T+1) - 2^lo) -
// S, since all of S's bits lie in that span and the full span of 1-bits is
// 2^(T+1) - 2^lo. Adding 2^lo gives 2^(T+1) - S, the two's complement of S in
// T + 1 bits. Then L + 2^(T+1) - S = 2^(T+1) + (L - S), and as 0 < L - S <
// 2^(T+1) the sum's highest position is T + 1 and all below it is L - S:
// dropping that last entry leaves the difference. Two additions do all the
// work; there are no borrows to chase.
//
// Those four steps (C, C + 2^lo, L + that, the top dropped) are written once,
// as SubtractByComplement (subtract.hpp), over whatever holds the operands:
// here their entries, canonical or not, and their runs of 1-bits; in the
// division its remainder less its lined-up divisor, in either layout.

#include "arithmetic/subtract.hpp"

#include <algorithm>

#include "Devedizu/arithmetic.hpp"
#include "arithmetic/add.hpp"
#include "arithmetic/runs.hpp"
#include "core/arena.hpp"
#include "core/compare.hpp"
#include "core/positions.hpp"
#include "core/targets.hpp"

namespace Devedizu {
namespace positions {

namespace {

// How many leading entries of s[0..n) are strictly ascending.
std::size_t AscendingRun(const std::int32_t* s, std::size_t n) {
  // Looked for over the whole array first (Falls); only when there is a fall
  // is it looked for again, entry by entry.
  if (!Falls(s, n)) return n;
  std::size_t i = 1;
  while (s[i - 1] < s[i])
    ++i;
  return i;
}

// ---- The complement walk -----------------------------------------------------

// The positions from lo to top at which the smaller operand s has a 0 bit,
// into c, which has room for top - lo + 1 entries; gives their number. s
// ends in the end marker (subtract.hpp), written in its slack, and any array
// may be walked; a canonical one takes its ascending stretch without the
// search for it. The walk moves from one entry of s to the next: the
// positions between them are one ascending run. An entry that the walk
// cannot meet (below the position reached, or above top) ends it, and so
// does the end of s: what is left up to top is all 0s. Each run is written
// in whole blocks (WriteRun), which c's slack takes.
DEVEDIZU_WIDE_VECTORS
std::size_t Complement(padded smaller, std::int64_t lo, std::int64_t top, working c,
                       form operands) {
  DEVEDIZU_REQUIRE(smaller[smaller.size()] == EndMarker);
  DEVEDIZU_REQUIRE(top < lo || c.size() >= static_cast<std::uint64_t>(top - lo + 1));
  const std::int32_t* const s = smaller.data();
  // The entries and the marker.
  const std::size_t sn = smaller.size() + 1;
  std::size_t count = 0;
  std::size_t k = 0;
  std::int64_t p = lo;
  // Over an ascending stretch of s that starts at p and stays at or below
  // top, the walk meets every entry: the runs between them need no tests.
  // The marker, which ends every stretch, is left out of the search.
  if (sn > 1 && s[0] == lo) {
    const std::size_t ascending = operands == form::canonical ? sn - 1 : AscendingRun(s, sn - 1);
    const std::size_t meets = ascending > 0 && s[ascending - 1] <= top
                                  ? ascending
                                  : CountAtMost(s, ascending, static_cast<std::int32_t>(top));
    if (meets > 1) {
      // The entry the walk stands on is kept in a register, and the loop
      // has one exit test besides WriteRun's.
      const std::int32_t* from = s;
      const std::int32_t* const last = s + (meets - 1);
      std::int32_t* to = c.data();
      auto here = static_cast<std::uint32_t>(from[0]);
      do {
        const auto next = static_cast<std::uint32_t>(from[1]);
        // Ascending entries: next is above here, so the gap is exact.
        const std::size_t gap = next - here - 1;
        WriteRun(to, here + 1, gap);
        to += gap;
        here = next;
        ++from;
      } while (from != last);
      count = static_cast<std::size_t>(to - c.data());
      k = meets - 1;
    }
    if (meets > 0) {
      p = std::int64_t{s[k]} + 1;
      ++k;
    }
  }
  while (p <= top) {
    const bool meets = k < sn && s[k] >= p && s[k] <= top;
    const std::int64_t next = meets ? s[k] : top + 1;
    const auto gap = static_cast<std::size_t>(next - p);
    WriteRun(c.data() + count, static_cast<std::uint32_t>(p), gap);
    count += gap;
    if (!meets) break;
    p = next + 1;
    ++k;
  }
  return count;
}

// ---- The subtraction over entries -------------------------------------------

// L and S as entries: working arrays whose slack the steps use up, S's with
// the end marker. Canonical operands take the kernels; any others, on the
// general path, the plain additions, which use up their inputs too.
// Positions are 64 bits wide here so that a top of INT32_MAX can be passed.
template <form operands>
struct overentries {
  working larger;
  working smaller;
  std::int64_t lo;
  std::int64_t top;
  std::size_t span;  // from lo to top: the most entries C can have
  working difference;
};

// C, from the walk. On canonical operands C lies above lo, and is written
// one entry into its block, whose first entry is left free for lo.
template <form operands>
working ComplementOf(arena::frame& f, overentries<operands>& s) {
  if constexpr (operands == form::canonical) {
    const working block = Working(f, 1 + s.span);
    return block.first(1 + Complement(s.smaller, s.lo, s.top, block.from(1), operands));
  } else {
    const working c = Working(f, s.span);
    return c.first(Complement(s.smaller, s.lo, s.top, c, operands));
  }
}

// C + 2^lo: lo put in front of C, or on the general path an addition.
template <form operands>
working PlusLowest(arena::frame& f, const overentries<operands>& s, working complement) {
  if constexpr (operands == form::canonical) {
    return LowestInFront(complement, static_cast<std::int32_t>(s.lo));
  } else {
    std::int32_t lowest[1 + Slack] = {static_cast<std::int32_t>(s.lo)};
    const working twos = Working(f, complement.size() + 1);
    return twos.first(AddUsingUp(complement, working(lowest, 1), twos));
  }
}

// L + (C + 2^lo); the slack of each working array is there for the merge
// that reads ahead.
template <form operands>
working PlusLarger(arena::frame& f, const overentries<operands>& s, working twos) {
  const working sum = Working(f, s.larger.size() + twos.size());
  if constexpr (operands == form::canonical)
    return sum.first(AddInto(s.larger, twos, sum));
  else
    return sum.first(AddUsingUp(s.larger, twos, sum));
}

// The sum is 2^(top + 1) + (L - S); its last entry is top + 1.
template <form operands>
void DropTop(overentries<operands>& s, working sum) {
  s.difference = sum.first(sum.size() - 1);
}

template <form operands>
working DifferenceOfEntries(arena::frame& f, const overentries<operands>& held) {
  overentries<operands> s = held;
  s.smaller[s.smaller.size()] = EndMarker;
  SubtractByComplement(f, s);
  return s.difference;
}

// ---- The subtraction over runs -----------------------------------------------

// L and S as runs of 1-bits (runs.hpp), for canonical operands: the
// complement is then the runs of 0-bits between S's runs.
struct overruns {
  std::span<const run> larger;
  std::span<const run> smaller;
  std::int32_t lo;
  std::int32_t top;
  std::span<const run> difference;
};

// C over [lo, T]: S's gaps, and the run after S's last up to T when there
// is one.
std::span<run> ComplementOf(arena::frame& f, const overruns& s) {
  run* const c = arena::Take<run>(f, s.smaller.size());
  std::size_t k = runs::Gaps(s.smaller, c);
  if (s.top > s.smaller.back().last) c[k++] = {s.smaller.back().last + 1, s.top};
  return {c, k};
}

std::span<run> PlusLowest(arena::frame& f, const overruns& s, std::span<const run> complement) {
  return RunsPlusLowest(f, complement, s.lo);
}

std::span<run> PlusLarger(arena::frame& f, const overruns& s, std::span<const run> twos) {
  return RunsSum(f, s.larger, twos);
}

void DropTop(overruns& s, std::span<run> sum) {
  s.difference = RunsWithoutTop(sum);
}

// L - S for canonical L > S > 0, on their runs; the difference, as entries,
// lies in storage from f.
working DifferenceOfRuns(arena::frame& f, bare larger, bare smaller) {
  run* const l = arena::Take<run>(f, larger.size());
  run* const s = arena::Take<run>(f, smaller.size());
  overruns held = {{l, runs::Gather(larger, l)},
                   {s, runs::Gather(smaller, s)},
                   smaller.front(),
                   larger.back(),
                   {}};
  SubtractByComplement(f, held);
  return EntriesOfRuns(f, held.difference);
}

}  // namespace

// ---- What the layouts share ----------------------------------------------------

std::span<run> RunsSum(arena::frame& f, std::span<const run> x, std::span<const run> y) {
  run* const sum = arena::Take<run>(f, runs::SumRoom(x.size(), y.size()));
  return {sum, runs::Add(x, y, sum)};
}

std::span<run> RunsPlusLowest(arena::frame& f, std::span<const run> complement, std::int32_t lo) {
  const run lowest[1] = {{lo, lo}};
  return RunsSum(f, complement, lowest);
}

std::span<run> RunsWithoutTop(std::span<run> sum) {
  run& last = sum.back();
  last.last -= 1;
  return last.last < last.first ? sum.first(sum.size() - 1) : sum;
}

working EntriesOfRuns(arena::frame& f, std::span<const run> r) {
  const working entries = Working(f, runs::Entries(r));
  runs::Spread(r, entries.data());
  return entries;
}

std::size_t ComplementInto(padded s, std::int32_t lo, std::int32_t top, working c) {
  return Complement(s, lo, top, c, form::canonical);
}

// ---- The subtraction ---------------------------------------------------------

// The subtraction; its contract is in subtract.hpp.
working SubtractUsingUp(arena::frame& f, working a, working b, form operands, layout held) {
  if (compare::Equal(a, b)) return {};
  if (b.empty() || a.empty()) return CopyInto(f, b.empty() ? a : b);

  const bool aIsLarger = compare::Less(b, a);
  const working larger = aIsLarger ? a : b;
  const working smaller = aIsLarger ? b : a;

  // The complement lists the 0-bits of the smaller operand from its lowest
  // position to the larger operand's highest: at most top - lo + 1 entries.
  const std::int64_t lo = smaller.front();
  const std::int64_t top = larger.back();
  const auto span = static_cast<std::size_t>(std::max<std::int64_t>(0, top - lo + 1));
  if (operands == form::any)
    return DifferenceOfEntries<form::any>(f, {larger, smaller, lo, top, span, {}});
  if (OverRuns(held, span, larger.size() + smaller.size()))
    return DifferenceOfRuns(f, larger, smaller);
  return DifferenceOfEntries<form::canonical>(f, {larger, smaller, lo, top, span, {}});
}

}  // namespace positions

// ---- The public routine ------------------------------------------------------

namespace {

// |a - b| in storage from `call`, from copies of the operands, which the
// subtraction uses up.
std::span<const std::int32_t> Difference(arena::frame& call, const integers& a, const integers& b) {
  return positions::SubtractUsingUp(call, positions::CopyInto(call, a),
                                    positions::CopyInto(call, b), positions::FormOf(a, b));
}

}  // namespace

integers SubtractBits(const integers& a, const integers& b) {
  arena::frame call;
  return positions::Handed(Difference(call, a, b));
}

void SubtractBits(const integers& a, const integers& b, integers& difference) {
  arena::frame call;
  positions::HandTo(Difference(call, a, b), difference);
}

}  // namespace Devedizu
