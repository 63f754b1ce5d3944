// The subtraction: the complement walk, the two additions, and SubtractBits on them.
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

#include "subtract.hpp"

#include <algorithm>
#include <compare>

#include "Devedizu/arithmetic.hpp"
#include "add.hpp"
#include "arena.hpp"
#include "compare.hpp"
#include "positions.hpp"
#include "runs.hpp"
#include "targets.hpp"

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

// The positions from lo to top at which the smaller operand s[0..sn) has a
// 0 bit, into c, which has room for top - lo + 1 entries and a block more;
// gives their number. s ends in the end marker (subtract.hpp). The walk moves from one
// entry of s to the next: the positions between them are one ascending run.
// An entry that the walk cannot meet (below the position reached, or above
// top) ends it, and so does the end of s: what is left up to top is all 0s.
DEVEDIZU_WIDE_VECTORS
std::size_t Complement(const std::int32_t* s, std::size_t sn, std::int64_t lo, std::int64_t top,
                       std::int32_t* c, bool canonical) {
  std::size_t count = 0;
  std::size_t k = 0;
  std::int64_t p = lo;
  // Over an ascending stretch of s that starts at p and stays at or below
  // top, the walk meets every entry: the runs between them need no tests.
  // The marker, which ends every stretch, is left out of the search.
  if (sn > 1 && s[0] == lo) {
    const std::size_t ascending = canonical ? sn - 1 : AscendingRun(s, sn - 1);
    const std::size_t meets = ascending > 0 && s[ascending - 1] <= top
                                  ? ascending
                                  : CountAtMost(s, ascending, static_cast<std::int32_t>(top));
    if (meets > 1) {
      // The entry the walk stands on is kept in a register, and the loop
      // has one exit test besides WriteRun's.
      const std::int32_t* from = s;
      const std::int32_t* const last = s + (meets - 1);
      std::int32_t* to = c;
      auto here = static_cast<std::uint32_t>(from[0]);
      do {
        const auto next = static_cast<std::uint32_t>(from[1]);
        // Ascending entries: next is above here, so the gap is exact.
        const std::size_t run = next - here - 1;
        WriteRun(to, here + 1, run);
        to += run;
        here = next;
        ++from;
      } while (from != last);
      count = static_cast<std::size_t>(to - c);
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
    const auto run = static_cast<std::size_t>(next - p);
    WriteRun(c + count, static_cast<std::uint32_t>(p), run);
    count += run;
    if (!meets) break;
    p = next + 1;
    ++k;
  }
  return count;
}

// ---- The subtraction over runs ----------------------------------------------

// The most runs that L - S can hold, for L of kl runs and S's complement of
// kc: those of L + (C + 2^lo), where C + 2^lo is C with lo, below all of C,
// put in: kc + 1 runs at most.
std::size_t DifferenceRoom(std::size_t kl, std::size_t kc) {
  return runs::SumRoom(kl, kc + 1);
}

// The steps of the subtraction on runs (runs.hpp), given the larger operand
// L as runs[0..2kl) and the smaller operand's complement C over [lo, T] as
// runs, complement[0..2kc): C + 2^lo, then L + that, whose top position T + 1
// is dropped. Gives the runs of L - S, into out, which has room for
// DifferenceRoom(kl, kc) runs; C + 2^lo comes from f.
std::size_t DifferenceOverRuns(arena::frame& f, const std::int32_t* l, std::size_t kl,
                               const std::int32_t* complement, std::size_t kc, std::int32_t lo,
                               std::int32_t* out) {
  arena::frame step(f);
  const std::int32_t lowest[2] = {lo, lo};
  std::int32_t* const twosComplement = arena::Take<std::int32_t>(step, 2 * runs::SumRoom(kc, 1));
  const std::size_t twos = runs::Add(complement, kc, lowest, 1, twosComplement);
  std::size_t k = runs::Add(l, kl, twosComplement, twos, out);
  // The sum is 2^(T + 1) + (L - S): its last run ends at T + 1.
  out[2 * k - 1] -= 1;
  if (out[2 * k - 1] < out[2 * k - 2]) --k;
  return k;
}

// The smaller operand's complement over [its lowest position, top], from its
// runs s[0..2ks): the gaps between them, and the run after the last up to
// top when there is one. Gives its number of runs; out has room for ks.
std::size_t ComplementOfRuns(const std::int32_t* s, std::size_t ks, std::int32_t top,
                             std::int32_t* out) {
  std::size_t k = runs::Gaps(s, ks, out);
  if (top > s[2 * ks - 1]) {
    out[2 * k] = s[2 * ks - 1] + 1;
    out[2 * k + 1] = top;
    ++k;
  }
  return k;
}

// larger - smaller for canonical operands, larger > smaller > 0, on their
// runs: the steps of the subtraction with the complement held as the runs of
// 0-bits between the smaller operand's runs. The difference, as entries,
// lies in storage from f.
std::span<std::int32_t> SubtractOverRuns(arena::frame& f, std::span<const std::int32_t> larger,
                                         std::span<const std::int32_t> smaller) {
  std::int32_t* const l = arena::Take<std::int32_t>(f, 2 * larger.size());
  const std::size_t kl = runs::Gather(larger.data(), larger.size(), l);
  std::int32_t* const s = arena::Take<std::int32_t>(f, 2 * smaller.size());
  const std::size_t ks = runs::Gather(smaller.data(), smaller.size(), s);
  std::int32_t* const complement = arena::Take<std::int32_t>(f, 2 * ks);
  const std::size_t kc = ComplementOfRuns(s, ks, larger.back(), complement);
  std::int32_t* const difference = arena::Take<std::int32_t>(f, 2 * DifferenceRoom(kl, kc));
  const std::size_t k = DifferenceOverRuns(f, l, kl, complement, kc, smaller[0], difference);
  return EntriesOfRuns(f, difference, k);
}

}  // namespace

