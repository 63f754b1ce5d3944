// Arithmetic on numbers held as the positions of their 1-bits.
//
// The representation
// ------------------
// A number is the ascending list of the positions of its 1-bits: 10 = 2^1 +
// 2^3 is [1, 3], zero is []. Positions are 0 or greater, strictly ascending,
// never repeated. That form is canonical: every natural number has exactly
// one list, so two numbers are equal when their lists are, and the larger is
// the one whose list is larger at the first difference seen from the top.
// Nothing here turns a number into a dense row of bits; the work is done on
// the positions.
//
// Addition: a merge and one pass of carries
// -----------------------------------------
// Merging the two lists gives M, every position of both operands in ascending
// order; its value, counting a position twice when both hold it, is a + b.
// One pass over M then builds the sum R, keeping R strictly ascending and
// R + (the part of M still to come) = a + b:
//   - an entry above the top of R is appended;
//   - an entry equal to the top makes a carry: two equal bits are one bit a
//     position higher, so the top goes up by one;
//   - an entry below the top goes in just under it.
// Why one pass is enough: M is ascending and holds each position at most
// twice, once per operand, and a carry lifts only the top, by one. So when an
// entry e arrives, the top is at most e + 1, and it is e + 1 only just after a
// top e and an entry e were carried into e + 1. The entry under that top was
// under e, so when one more e comes (possible only when the top e was itself
// made by a carry, leaving both operands' copies to come) it slides in between
// and R stays strictly ascending. No position arrives a third time, so no
// other case is left, and R is canonical without a second pass.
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
// Division: shift and subtract
// ----------------------------
// While the remainder R is at least the divisor B, the divisor is lined up
// under R's highest bit (D = B * 2^shift); when that D is larger than R, it
// goes one position down. Either way D <= R < 2D: D lined up has the same top
// bit as R, so R < 2^(top + 1) <= 2D; a D one position lower is half of a
// lined-up D that was above R. So R - D < D = B * 2^shift, and the next shift
// that fits is smaller. The shifts come out strictly decreasing and never
// below 0 (R >= B lines up with a shift of 0 or more, and a shift of 0 already
// gives D = B <= R); reversed, they are the quotient in canonical order. The
// first shift is at most top(a) - top(b), so the quotient has at most
// top(a) - top(b) + 1 bits.
//
// Arrays that break the invariant
// -------------------------------
// The routines are meant for canonical operands, but any array is safe: every
// index is bounded by its array, position sums are formed in 64 bits, and
// every loop has a bound fixed before it starts. What such a call returns is
// defined, not meaningful. Each safeguard is one comparison per step that a
// canonical operand never trips.
//
// How the steps are worked out
// ----------------------------
// The steps above are what every routine does, in that order; what follows
// is how some of them are computed.
//   - Runs that go through a step unchanged are handled as blocks. A merge
//     copies the run of one input that lies below the other's first entry,
//     and at the end the rest of the input that is not used up; only the
//     entries in between are compared one by one. Every entry of both inputs
//     is then set to the sentinel, as the one-by-one marking would have left
//     them. The carry pass passes a run that came from one operand alone
//     through unchanged (it is ascending and meets no carry), except where it
//     meets the end of the merge, and there it goes on one entry at a time
//     until the carries stop. The walk of a complement writes the positions
//     between two entries of the smaller operand as one run.
//   - The steps that choose (which input a merge takes from, whether the
//     carry pass appends, carries or slides an entry under the top) are
//     written without branches: for random numbers no predictor can guess
//     them. A merge step reads the next two entries of each input ahead, so
//     that it waits on a comparison rather than on a read; the carry pass
//     keeps the top of the sum in a register while entries can still change
//     it, and stores the entry that is no longer the top.
//   - The carry pass works in the merged list's own storage: the sum never
//     has more entries than the part of the list read, so it never writes
//     ahead of the entry it reads.
// Operands that keep the invariant give arrays that keep it (the essay
// above), and the routines make use of that: the merge of two canonical
// arrays knows in advance at which step one of them runs out, and the
// complement knows that the walk meets every entry of the smaller operand.
// The division, AddBits and SubtractBits check their operands once; arrays
// that break the invariant take the general path, whose every loop is
// bounded by its arrays, and are safe there, but what they give may differ
// from what the one-by-one steps would give.
//
// A subtraction's working arrays, and those of the additions it makes and of
// the division that makes the subtractions, live in storage that each routine
// keeps between calls, with a few entries of slack after each array for the
// reads ahead and for loops that run in whole blocks of 8. A division
// subtracts from its own working remainder and its own shifted divisor, which
// the subtraction may then use up in place of copies: the remainder becomes
// the larger operand that the second addition merges, the shifted divisor
// the smaller one that carries the end marker in its slack, and the new
// remainder is written to a second buffer that trades places with the first.
// The public subtraction uses its operand copies in the same way. So once the
// storage has grown, a division allocates only the quotient and the remainder
// that it hands back.

