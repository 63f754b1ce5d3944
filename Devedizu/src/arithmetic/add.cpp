// The addition: the plain merge and carry pass, and AddBits and MergeBits on them.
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
// The plain steps here, Merge and FoldCarries, take any arrays: they are the
// general path, for arrays that break the invariant and for MergeBits, which
// hands back the merged list itself. Canonical working arrays take one of
// the kernels instead (kernels/merge_carry.hpp), which fuse the two steps
// into one loop and give the same list. Both are held to the one-by-one
// steps in the tests.

#include "arithmetic/add.hpp"

#include <algorithm>

#include "Devedizu/arithmetic.hpp"
#include "Devedizu/compare.hpp"
#include "core/arena.hpp"
#include "core/positions.hpp"
#include "core/steps.hpp"
#include "kernels/choice.hpp"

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

// Merges a[0..m) and b[0..n), both non-empty and with the slack after their
// ends, into out[0..m + n), equal entries a's first, and uses up both: every
// entry of each holds the sentinel, one above the larger last entry, when it
// returns, as the one-by-one marking would have left them. The sentinel is
// above every entry of canonical inputs, so a used-up input never wins a
// comparison. `out` shares no storage with a or b.
//
// Runs that go through unchanged are copied as blocks: the head run
// (HeadRun), and at the end the rest of the input that is not used up; only
// the entries in between go one merge step at a time (core/steps.hpp), compared
// as signed positions so that any array merges in the order of its entries.
runs Merge(std::int32_t* a, std::size_t m, std::int32_t* b, std::size_t n, std::int32_t* out) {
  const std::int32_t sentinel = OneAbove(std::max(a[m - 1], b[n - 1]));
  auto [i, j] = HeadRun(a, m, b, n);
  CopyEntries(a, i, out);
  CopyEntries(b, j, out);
  std::size_t k = i + j;
  const std::size_t head = k;
  // Invariant: out[0..k) holds the k smallest entries; a[i] and b[j] are the
  // smallest of each input not yet taken.
  if (i < m && j < n) {
    auto h = steps::HeadPairsAt<std::int32_t>(a, i, b, j, 0);
    while (h.i < m && h.j < n)
      out[k++] = steps::TakeSmaller(h, a, b, 0);
    i = h.i;
    j = h.j;
  }
  const std::size_t tail = k;
  CopyEntries(a + i, m - i, out + k);
  CopyEntries(b + j, n - j, out + k);
  FillBlocks(a, m, sentinel);
  FillBlocks(b, n, sentinel);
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
// cases of the essay above, chosen without a branch (core/positions.hpp): the
// smaller of the two is stored where the top stood, the larger, plus 1 for a
// carry, is the new top. Held in 64 bits, a carry out of the highest int32
// (only above MaxPosition) does not wrap round, and an array that breaks the
// invariant, whose entries may lie anywhere below the top, still folds into
// a defined list.
std::size_t FoldCarries(std::int32_t* list, std::size_t n, runs merged) {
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

// ---- The addition on raw lists -----------------------------------------------

std::size_t AddUsingUp(working a, working b, working out) {
  const std::size_t m = a.size(), n = b.size();
  DEVEDIZU_REQUIRE(out.size() >= m + n);
  // With an input empty the merge copies the other and leaves both alone;
  // an operand in canonical form comes through the carry pass unchanged.
  if (m == 0 || n == 0) {
    CopyEntries(m == 0 ? b.data() : a.data(), m + n, out.data());
    return m + n;
  }
  const runs merged = Merge(a.data(), m, b.data(), n, out.data());
  return FoldCarries(out.data(), m + n, merged);
}

std::size_t AddInto(padded a, padded b, working out) {
  const std::size_t m = a.size(), n = b.size();
  DEVEDIZU_REQUIRE(out.size() >= m + n);
  if (m == 0 || n == 0) {
    CopyEntries(m == 0 ? b.data() : a.data(), m + n, out.data());
    return m + n;
  }
  // The head run goes through as a block, as in Merge; its last entry
  // starts the kernel, which then finds the sum's top there.
  const auto [i, j] = HeadRun(a.data(), m, b.data(), n);
  if (i > 1) {
    CopyEntries(a.data(), i - 1, out.data());
    return i - 1 + kernels::MergeAndCarry(a.from(i - 1), b, out.from(i - 1));
  }
  if (j > 1) {
    CopyEntries(b.data(), j - 1, out.data());
    return j - 1 + kernels::MergeAndCarry(a, b.from(j - 1), out.from(j - 1));
  }
  return kernels::MergeAndCarry(a, b, out);
}

std::size_t AddShiftedInto(padded a, kernels::shifted b, working out) {
  const std::size_t m = a.size(), n = b.list().size();
  DEVEDIZU_REQUIRE(out.size() >= m + n);
  if (n == 0) {
    CopyEntries(a.data(), m, out.data());
    return m;
  }
  if (m == 0) {
    kernels::WriteShifted(b.list().data(), n, b.by, out.data());
    return n;
  }
  return kernels::MergeAndCarryShifted(a, b, out);
}

}  // namespace positions

// ---- The public routines -----------------------------------------------------

namespace {

// a + b from copies of them in storage from `call`, with the slack that the
// merge reads ahead into (the general path uses them up), into the sum that
// `into` gives once the copies are made: room for m + n entries and the
// slack. Gives the length of the sum.
template <typename Into>
std::size_t Sum(arena::frame& call, const integers& a, const integers& b, Into into) {
  const positions::form operands = positions::FormOf(a, b);
  const positions::working x = positions::CopyInto(call, a);
  const positions::working y = positions::CopyInto(call, b);
  const positions::working sum = into();
  return operands == positions::form::canonical ? positions::AddInto(x, y, sum)
                                                : positions::AddUsingUp(x, y, sum);
}

}  // namespace

integers MergeBits(integers& a, integers& b) {
  const std::size_t m = a.size();
  const std::size_t n = b.size();
  if (m == 0) return CopyBits(b);
  if (n == 0) return CopyBits(a);
  // The merge reads ahead into the slack of working copies; the inputs are
  // used up only once the result is made, so that a failed allocation leaves
  // them as they were.
  arena::frame call;
  const std::span<std::int32_t> x = positions::CopyInto(call, a);
  const std::span<std::int32_t> y = positions::CopyInto(call, b);
  integers merged(m + n);
  positions::Merge(x.data(), m, y.data(), n, merged.data());
  std::fill(a.begin(), a.end(), x[0]);
  std::fill(b.begin(), b.end(), x[0]);
  return merged;
}

void MergeBits(integers& a, integers& b, integers& merged) {
  const std::size_t m = a.size();
  const std::size_t n = b.size();
  if (m == 0 || n == 0) {
    CopyBits(m == 0 ? b : a, merged);
    return;
  }
  arena::frame call;
  const std::span<std::int32_t> x = positions::CopyInto(call, a);
  const std::span<std::int32_t> y = positions::CopyInto(call, b);
  std::int32_t* const out = positions::Working(call, m + n).data();
  positions::Merge(x.data(), m, y.data(), n, out);
  // The merge is handed over before an input is used up, so that a failed
  // allocation leaves all three as they were.
  positions::HandTo({out, m + n}, merged);
  if (&a != &merged) std::fill(a.begin(), a.end(), x[0]);
  if (&b != &merged) std::fill(b.begin(), b.end(), x[0]);
}

integers AddBits(const integers& a, const integers& b) {
  arena::frame call;
  positions::working sum;
  const std::size_t length =
      Sum(call, a, b, [&] { return sum = positions::Working(call, a.size() + b.size()); });
  return positions::Handed(sum.first(length));
}

// Straight into `sum` when it has the room for the merge, which the copies
// leave free to be written, whether it is an operand or not; otherwise in the
// thread's kept storage, and copied.
void AddBits(const integers& a, const integers& b, integers& sum) {
  const std::size_t entries = a.size() + b.size();
  const std::size_t room = entries + positions::Slack;
  arena::frame call;
  if (sum.capacity() >= room) {
    sum.resize(Sum(call, a, b, [&] {
      sum.resize(room);
      return positions::working(sum.data(), entries);
    }));
    return;
  }
  positions::working out;
  const std::size_t length =
      Sum(call, a, b, [&] { return out = positions::Working(call, entries); });
  positions::HandTo(out.first(length), sum, room);
}

}  // namespace Devedizu