std::span<std::int32_t> EntriesOfRuns(arena::frame& f, const std::int32_t* r, std::size_t k) {
  const std::span<std::int32_t> entries = Working(f, runs::Entries(r, k));
  runs::Spread(r, k, entries.data());
  return entries;
}

// ---- The subtraction ---------------------------------------------------------

// The subtraction; its contract is in subtract.hpp.
std::span<std::int32_t> SubtractUsingUp(arena::frame& f, std::span<std::int32_t> a,
                                        std::span<std::int32_t> b, bool canonical, layout held) {
  if (compare::Equal(a, b)) return {};
  if (b.empty() || a.empty()) return CopyInto(f, b.empty() ? a : b);

  const bool aIsLarger = compare::Less(b, a);
  const std::span<std::int32_t> larger = aIsLarger ? a : b;
  const std::span<std::int32_t> smaller = aIsLarger ? b : a;

  // The complement lists the 0-bits of the smaller operand from its lowest
  // position to the larger operand's highest: at most top - lo + 1 entries.
  // Positions are 64 bits wide here so that a top of INT32_MAX can be passed.
  const std::int64_t lo = smaller[0];
  const std::int64_t top = larger.back();
  const auto span = static_cast<std::size_t>(std::max<std::int64_t>(0, top - lo + 1));
  if (canonical && OverRuns(held, span, larger.size() + smaller.size()))
    return SubtractOverRuns(f, larger, smaller);
  smaller.data()[smaller.size()] = EndMarker;
  if (canonical) {
    // C + 2^lo = 2^(top + 1) - smaller: C lies above lo, the smaller
    // operand's lowest position, so the sum is lo put in front of C, and the
    // walk writes C right after it. Then larger + that; the slack of each
    // working array is there for the merge that reads ahead.
    std::int32_t* const twosComplement = arena::Take<std::int32_t>(f, 1 + span + Block + Slack);
    twosComplement[0] = smaller[0];
    const std::size_t twosLength =
        1 + Complement(smaller.data(), smaller.size() + 1, lo, top, twosComplement + 1, true);
    std::int32_t* const sum = Working(f, larger.size() + twosLength).data();
    const std::size_t length =
        AddInto(larger.data(), larger.size(), twosComplement, twosLength, sum);
    // The sum is 2^(top + 1) + (larger - smaller); its last entry is top + 1.
    return {sum, length - 1};
  }
  std::int32_t* const complement = arena::Take<std::int32_t>(f, span + Block);
  const std::size_t zeros =
      Complement(smaller.data(), smaller.size() + 1, lo, top, complement, canonical);

  // The general path: C + 2^lo, then larger + that, each an addition.
  std::int32_t lowest[1 + Slack] = {smaller[0]};
  std::int32_t* const twosComplement = Working(f, zeros + 1).data();
  std::int32_t* const sum = Working(f, larger.size() + zeros + 1).data();
  const std::size_t twosLength = AddUsingUp(complement, zeros, lowest, 1, twosComplement);
  const std::size_t length =
      AddUsingUp(larger.data(), larger.size(), twosComplement, twosLength, sum);
  // The sum is 2^(top + 1) + (larger - smaller); its last entry is top + 1.
  return {sum, length - 1};
}

// The complement of s over [lo, top]; its contract is in subtract.hpp.
std::size_t ComplementInto(const std::int32_t* s, std::size_t sn, std::int32_t lo, std::int32_t top,
                           std::int32_t* c) {
  return Complement(s, sn, lo, top, c, true);
}