#include "Devedizu/arithmetic.hpp"

#include <algorithm>
#include <cstring>
#include <span>

#include "compare.hpp"
#include "vectors.hpp"
#include "workspace.hpp"

namespace Devedizu {

namespace {

using workspace::Room;

// One above a position, except that the highest int32 stays where it is;
// only a position above MaxPosition, outside the contract, ever needs that.
std::int32_t OneAbove(std::int32_t position) {
  return position < INT32_MAX ? position + 1 : position;
}

// A 64-bit position sum held to the 32-bit range. Canonical operands never
// need it; for broken ones it keeps positions near those given, so that no
// wrapped value sets a subtraction walking across the whole range.
std::int32_t Saturated(std::int64_t position) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(position, INT32_MIN, INT32_MAX));
}

void CopyEntries(const std::int32_t* from, std::size_t n, std::int32_t* to) {
  if (n > 0) std::memmove(to, from, n * sizeof(std::int32_t));
}

// What a routine may assume of the arrays it works on: anything, or that
// they keep the invariant (ascending, no repeats, positions from 0 to
// MaxPosition) and have Slack readable entries past their ends. The
// arithmetic keeps the invariant, so what it makes from canonical operands is
// canonical too, and its working arrays have the slack.
enum class Inputs { Any, Canonical };
constexpr std::size_t Slack = 8;

// Sets a[0..n) to v, and the slack after it up to a whole block of 8, so
// that the loop runs on whole vectors and ends on a test that repeats.
void FillBlocks(std::int32_t* a, std::size_t n, std::int32_t v) {
  for (std::size_t i = 0; i < n; i += 8)
    for (std::size_t j = 0; j < 8; ++j)
      a[i + j] = v;
}

// True when `a` keeps the invariant. Looked at whole, without stopping, so
// that the loop runs on whole vectors.
bool IsCanonical(std::span<const std::int32_t> a) {
  if (a.empty()) return true;
  std::uint32_t fall = 0;
  for (std::size_t i = 1; i < a.size(); ++i)
    fall |= a[i - 1] >= a[i] ? 1u : 0u;
  return fall == 0 && a.front() >= 0 && a.back() <= MaxPosition;
}

// How many leading entries of a[0..n) are at most v, or below v, found by
// halving when a is ascending. Any array gives a count from 0 to n. The
// halves are chosen by arithmetic rather than a branch: which half holds the
// end of the run is what no predictor can guess.
std::size_t CountAtMost(const std::int32_t* a, std::size_t n, std::int32_t v) {
  if (n == 0) return 0;
  const std::int32_t* base = a;
  while (n > 1) {
    const std::size_t half = n / 2;
    base += static_cast<std::size_t>(base[half] <= v) * half;
    n -= half;
  }
  return static_cast<std::size_t>(base - a) + static_cast<std::size_t>(*base <= v);
}

std::size_t CountBelow(const std::int32_t* a, std::size_t n, std::int32_t v) {
  if (n == 0) return 0;
  const std::int32_t* base = a;
  while (n > 1) {
    const std::size_t half = n / 2;
    base += static_cast<std::size_t>(base[half] < v) * half;
    n -= half;
  }
  return static_cast<std::size_t>(base - a) + static_cast<std::size_t>(*base < v);
}

