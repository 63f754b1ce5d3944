// Subtraction of position lists: the complement and two additions.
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

#include "Devedizu/arithmetic.hpp"
#include "add.hpp"
#include "clones.hpp"
#include "compare.hpp"
#include "positions.hpp"
#include "workspace.hpp"

namespace Devedizu {
namespace positions {

namespace {

// ---- Runs of positions -------------------------------------------------------

// Writes the positions first + 8, first + 9, ..., first + run - 1 at
// to[8..run): the part of a run beyond its first block, which few runs have.
void WriteLongRun(std::int32_t* to, std::uint32_t first, std::size_t run) {
  for (std::size_t i = 8; i < run; ++i)
    to[i] = static_cast<std::int32_t>(first + static_cast<std::uint32_t>(i));
}

// Writes the run of positions first, first + 1, ..., first + run - 1 at
// to[0..run). The first block of 8 is written whole whatever the run's
// length, even 0, running past its end into room that the next run or the
// slack takes; in a random number only one run in 256 is longer, so the test
// for it is one that a predictor gets right. Worked out modulo 2^32, which is
// exact for every position kept.
inline void WriteRun(std::int32_t* to, std::uint32_t first, std::size_t run) {
  for (std::uint32_t i = 0; i < 8; ++i)
    to[i] = static_cast<std::int32_t>(first + i);
  if (run > 8) WriteLongRun(to, first, run);
}

// How many leading entries of s[0..n) are strictly ascending.
std::size_t AscendingRun(const std::int32_t* s, std::size_t n) {
  if (n == 0) return 0;
  // Looked for over the whole array without stopping, so that the loop runs
  // on whole vectors; only when there is a fall is it looked for again.
  std::uint32_t fall = 0;
  for (std::size_t i = 1; i < n; ++i)
    fall |= s[i - 1] >= s[i] ? 1u : 0u;
  if (fall == 0) return n;
  std::size_t i = 1;
  while (s[i - 1] < s[i])
    ++i;
  return i;
}

// ---- The complement walk -----------------------------------------------------

// The positions from lo to top at which the smaller operand s[0..sn) has a
// 0 bit, into c, which has room for top - lo + 1 entries and a block of 8
// more; gives their number. s ends in the marker -1. The walk moves from one
// entry of s to the next: the positions between them are one ascending run.
// An entry that the walk cannot meet (below the position reached, or above
// top) ends it, and so does the end of s: what is left up to top is all 0s.
DEVEDIZU_WIDE_VECTORS
std::size_t Complement(const std::int32_t* s, std::size_t sn, std::int64_t lo, std::int64_t top,
                       std::int32_t* c, Inputs inputs) {
  std::size_t count = 0;
  std::size_t k = 0;
  std::int64_t p = lo;
  // Over an ascending stretch of s that starts at p and stays at or below
  // top, the walk meets every entry: the runs between them need no tests.
  // The marker, which ends every stretch, is left out of the search.
  if (sn > 1 && s[0] == lo) {
    const std::size_t ascending = inputs == Inputs::Canonical ? sn - 1 : AscendingRun(s, sn - 1);
    const std::size_t meets = ascending > 0 && s[ascending - 1] <= top
                                  ? ascending
                                  : CountAtMost(s, ascending, static_cast<std::int32_t>(top));
    if (meets > 1) {
      // The entry the walk stands on is kept in a register, and the loop
      // has one exit test; the rare run longer than a block is marked
      // unlikely, so that the common run goes straight through without a
      // taken branch besides the loop's own.
      const std::int32_t* from = s;
      const std::int32_t* const last = s + (meets - 1);
      std::int32_t* to = c;
      auto here = static_cast<std::uint32_t>(from[0]);
      do {
        const auto next = static_cast<std::uint32_t>(from[1]);
        // Ascending entries: next is above here, so the gap is exact.
        const std::size_t run = next - here - 1;
        for (std::uint32_t i = 0; i < 8; ++i)
          to[i] = static_cast<std::int32_t>(here + 1 + i);
        if (run > 8) [[unlikely]]
          WriteLongRun(to, here + 1, run);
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

}  // namespace

// ---- The subtraction ---------------------------------------------------------

// The subtraction; its contract is in subtract.hpp.
std::size_t SubtractUsingUp(std::span<std::int32_t> a, std::span<std::int32_t> b, integers& out,
                            Inputs inputs) {
  if (compare::Equal(a, b)) return 0;
  if (b.empty() || a.empty()) {
    const std::span<std::int32_t> other = b.empty() ? a : b;
    CopyEntries(other.data(), other.size(), Take(out, other.size() + Slack));
    return other.size();
  }

  workspace::arrays& kept = workspace::kept;
  const bool aIsLarger = compare::Less(b, a);
  const std::span<std::int32_t> larger = aIsLarger ? a : b;
  const std::span<std::int32_t> source = aIsLarger ? b : a;
  // One entry more for the end marker -1, which no position equals, in the
  // slack of the operand's own copy.
  std::int32_t* const smaller = source.data();
  smaller[source.size()] = -1;

  // The complement lists the 0-bits of the smaller operand from its lowest
  // position to the larger operand's highest: at most top - lo + 1 entries.
  // Positions are 64 bits wide here so that a top of INT32_MAX can be passed.
  const std::int64_t lo = smaller[0];
  const std::int64_t top = larger.back();
  const auto span = static_cast<std::size_t>(std::max<std::int64_t>(0, top - lo + 1));
  std::int32_t* const complement = Take(kept.complement, span + 8);
  const std::size_t c = Complement(smaller, source.size() + 1, lo, top, complement, inputs);

  // C + 2^lo = 2^(top + 1) - smaller, then larger + that.
  // The complement is ascending, and the slack of each working array is
  // there for the merges that read ahead.
  std::int32_t low[1 + Slack] = {smaller[0]};
  // Canonical working arrays, which nothing reads afterwards, are added
  // without the sentinel fill.
  std::int32_t* const plusLow = Take(kept.plusLow, c + 1 + Slack);
  std::int32_t* const sum = Take(out, larger.size() + c + 1 + Slack);
  if (inputs == Inputs::Canonical) {
    const std::size_t c2 = AddInto(complement, c, low, 1, plusLow);
    return AddInto(larger.data(), larger.size(), plusLow, c2, sum) - 1;
  }
  const std::size_t c2 = AddUsingUp(complement, c, low, 1, plusLow, inputs);
  const std::size_t length = AddUsingUp(larger.data(), larger.size(), plusLow, c2, sum, inputs);
  // The sum is 2^(top + 1) + (larger - smaller); its last entry is top + 1.
  return length - 1;
}

// The complement of s over [lo, top]; its contract is in subtract.hpp.
std::size_t ComplementInto(const std::int32_t* s, std::size_t sn, std::int32_t lo, std::int32_t top,
                           std::int32_t* c) {
  return Complement(s, sn, lo, top, c, Inputs::Canonical);
}

// The division's subtraction; its contract is in subtract.hpp.
//
// The steps are the subtraction's own: the complement C of D over [lo, T],
// C + 2^lo, then R + (C + 2^lo), whose top T + 1 is dropped. Two of them are
// made another way, giving the same lists:
//   - D is the divisor shifted, and the divisor's 0-bits shift with it: C is
//     the divisor's complement over its own span, shifted, and then T when T
//     lies one above D's top (the lined-up divisor went one position down).
//   - Below lo, R + (C + 2^lo) is R: C + 2^lo has no entry there, and a
//     carry only goes up. The merge takes R's entries below lo first and the
//     carry pass leaves them where they are, so only the part from lo up is
//     merged, from a copy, and the sum written over it in R's own storage.
std::size_t SubtractLinedUp(std::int32_t* rest, std::size_t length, std::size_t& below,
                            std::span<const std::int32_t> lined,
                            std::span<const std::int32_t> divisorComplement, std::int32_t shift) {
  if (compare::Equal({rest, length}, lined)) {
    below = 0;
    return 0;
  }
  workspace::arrays& kept = workspace::kept;
  const std::int32_t lo = lined.front();
  const std::int32_t top = rest[length - 1];
  const std::size_t cn = divisorComplement.size();
  std::int32_t* const complement = Take(kept.complement, cn + 1 + Slack);
  const auto by = static_cast<std::uint32_t>(shift);
  // Each block is read whole before any of it is written: the arrays might
  // overlap for all the compiler knows, and so it can add a block in vector
  // registers only when no store comes between its reads.
  for (std::size_t i = 0; i < cn; i += 8) {
    std::uint32_t block[8];
    for (std::size_t j = 0; j < 8; ++j)
      block[j] = static_cast<std::uint32_t>(divisorComplement[i + j]);
    for (std::size_t j = 0; j < 8; ++j)
      complement[i + j] = static_cast<std::int32_t>(block[j] + by);
  }
  std::size_t c = cn;
  if (top > lined.back()) complement[c++] = top;

  const std::int32_t low[1 + Slack] = {lo};
  std::int32_t* const plusLow = Take(kept.plusLow, c + 1 + Slack);
  const std::size_t c2 = AddInto(complement, c, low, 1, plusLow);

  // The entries below lo are the last of those below the previous lo.
  while (below > 0 && rest[below - 1] >= lo)
    --below;
  const std::size_t changing = length - below;
  std::int32_t* const part = Take(kept.nextRemainder, changing + Slack);
  CopyEntries(rest + below, changing, part);
  // The sum is 2^(T + 1) + (the new remainder's part from lo up).
  return below + AddInto(part, changing, plusLow, c2, rest + below) - 1;
}

}  // namespace positions

using namespace positions;

// ---- The public routine ------------------------------------------------------

integers SubtractBits(const integers& a, const integers& b) {
  const workspace::GiveBackOnExit giveBack;
  workspace::arrays& kept = workspace::kept;
  // The copies of the operands, which the subtraction uses up.
  const std::size_t length = SubtractUsingUp(CopyInto(a, kept.copyA), CopyInto(b, kept.copyB),
                                             kept.result, InputsOf(a, b));
  return integers(kept.result.data(), kept.result.data() + length);
}

}  // namespace Devedizu