// The division's subtraction; its contract is in subtract.hpp.
//
// The steps are the subtraction's own: the complement C of D over [lo, T],
// C + 2^lo, then R + (C + 2^lo), whose top T + 1 is dropped. Three of them
// are made another way, giving the same lists:
//   - D is the divisor shifted, and the divisor's 0-bits shift with it: C is
//     the divisor's complement over its own span, shifted, and then T when T
//     lies one above D's top (the lined-up divisor went one position down).
//   - C lies above lo, D's lowest position, so C + 2^lo is lo put in front
//     of C: the shifted complement is written right after it.
//   - Below lo, R + (C + 2^lo) is R: C + 2^lo has no entry there, and a
//     carry only goes up. The merge takes R's entries below lo first and the
//     carry pass leaves them where they are, so only the part from lo up is
//     merged, from a copy, and the sum written over it in R's own storage.
void SubtractLinedUp(arena::frame& f, remainder& rest, const linedup& d) {
  std::int32_t* const r = rest.entries;
  if (compare::Equal({r, rest.length}, d.entries)) {
    rest.length = 0;
    rest.below = 0;
    return;
  }
  const std::int32_t lo = d.entries.front();
  const std::int32_t top = r[rest.length - 1];
  const std::size_t zeros = d.divisorComplement.size();
  // The entries below lo are the last of those below the previous lo.
  while (rest.below > 0 && r[rest.below - 1] >= lo)
    --rest.below;
  const std::size_t changing = rest.length - rest.below;

  // The step's two working arrays in one block, each with its slack: C +
  // 2^lo (lo, D's complement and T, at most two entries more than the
  // divisor's complement), and the copy of R's part from lo up.
  arena::frame step(f);
  std::int32_t* const twosComplement =
      arena::Take<std::int32_t>(step, (zeros + 2) + changing + 2 * Slack);
  std::int32_t* const part = twosComplement + (zeros + 2 + Slack);

  // The divisor's complement lies within the divisor's own span; written in
  // whole blocks from one past lo, it ends within the slack.
  const extent divisorSpan = {lo - d.shift, d.entries.back() - d.shift};
  twosComplement[0] = lo;
  AddToEach(d.divisorComplement.data(), zeros, d.shift, divisorSpan, twosComplement + 1, true);
  std::size_t twosLength = 1 + zeros;
  if (top > d.entries.back()) twosComplement[twosLength++] = top;

  CopyEntries(r + rest.below, changing, part);
  // The sum is 2^(T + 1) + (the new remainder's part from lo up).
  rest.length =
      rest.below + AddInto(part, changing, twosComplement, twosLength, r + rest.below) - 1;
}

std::size_t RunRemainderRoom(std::size_t restRuns, std::size_t divisorRuns) {
  return DifferenceRoom(restRuns, divisorRuns);
}

// The division's subtraction over runs; its contract is in subtract.hpp.
void SubtractRunsLinedUp(arena::frame& f, runremainder& rest, const linedupruns& d) {
  std::int32_t* const r = rest.runs;
  if (std::is_eq(runs::Order(r, rest.k, d.runs, d.k))) {
    rest.k = 0;
    return;
  }
  const std::int32_t lo = d.runs[0];
  const std::int32_t top = r[2 * rest.k - 1];
  const std::int32_t linedTop = d.runs[2 * d.k - 1];
  arena::frame step(f);
  // D's complement over [lo, T]: B's gaps, shifted, which lie within B's own
  // span, and T when it lies above D.
  std::int32_t* const complement = arena::Take<std::int32_t>(step, 2 * d.k);
  const extent divisorSpan = {lo - d.shift, linedTop - d.shift};
  AddToEach(d.divisorGaps, 2 * d.gaps, d.shift, divisorSpan, complement, false);
  std::size_t kc = d.gaps;
  if (top > linedTop) {
    complement[2 * kc] = top;
    complement[2 * kc + 1] = top;
    ++kc;
  }
  // The runs that end below lo are R's own in R - D; a run of the difference
  // that starts at lo, just above the last of them, joins it.
  std::size_t below = runs::FirstReaching(r, rest.k, lo);
  std::int32_t* const difference =
      arena::Take<std::int32_t>(step, 2 * DifferenceRoom(rest.k - below, kc));
  std::size_t k =
      DifferenceOverRuns(step, r + 2 * below, rest.k - below, complement, kc, lo, difference);
  const std::int32_t* from = difference;
  if (below > 0 && k > 0 && std::int64_t{r[2 * below - 1]} + 1 == difference[0]) {
    r[2 * below - 1] = difference[1];
    from += 2;
    --k;
  }
  CopyEntries(from, 2 * k, r + 2 * below);
  rest.k = below + k;
}

}  // namespace positions

// ---- The public routine ------------------------------------------------------

namespace {

// |a - b| in storage from `call`, from copies of the operands, which the
// subtraction uses up.
std::span<const std::int32_t> Difference(arena::frame& call, const integers& a, const integers& b) {
  return positions::SubtractUsingUp(call, positions::CopyInto(call, a),
                                    positions::CopyInto(call, b), positions::BothCanonical(a, b));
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