// The runs at the two ends of a merged list that came from one input alone:
// list[0..head) was taken before any entry of the other input, and
// list[tail..) after the other input was used up.
struct MergeRuns {
  std::size_t head;
  std::size_t tail;
};

// Merges a[0..m) and b[0..n), both non-empty, into out[0..m + n), equal
// entries a's first, and uses up both: every entry of each holds the
// sentinel, one above the largest last entry, when it returns. `out` shares
// no storage with a or b.
DEVEDIZU_WIDE_VECTORS
MergeRuns Merge(std::int32_t* a, std::size_t m, std::int32_t* b, std::size_t n, std::int32_t* out,
                Inputs inputs) {
  // The sentinel is above every entry, so a used-up input never wins a
  // comparison: the one-by-one steps take the rest of the other input.
  const std::int32_t sentinel = OneAbove(std::max(a[m - 1], b[n - 1]));
  // The run of one input that goes in before the other's first entry: a's
  // entries up to b[0] (a's go first when equal), or b's below a[0].
  std::size_t i = a[0] <= b[0] ? CountAtMost(a, m, b[0]) : 0;
  std::size_t j = i == 0 ? CountBelow(b, n, a[0]) : 0;
  CopyEntries(a, i, out);
  CopyEntries(b, j, out);
  std::size_t k = i + j;
  const std::size_t head = k;
  // Invariant: out[0..k) holds the k smallest entries; a[i] and b[j] are the
  // smallest of each input not yet taken.
  //
  // Each step depends on the one before it, which decides the index that
  // moves; the entries that the next steps may need are read ahead, two per
  // input, so that a step waits on a comparison rather than on a read.
  //
  // Ascending inputs are used up at known steps: a's last entry goes in
  // after every entry of b below it, and b's after every entry of a up to it.
  // Until the first of the two, neither input runs out, and the reads ahead
  // stay within the slack. Other inputs go in stretches of as many steps as
  // both have entries left beyond the two read ahead, which no sequence of
  // steps can overrun.
  const auto alternate = [&](std::size_t steps) {
    if (steps == 0) return;
    // The indexes live in registers as pointers for the stretch and are
    // written back at its end; a loop with one exit test keeps to one branch
    // a step.
    const std::int32_t* pa = a + i;
    const std::int32_t* pb = b + j;
    std::int32_t* po = out + k;
    std::int32_t* const end = po + steps;
    std::int32_t x = pa[0], x1 = pa[1];
    std::int32_t y = pb[0], y1 = pb[1];
    do {
      const std::int32_t x2 = pa[2];
      const std::int32_t y2 = pb[2];
      const bool takeB = y < x;
      // Both candidates are stored, b's first and a's at the index moved on
      // by the choice: the one taken ends at out[k], and the other goes one
      // further on, where the next step writes. No conditional move picks it.
      const std::size_t moveB = takeB ? 1 : 0;
      po[0] = y;
      po[moveB] = x;
      ++po;
      const std::int32_t nextX = takeB ? x : x1;
      const std::int32_t nextX1 = takeB ? x1 : x2;
      const std::int32_t nextY = takeB ? y1 : y;
      const std::int32_t nextY1 = takeB ? y2 : y1;
      x = nextX;
      x1 = nextX1;
      y = nextY;
      y1 = nextY1;
      pa += moveB ^ 1;
      pb += moveB;
    } while (po != end);
    i = static_cast<std::size_t>(pa - a);
    j = static_cast<std::size_t>(pb - b);
    k = static_cast<std::size_t>(po - out);
  };
  if (inputs == Inputs::Canonical) {
    // Counted from the ends, where the entries that count against them are
    // few: the two inputs of a subtraction's addition end close together.
    std::size_t bBelowLast = n;
    while (bBelowLast > 0 && b[bBelowLast - 1] >= a[m - 1])
      --bBelowLast;
    std::size_t aUpToLast = a[0] > b[n - 1] ? 0 : m;
    while (aUpToLast > 0 && a[aUpToLast - 1] > b[n - 1])
      --aUpToLast;
    alternate(std::min(m + bBelowLast, n + aUpToLast) - k);
  } else if (i + 2 < m && j + 2 < n) {
    for (std::size_t steps; (steps = std::min(m - 2 - i, n - 2 - j)) > 0;)
      alternate(steps);
  }
  while (i < m && j < n) {
    const std::int32_t x = a[i];
    const std::int32_t y = b[j];
    const std::size_t takeB = y < x ? 1 : 0;
    out[k++] = std::min(x, y);
    i += takeB ^ 1;
    j += takeB;
  }
  const std::size_t tail = k;
  CopyEntries(a + i, m - i, out + k);
  CopyEntries(b + j, n - j, out + k);
  if (inputs == Inputs::Canonical) {
    FillBlocks(a, m, sentinel);
    FillBlocks(b, n, sentinel);
  } else {
    std::fill(a, a + m, sentinel);
    std::fill(b, b + n, sentinel);
  }
  return {head, tail};
}

