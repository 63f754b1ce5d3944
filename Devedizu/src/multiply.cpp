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
#include <array>
#include <span>
#include <stdexcept>

#include "add.hpp"
#include "arena.hpp"
#include "positions.hpp"

namespace Devedizu {
namespace positions {
namespace {

[[noreturn]] void ProductTooLarge() {
  throw std::overflow_error("MultiplyBits: the product needs a position above MaxPosition");
}

// A partial sum whose last entry is above MaxPosition makes the product too
// large; for canonical factors it is MaxPosition + 1, held in the int32.
void CheckTop(const std::int32_t* sum, std::size_t length) {
  if (length > 0 && sum[length - 1] > MaxPosition) ProductTooLarge();
}

// A partial sum on the stack: where it starts, its length, and how many
// copies it adds up.
struct partial {
  std::size_t at;
  std::size_t length;
  std::size_t copies;
};

}  // namespace
}  // namespace positions

// ---- The public routine ------------------------------------------------------

integers MultiplyBits(const integers& a, const integers& b) {
  if (a.empty() || b.empty()) return integers();
  // The largest entries, not the last ones, so that an array outside the
  // contract cannot shift a copy past the 32-bit range either.
  const positions::extent rangeA = positions::ExtentOf(a);
  const positions::extent rangeB = positions::ExtentOf(b);
  if (std::int64_t{rangeA.greatest} + rangeB.greatest > MaxPosition) positions::ProductTooLarge();

  using positions::Slack;
  arena::frame call;
  const bool canonical = positions::BothCanonical(a, b);
  const bool aIsShorter = a.size() <= b.size();
  const integers& shifts = aIsShorter ? a : b;
  const std::span<const std::int32_t> factor = aIsShorter ? b : a;
  const positions::extent range = aIsShorter ? rangeB : rangeA;
  const std::size_t n = factor.size();
  const std::size_t copies = shifts.size();
  const auto add = [canonical](std::int32_t* x, std::size_t m, std::int32_t* y, std::size_t k,
                               std::int32_t* out) {
    return canonical ? positions::AddInto(x, m, y, k, out) : positions::AddUsingUp(x, m, y, k, out);
  };

  // Neighbouring copies in pairs, from two buffers.
  std::int32_t* const x = positions::Working(call, n).data();
  std::int32_t* const y = positions::Working(call, n).data();
  // The stack of partial sums lies in `stack`, one sum after another, each
  // with the slack after it that an addition reads ahead into; `top` is
  // where the next sum goes. It is the frame's last block, so that it grows
  // in place where its chunk has the room. An addition of the two sums on
  // top writes above them and its sum moves down to where the lower one
  // began. At most one sum of each count of copies is on the stack, a power
  // of two each, and one lone copy at the end.
  std::size_t room = 4 * (n + Slack);
  std::int32_t* stack = arena::Take<std::int32_t>(call, room);
  std::size_t top = 0;
  std::array<positions::partial, 66> sums;
  std::size_t depth = 0;
  const auto roomFor = [&](std::size_t entries) {
    const std::size_t need = top + entries + Slack;
    if (need <= room) return;
    const std::size_t more = std::max(need, room + room / 2);
    stack = arena::Grow(call, stack, room, top, more);
    room = more;
  };
  const auto push = [&](std::size_t length, std::size_t count) {
    sums[depth++] = {top, length, count};
    top += length + Slack;
  };
  // Adds the two sums on top of the stack into one.
  const auto addTopTwo = [&] {
    const positions::partial first = sums[depth - 2], second = sums[depth - 1];
    roomFor(first.length + second.length);
    std::int32_t* const made = stack + top;
    const std::size_t length =
        add(stack + first.at, first.length, stack + second.at, second.length, made);
    positions::CheckTop(made, length);
    positions::CopyEntries(made, length, stack + first.at);
    depth -= 2;
    top = first.at;
    push(length, first.copies + second.copies);
  };

  // The factor is the caller's array, without the slack to run blocks into.
  for (std::size_t j = 0; j < copies; j += 2) {
    positions::AddToEach(factor.data(), n, shifts[j], range, x, false);
    if (j + 1 < copies) {
      positions::AddToEach(factor.data(), n, shifts[j + 1], range, y, false);
      roomFor(2 * n);
      const std::size_t length = add(x, n, y, n, stack + top);
      positions::CheckTop(stack + top, length);
      push(length, 2);
    } else {
      roomFor(n);
      positions::CopyEntries(x, n, stack + top);
      push(n, 1);
    }
    while (depth >= 2 && sums[depth - 1].copies == sums[depth - 2].copies)
      addTopTwo();
  }
  // What is left on the stack, the smaller sums on top.
  while (depth >= 2)
    addTopTwo();
  return integers(stack + sums[0].at, stack + sums[0].at + sums[0].length);
}

}  // namespace Devedizu
