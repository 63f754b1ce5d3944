// The product: shifted copies added in a balanced tree.
//
// Multiplication: shifts and additions
// ------------------------------------
// a * b is the sum of b * 2^p over the positions p of a, and b * 2^p is b with
// p added to every position. The copies are added two at a time, each
// addition a merge and one carry pass (add.cpp), whose one-pass argument
// needs two canonical inputs: every partial sum is a canonical number, so
// the argument holds at every step and the product comes out canonical.
//
// Added one by one into a running sum, the running sum would be gone over
// once per copy. Added in a balanced tree instead (neighbouring copies in
// pairs, then neighbouring pairs, and so on), every level goes over each
// entry once, and there are about log2 of the number of copies levels. The
// copies are of the longer operand, shifted by each position of the shorter,
// so that there are as few of them as can be.
//
// The tree is walked depth first, as a binary counter counts: each new pair
// of copies goes on a stack of partial sums, and while the two on top stand
// for as many copies each, they become one. So the stack holds at most one
// sum of each size, and what is kept at a time is about twice the product,
// not every copy at once: for dense operands, whose sums fold into far fewer
// entries than their copies have, that is the difference between fitting in
// the cache and not.
//
// Overflow: with ta and tb the two highest positions, the product is at
// least 2^(ta + tb) and below 2^(ta + tb + 2). A sum ta + tb above
// MaxPosition is too large at once. Otherwise every shifted copy fits, and
// every partial sum is at most the product, so the one position that can
// still go over, MaxPosition + 1, shows as the last entry of a partial sum;
// each addition's sum is looked at before it goes on.

#include "Devedizu/multiply.hpp"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <vector>

#include "add.hpp"
#include "positions.hpp"
#include "workspace.hpp"

namespace Devedizu {
namespace positions {
namespace {

// Writes from[i] + by into to[i] for every entry. The sums are formed in 64
// bits and held to the 32-bit range, which only an array outside the
// contract, with negative entries, can need.
void WriteShifted(std::span<const std::int32_t> from, std::int64_t by, std::int32_t* to) {
  for (std::size_t i = 0; i < from.size(); ++i)
    to[i] = Saturated(std::int64_t{from[i]} + by);
}

[[noreturn]] void ProductTooLarge() {
  throw std::overflow_error("MultiplyBits: the product needs a position above MaxPosition");
}

// A partial sum whose last entry is above MaxPosition makes the product too
// large; for canonical factors it is MaxPosition + 1, held in the int32.
void CheckTop(const std::int32_t* sum, std::size_t length) {
  if (length > 0 && sum[length - 1] > MaxPosition) ProductTooLarge();
}

}  // namespace
}  // namespace positions

// ---- The public routine ------------------------------------------------------

integers MultiplyBits(const integers& a, const integers& b) {
  if (a.empty() || b.empty()) return integers();
  // The largest entries, not the last ones, so that an array outside the
  // contract cannot shift a copy past the 32-bit range either.
  const std::int64_t highest =
      std::int64_t{*std::max_element(a.begin(), a.end())} + *std::max_element(b.begin(), b.end());
  if (highest > MaxPosition) positions::ProductTooLarge();

  using positions::Slack;
  using workspace::entries;
  workspace::frame frame;
  const positions::assumptions inputs = positions::InputsOf(a, b);
  const bool aIsShorter = a.size() <= b.size();
  const integers& shifts = aIsShorter ? a : b;
  const std::span<const std::int32_t> factor = aIsShorter ? b : a;
  const std::size_t n = factor.size();
  const std::size_t copies = shifts.size();

  // The stack of partial sums lies in `stack`, one sum after another, each
  // with the slack after it that an addition reads ahead into and fills; for
  // each, `runs` holds where it starts, its length and how many copies it
  // adds up, three entries a sum. An addition writes to `made`, and its sum
  // goes back onto the stack where the lower of its two inputs began.
  std::vector<std::int32_t>& stack = Buffer(frame, entries::sums);
  std::vector<std::size_t>& runs = Buffer(frame, workspace::indexes::sumRuns);
  runs.clear();
  std::size_t top = 0;  // where the next sum on the stack goes
  // The sum in `made` onto the stack at `at`, growing the stack as needed
  // with what it holds kept: its storage is what the stack is.
  const auto place = [&](const std::int32_t* made, std::size_t length, std::size_t at,
                         std::size_t count) {
    const std::size_t need = at + length + Slack;
    if (stack.size() < need) stack.resize(std::max(need, stack.size() + stack.size() / 2));
    positions::CopyEntries(made, length, stack.data() + at);
    runs.insert(runs.end(), {at, length, count});
    top = at + length + Slack;
  };
  // Adds the two sums on top of the stack into one.
  const auto addTopTwo = [&] {
    const std::size_t k = runs.size() - 6;
    const std::size_t firstAt = runs[k], firstLength = runs[k + 1];
    const std::size_t secondAt = runs[k + 3], secondLength = runs[k + 4];
    const std::size_t count = runs[k + 2] + runs[k + 5];
    std::int32_t* const made = Take(frame, entries::nextSums, firstLength + secondLength + Slack);
    const std::size_t length = positions::AddUsingUp(
        stack.data() + firstAt, firstLength, stack.data() + secondAt, secondLength, made, inputs);
    positions::CheckTop(made, length);
    runs.resize(k);
    place(made, length, firstAt, count);
  };

  // Neighbouring copies in pairs, from two buffers that each addition uses
  // up; a last copy without a partner stands alone.
  std::int32_t* const x = Take(frame, entries::shiftedFactor, n + Slack);
  std::int32_t* const y = Take(frame, entries::shiftedPartner, n + Slack);
  for (std::size_t j = 0; j < copies; j += 2) {
    positions::WriteShifted(factor, shifts[j], x);
    if (j + 1 < copies) {
      positions::WriteShifted(factor, shifts[j + 1], y);
      std::int32_t* const made = Take(frame, entries::nextSums, 2 * n + Slack);
      const std::size_t length = positions::AddUsingUp(x, n, y, n, made, inputs);
      positions::CheckTop(made, length);
      place(made, length, top, 2);
    } else {
      place(x, n, top, 1);
    }
    while (runs.size() >= 6 && runs[runs.size() - 1] == runs[runs.size() - 4])
      addTopTwo();
  }
  // What is left on the stack, the smaller sums on top.
  while (runs.size() >= 6)
    addTopTwo();
  return integers(stack.data() + runs[0], stack.data() + runs[0] + runs[1]);
}

}  // namespace Devedizu
