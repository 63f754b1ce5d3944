// The addition: the merge, the carry pass, and AddBits and MergeBits on them.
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
// The two steps here, Merge and FoldCarries, are the reference. Canonical
// working arrays that nothing reads afterwards (AddInto) take one of the
// paths of paths.hpp instead, which fuse the two steps into one loop and
// give the same list.

#include "add.hpp"

#include <algorithm>

#include "Devedizu/arithmetic.hpp"
#include "clones.hpp"
#include "paths.hpp"
#include "positions.hpp"
#include "workspace.hpp"

namespace Devedizu {
namespace positions {

namespace {

// The runs at the two ends of a merged list that came from one input alone:
// list[0..head) was taken before any entry of the other input, and
// list[tail..) after the other input was used up.
struct runs {
  std::size_t head;
  std::size_t tail;
};

// ---- The merge ---------------------------------------------------------------

// How many entries of the non-empty a and b go in, as a block, before the
// other input's first entry: a's up to b[0] (a's go first when equal), or
// b's below a[0]; one of the two is 0.
inline std::pair<std::size_t, std::size_t> HeadRun(const std::int32_t* a, std::size_t m,
                                                   const std::int32_t* b, std::size_t n) {
  const std::size_t i = a[0] <= b[0] ? CountAtMost(a, m, b[0]) : 0;
  const std::size_t j = i == 0 ? CountBelow(b, n, a[0]) : 0;
  return {i, j};
}

// The number of merge steps before the canonical a[0..m) or b[0..n) runs
// out: a's last entry goes in after every entry of b below it, and b's after
// every entry of a up to it. Counted from the ends, where the entries that
// count against them are few: the two inputs of a subtraction's addition end
// close together.
inline std::size_t StepsBeforeEither(const std::int32_t* a, std::size_t m, const std::int32_t* b,
                                     std::size_t n) {
  std::size_t bBelowLast = n;
  while (bBelowLast > 0 && b[bBelowLast - 1] >= a[m - 1])
    --bBelowLast;
  std::size_t aUpToLast = a[0] > b[n - 1] ? 0 : m;
  while (aUpToLast > 0 && a[aUpToLast - 1] > b[n - 1])
    --aUpToLast;
  return std::min(m + bBelowLast, n + aUpToLast);
}

// `steps` merge steps from a[i..) and b[j..) into out[k..), moving i, j and
// k on; neither input may run out in them, and each has two entries
// readable after the last one the steps can take.
//
// Each step depends on the one before it, which decides the index that
// moves; the entries that the next steps may need are read ahead, two per
// input, so that a step waits on a comparison rather than on a read. The
// indexes live in registers as pointers for the stretch and are written back
// at its end; a loop with one exit test keeps to one branch a step.
inline void Alternate(const std::int32_t* a, const std::int32_t* b, std::int32_t* out,
                      std::size_t& i, std::size_t& j, std::size_t& k, std::size_t steps) {
  if (steps == 0) return;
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
}

// Merge steps from a[i..m) and b[j..n) into out[k..), one at a time without
// a branch (positions.hpp), until one input is used up.
inline void StepUntilEither(const std::int32_t* a, std::size_t m, const std::int32_t* b,
                            std::size_t n, std::int32_t* out, std::size_t& i, std::size_t& j,
                            std::size_t& k) {
  while (i < m && j < n) {
    const std::int32_t x = a[i];
    const std::int32_t y = b[j];
    const std::size_t takeB = y < x ? 1 : 0;
    out[k++] = std::min(x, y);
    i += takeB ^ 1;
    j += takeB;
  }
}

// Merges a[0..m) and b[0..n), both non-empty, into out[0..m + n), equal
// entries a's first, and uses up both: every entry of each holds the
// sentinel, one above the largest last entry, when it returns. `out` shares
// no storage with a or b.
//
// Runs that go through unchanged are copied as blocks: the head run
// (HeadRun), and at the end the rest of the input that is not used up; only
// the entries in between are compared one by one. Canonical inputs with the
// slack alternate for as many steps as StepsBeforeEither counts; others go in
// stretches of as many steps as both have entries left beyond the two read
// ahead, which no sequence of steps can overrun. Every entry of both inputs
// is then set to the sentinel, as the one-by-one marking would have left
// them; the sentinel is above every entry, so a used-up input never wins a
// comparison.
DEVEDIZU_WIDE_VECTORS
runs Merge(std::int32_t* a, std::size_t m, std::int32_t* b, std::size_t n, std::int32_t* out,
           assumptions inputs) {
  const std::int32_t sentinel = OneAbove(std::max(a[m - 1], b[n - 1]));
  auto [i, j] = HeadRun(a, m, b, n);
  CopyEntries(a, i, out);
  CopyEntries(b, j, out);
  std::size_t k = i + j;
  const std::size_t head = k;
  // Invariant: out[0..k) holds the k smallest entries; a[i] and b[j] are the
  // smallest of each input not yet taken.
  const bool counted = inputs.canonical && inputs.slack;
  if (counted) {
    Alternate(a, b, out, i, j, k, StepsBeforeEither(a, m, b, n) - k);
  } else if (i + 2 < m && j + 2 < n) {
    for (std::size_t steps; (steps = std::min(m - 2 - i, n - 2 - j)) > 0;)
      Alternate(a, b, out, i, j, k, steps);
  }
  StepUntilEither(a, m, b, n, out, i, j, k);
  const std::size_t tail = k;
  CopyEntries(a + i, m - i, out + k);
  CopyEntries(b + j, n - j, out + k);
  if (counted) {
    FillBlocks(a, m, sentinel);
    FillBlocks(b, n, sentinel);
  } else {
    std::fill(a, a + m, sentinel);
    std::fill(b, b + n, sentinel);
  }
  return {head, tail};
}

// ---- The carry pass ----------------------------------------------------------

// The carry pass of an addition over the merged list[0..n), n > 0, in its own
// storage: gives the length of the sum, which then fills list[0..length).
// The sum never has more entries than the part of the list read, so the pass
// never writes ahead of the entry it reads.
//
// The runs that came from one operand alone pass through unchanged, except
// where the tail run meets a carry. The top of the sum is held apart while
// entries can still change it, and each entry meets it in one of the three
// cases of the essay above, chosen without a branch (positions.hpp): the
// smaller of the two is stored where the top stood, the larger, plus 1 for a
// carry, is the new top. Held in 64 bits, a carry out of the highest int32
// (only above MaxPosition) does not wrap round. For canonical operands the
// top is at most one above the entry (the essay), and one comparison decides.
std::size_t FoldCarries(std::int32_t* list, std::size_t n, runs merged, assumptions inputs) {
  // The head run is already the start of the sum.
  std::size_t r = std::max<std::size_t>(merged.head, 1);
  std::size_t k = r;
  std::int64_t top = list[r - 1];
  const auto fold = [&](std::int64_t e) {
    const std::size_t carry = top == e ? 1 : 0;
    const std::int64_t larger = std::max(top, e);
    list[r - 1] = static_cast<std::int32_t>(std::min(top, e));
    top = larger + static_cast<std::int64_t>(carry);
    r += 1 - carry;
  };
  if (inputs.canonical && k < merged.tail) {
    // Positions compared as unsigned 32-bit values, all from 0 to
    // MaxPosition + 1 here: "top at least e" is then the borrow of e - top,
    // and the new top e + 1 - borrow one subtraction with borrow.
    auto t = static_cast<std::uint32_t>(top);
    for (; k < merged.tail; ++k) {
      const auto e = static_cast<std::uint32_t>(list[k]);
      list[r - 1] = static_cast<std::int32_t>(std::min(t, e));
      r += e != t ? 1 : 0;
      t = e + (t >= e ? 1u : 0u);
    }
    top = t;
  }
  for (; k < merged.tail; ++k)
    fold(list[k]);
  // A carry may run on into the tail run; once an entry comes above the top,
  // the rest of the run follows unchanged.
  for (; k < n && list[k] <= top; ++k)
    fold(list[k]);
  list[r - 1] = static_cast<std::int32_t>(std::min<std::int64_t>(top, INT32_MAX));
  CopyEntries(list + k, n - k, list + r);
  return r + (n - k);
}

}  // namespace

// ---- Merge and carry pass in one loop ----------------------------------------

}  // namespace positions

// The portable path of the merge fused with the carry pass: the two steps
// above, one entry at a time, in one loop whose merged entry goes straight
// into the carry pass instead of through the merged list. Its contract is in
// paths.hpp: it gives exactly what Merge and then FoldCarries give on
// canonical inputs, and leaves the inputs as they were.
//
// The merge's step is the one of Merge, with the entries read ahead; the
// carry pass's step is the one of FoldCarries's canonical loop. The two
// chains run side by side: the merge's choice does not wait on the carries.
// Canonical inputs run out at steps known in advance (StepsBeforeEither), so
// the loop over both has one exit test; what is left of one input then meets
// the carries one entry at a time until an entry comes above the top, and
// the rest of it follows as a block.
std::size_t paths::MergeAndCarryFrom(const std::int32_t* a, std::size_t m, const std::int32_t* b,
                                     std::size_t n, std::int32_t* out, std::size_t r,
                                     std::uint32_t t) {
  // The carry pass's step of FoldCarries's canonical loop: the top of the
  // sum is held apart, and out[r] is where it will go.
  const auto fold = [&](std::uint32_t e) {
    out[r] = static_cast<std::int32_t>(std::min(t, e));
    r += e != t ? 1 : 0;
    t = e + (t >= e ? 1u : 0u);
  };
  // The entries of a and of b taken so far.
  std::size_t i = 0;
  std::size_t j = 0;
  if (m > 0 && n > 0) {
    const std::size_t both = positions::StepsBeforeEither(a, m, b, n);
    // The merge's step of Merge, without a branch (positions.hpp): x and y
    // are the next entries of a and b, and the entry after each is read
    // before the choice, so that the next step's pair is ready one
    // conditional move after it. The entry taken is the smaller of the pair,
    // held in a register: it goes straight into the carry pass, and the
    // merged list is never stored. The entries here are positions, compared
    // as unsigned values like the carry pass's, so that each count moves on
    // by the carry of its own comparison (add or subtract with carry) and
    // the next step's reads wait on one instruction after the choice.
    auto x = static_cast<std::uint32_t>(a[0]);
    auto y = static_cast<std::uint32_t>(b[0]);
    for (std::size_t k = 0; k < both; ++k) {
      const auto x1 = static_cast<std::uint32_t>(a[i + 1]);
      const auto y1 = static_cast<std::uint32_t>(b[j + 1]);
      const bool takeB = y < x;
      const std::uint32_t e = takeB ? y : x;
      const std::uint32_t nextX = takeB ? x : x1;
      const std::uint32_t nextY = takeB ? y1 : y;
      // The counts last: their additions with carry overwrite the flags
      // that the conditional moves above share.
      j += y < x ? 1 : 0;
      i += x <= y ? 1 : 0;
      x = nextX;
      y = nextY;
      fold(e);
    }
  }
  // One input is used up; the rest of the other meets the carries until an
  // entry comes above the top, and then follows as a block.
  const bool aLeft = i != m;
  const std::int32_t* p = aLeft ? a + i : b + j;
  const std::int32_t* const end = aLeft ? a + m : b + n;
  for (; p != end && static_cast<std::uint32_t>(*p) <= t; ++p)
    fold(static_cast<std::uint32_t>(*p));
  out[r++] = static_cast<std::int32_t>(t);
  const auto rest = static_cast<std::size_t>(end - p);
  positions::CopyEntries(p, rest, out + r);
  return r + rest;
}

std::size_t paths::MergeAndCarryPortable(const std::int32_t* a, std::size_t m,
                                         const std::int32_t* b, std::size_t n, std::int32_t* out) {
  // The first entry taken is the first top.
  if (b[0] < a[0])
    return MergeAndCarryFrom(a, m, b + 1, n - 1, out, 0, static_cast<std::uint32_t>(b[0]));
  return MergeAndCarryFrom(a + 1, m - 1, b, n, out, 0, static_cast<std::uint32_t>(a[0]));
}

namespace positions {

// The addition; its contract is in add.hpp.
std::size_t AddUsingUp(std::int32_t* a, std::size_t m, std::int32_t* b, std::size_t n,
                       std::int32_t* out, assumptions inputs) {
  // With an input empty the merge copies the other and leaves both alone;
  // an operand in canonical form comes through the carry pass unchanged.
  if (m == 0 || n == 0) {
    CopyEntries(m == 0 ? b : a, m + n, out);
    return m + n;
  }
  const runs merged = Merge(a, m, b, n, out, inputs);
  return FoldCarries(out, m + n, merged, inputs);
}

// The addition that leaves its inputs alone; its contract is in add.hpp.
std::size_t AddInto(const std::int32_t* a, std::size_t m, const std::int32_t* b, std::size_t n,
                    std::int32_t* out) {
  if (m == 0 || n == 0) {
    CopyEntries(m == 0 ? b : a, m + n, out);
    return m + n;
  }
  // The head run goes through as a block, as in Merge; its last entry
  // starts the fused loop, which then finds the sum's top there.
  const auto [i, j] = HeadRun(a, m, b, n);
  if (i > 1) {
    CopyEntries(a, i - 1, out);
    return i - 1 + paths::MergeAndCarry(a + (i - 1), m - (i - 1), b, n, out + (i - 1));
  }
  if (j > 1) {
    CopyEntries(b, j - 1, out);
    return j - 1 + paths::MergeAndCarry(a, m, b + (j - 1), n - (j - 1), out + (j - 1));
  }
  return paths::MergeAndCarry(a, m, b, n, out);
}

}  // namespace positions

// ---- The public routines -----------------------------------------------------

integers MergeBits(integers& a, integers& b) {
  const std::size_t m = a.size();
  const std::size_t n = b.size();
  if (m == 0) return CopyBits(b);
  if (n == 0) return CopyBits(a);
  integers result(m + n);
  // The caller's arrays have no slack to read ahead into.
  positions::Merge(a.data(), m, b.data(), n, result.data(), {false, false});
  return result;
}

integers AddBits(const integers& a, const integers& b) {
  workspace::frame frame;
  using workspace::entries;
  // The copies, with the slack that the merge reads ahead into; the merge of
  // arrays that break the invariant uses them up.
  const std::span<std::int32_t> copyA = positions::CopyInto(a, Buffer(frame, entries::copyA));
  const std::span<std::int32_t> copyB = positions::CopyInto(b, Buffer(frame, entries::copyB));
  std::int32_t* const sum = Take(frame, entries::result, a.size() + b.size() + positions::Slack);
  const positions::assumptions inputs = positions::InputsOf(a, b);
  const std::size_t length =
      inputs.canonical
          ? positions::AddInto(copyA.data(), copyA.size(), copyB.data(), copyB.size(), sum)
          : positions::AddUsingUp(copyA.data(), copyA.size(), copyB.data(), copyB.size(), sum,
                                  inputs);
  return integers(sum, sum + length);
}

}  // namespace Devedizu