// The carry pass of an addition over the merged list[0..n), n > 0, in its own
// storage: gives the length of the sum, which then fills list[0..length).
// The sum never has more entries than the part of the list read, so the pass
// never writes ahead of the entry it reads.
//
// The last entry of the sum, its top, is kept out of the list while entries
// can still change it, and an entry e meets it without a branch: above it, e
// is appended; equal to it, the two make a carry into the position above;
// below it (only just after a carry) e goes in under it. Either way the
// smaller of the two is stored where the top stood, and the larger, plus 1
// for a carry, is the new top; the sum grows unless there was a carry. A
// carry's entry is stored too, but where the next one goes.
//
// The top is held in 64 bits: a carry out of the highest int32, possible only
// for positions above MaxPosition, then goes one above it instead of wrapping
// round, and is held to the highest int32 when it is stored.
//
// In the merge of two canonical operands the top is at most one above the
// entry that meets it (the essay above), so the new top is the entry itself,
// or one above it when it is not above the top: for an entry just below the
// top that is the top again. One comparison then decides the new top.
std::size_t FoldCarries(std::int32_t* list, std::size_t n, MergeRuns runs, Inputs inputs) {
  // The head run is already the start of the sum.
  std::size_t r = std::max<std::size_t>(runs.head, 1);
  std::size_t k = r;
  std::int64_t top = list[r - 1];
  const auto fold = [&](std::int64_t e) {
    const std::size_t carry = top == e ? 1 : 0;
    const std::int64_t larger = std::max(top, e);
    list[r - 1] = static_cast<std::int32_t>(std::min(top, e));
    top = larger + static_cast<std::int64_t>(carry);
    r += 1 - carry;
  };
  if (inputs == Inputs::Canonical && k < runs.tail) {
    // Positions compared as unsigned 32-bit values, all from 0 to
    // MaxPosition + 1 here: "top at least e" is then the borrow of e - top,
    // and the new top e + 1 - borrow one subtraction with borrow.
    auto t = static_cast<std::uint32_t>(top);
    for (; k < runs.tail; ++k) {
      const auto e = static_cast<std::uint32_t>(list[k]);
      list[r - 1] = static_cast<std::int32_t>(std::min(t, e));
      r += e != t ? 1 : 0;
      t = e + (t >= e ? 1u : 0u);
    }
    top = t;
  }
  for (; k < runs.tail; ++k)
    fold(list[k]);
  // A carry may run on into the tail run; once an entry comes above the top,
  // the rest of the run follows unchanged.
  for (; k < n && list[k] <= top; ++k)
    fold(list[k]);
  list[r - 1] = static_cast<std::int32_t>(std::min<std::int64_t>(top, INT32_MAX));
  CopyEntries(list + k, n - k, list + r);
  return r + (n - k);
}

// out[0..) = a[0..m) + b[0..n), using up a and b: merges them into out and
// folds the carries there. Gives the length of the sum; out has room for
// m + n entries and shares no storage with a or b.
std::size_t AddUsingUp(std::int32_t* a, std::size_t m, std::int32_t* b, std::size_t n,
                       std::int32_t* out, Inputs inputs) {
  // With an input empty the merge copies the other and leaves both alone;
  // an operand in canonical form comes through the carry pass unchanged.
  if (m == 0 || n == 0) {
    CopyEntries(m == 0 ? b : a, m + n, out);
    return m + n;
  }
  const MergeRuns runs = Merge(a, m, b, n, out, inputs);
  return FoldCarries(out, m + n, runs, inputs);
}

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

// |a - b| into out, using up a and b, which share no storage with out and
// have the slack after their ends: the smaller of the two becomes the copy
// that carries the end marker. Gives the length of the difference; out grows
// as needed.
std::size_t SubtractUsingUp(std::span<std::int32_t> a, std::span<std::int32_t> b, integers& out,
                            Inputs inputs) {
  if (compare::Equal(a, b)) return 0;
  if (b.empty() || a.empty()) {
    const std::span<std::int32_t> other = b.empty() ? a : b;
    CopyEntries(other.data(), other.size(), Room(out, other.size() + Slack));
    return other.size();
  }

  workspace::kept& w = workspace::storage;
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
  std::int32_t* const complement = Room(w.complement, span + 8);
  const std::size_t c = Complement(smaller, source.size() + 1, lo, top, complement, inputs);

  // C + 2^lo = 2^(top + 1) - smaller, then larger + that.
  // The complement is ascending, and the slack of each working array is
  // there for the merges that read ahead.
  std::int32_t low[1 + Slack] = {smaller[0]};
  std::int32_t* const plusLow = Room(w.plusLow, c + 1 + Slack);
  const std::size_t c2 = AddUsingUp(complement, c, low, 1, plusLow, inputs);
  std::int32_t* const sum = Room(out, larger.size() + c2 + Slack);
  const std::size_t length = AddUsingUp(larger.data(), larger.size(), plusLow, c2, sum, inputs);
  // The sum is 2^(top + 1) + (larger - smaller); its last entry is top + 1.
  return length - 1;
}

// A copy of `from` in `to`, with the slack after it.
std::span<std::int32_t> CopyInto(const integers& from, integers& to) {
  std::int32_t* const entries = Room(to, from.size() + Slack);
  CopyEntries(from.data(), from.size(), entries);
  return {entries, from.size()};
}

// How the arithmetic may treat copies of a and b.
Inputs Kind(const integers& a, const integers& b) {
  return IsCanonical(a) && IsCanonical(b) ? Inputs::Canonical : Inputs::Any;
}

// Writes divisor * 2^shift into shifted, which is as long as divisor. The
// entries are added in 32 bits when every sum fits, which the smallest and
// largest entry decide, and held to the 32-bit range otherwise. Both arrays
// have the slack: the 32-bit loop runs on whole blocks of 8, into it.
void ShiftBits(std::span<const std::int32_t> divisor, std::int32_t smallest, std::int32_t largest,
               std::int64_t shift, std::int32_t* shifted) {
  if (smallest + shift >= INT32_MIN && largest + shift <= INT32_MAX) {
    const auto by = static_cast<std::uint32_t>(shift);
    const std::int32_t* const from = divisor.data();
    for (std::size_t i = 0; i < divisor.size(); i += 8)
      for (std::size_t j = 0; j < 8; ++j)
        shifted[i + j] = static_cast<std::int32_t>(static_cast<std::uint32_t>(from[i + j]) + by);
  } else {
    std::transform(divisor.begin(), divisor.end(), shifted,
                   [shift](std::int32_t e) { return Saturated(e + shift); });
  }
}

}  // namespace

integers MergeBits(integers& a, integers& b) {
  const std::size_t m = a.size();
  const std::size_t n = b.size();
  if (m == 0) return CopyBits(b);
  if (n == 0) return CopyBits(a);
  integers result(m + n);
  // The caller's arrays have no slack to read ahead into.
  Merge(a.data(), m, b.data(), n, result.data(), Inputs::Any);
  return result;
}

integers AddBits(const integers& a, const integers& b) {
  const workspace::GiveBackOnExit giveBack;
  workspace::kept& w = workspace::storage;
  // The copies that the merge uses up.
  const std::span<std::int32_t> copyA = CopyInto(a, w.a);
  const std::span<std::int32_t> copyB = CopyInto(b, w.b);
  std::int32_t* const sum = Room(w.result, a.size() + b.size());
  const std::size_t length =
      AddUsingUp(copyA.data(), copyA.size(), copyB.data(), copyB.size(), sum, Kind(a, b));
  return integers(sum, sum + length);
}

integers SubtractBits(const integers& a, const integers& b) {
  const workspace::GiveBackOnExit giveBack;
  workspace::kept& w = workspace::storage;
  // The copies of the operands, which the subtraction uses up.
  const std::size_t length =
      SubtractUsingUp(CopyInto(a, w.a), CopyInto(b, w.b), w.result, Kind(a, b));
  return integers(w.result.data(), w.result.data() + length);
}

void ReverseBits(integers& a) {
  std::reverse(a.begin(), a.end());
}

void DivideBits(const integers& a, const integers& b, integers& quotient, integers& remainder) {
  // The outputs are written only after everything is taken from the operands,
  // so either may be an operand's variable.
  // An output that becomes zero gives up its storage too, rather than keep
  // room for what it held before.
  if (b.empty()) {
    quotient = integers();
    remainder = integers();
    return;
  }
  if (LessBits(a, b)) {
    integers rest = CopyBits(a);
    quotient = integers();
    remainder = std::move(rest);
    return;
  }
  if (EqualBits(a, b)) {
    quotient = integers{0};
    remainder = integers();
    return;
  }

  const workspace::GiveBackOnExit giveBack;
  workspace::kept& w = workspace::storage;
  // Canonical operands keep every working array canonical.
  const Inputs inputs = Kind(a, b);
  std::span<std::int32_t> rest = CopyInto(a, w.rest);
  const std::span<const std::int32_t> divisor = CopyInto(b, w.divisor);
  std::int32_t* const shifted = Room(w.shifted, divisor.size() + Slack);
  const auto [smallest, largest] = std::minmax_element(divisor.begin(), divisor.end());
  // The quotient has at most top(a) - top(b) + 1 bits. The same figure bounds
  // the loop, which on canonical operands ends by itself before reaching it;
  // with broken ones the bound is what makes it end.
  // The shifts are gathered in kept storage, which grows as they come: the
  // bound can be far above their number (2^n / 1 has one).
  const std::int64_t most = std::max<std::int64_t>(0, std::int64_t{a.back()} - b.back() + 1);
  std::vector<std::int32_t>& shifts = w.shifts;
  shifts.clear();
  // Invariant: rest = a - divisor * (the sum of 2^s over the shifts s).
  while (static_cast<std::int64_t>(shifts.size()) < most && !compare::Less(rest, divisor)) {
    std::int64_t shift = std::int64_t{rest.back()} - divisor.back();
    ShiftBits(divisor, *smallest, *largest, shift, shifted);
    const std::span<std::int32_t> lined(shifted, divisor.size());
    if (compare::Less(rest, lined)) {
      --shift;
      ShiftBits(divisor, *smallest, *largest, shift, shifted);
    }
    // The remainder and the shifted divisor are the division's own, and the
    // subtraction may use them up; the new remainder goes to the other buffer.
    const std::size_t length = SubtractUsingUp(rest, lined, w.next, inputs);
    std::swap(w.rest, w.next);
    rest = {w.rest.data(), length};
    shifts.push_back(Saturated(shift));
  }

  // The shifts came out highest first. Both outputs are made before either is
  // written, so that a failed allocation leaves them as they were.
  integers newQuotient(shifts.rbegin(), shifts.rend());
  integers newRemainder(rest.begin(), rest.end());
  quotient = std::move(newQuotient);
  remainder = std::move(newRemainder);
}

}  // namespace Devedizu
