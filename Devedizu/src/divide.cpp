// The long division, DivideBits, and ReverseBits.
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
// The steps, as labelled in DivideBits:
//   D1. Nothing to divide: a zero divisor, a smaller or an equal dividend.
//   D2. Copy the operands into working storage, and bound the quotient's bits.
//   D3. Make the divisor's complement once (canonical operands).
//   D4. Line the divisor up under the remainder's top bit.
//   D5. If it is above the remainder, move it one position down.
//   D6. Subtract it, and note its shift as a bit of the quotient.
//   D7. Repeat from D4 while the remainder is at least the divisor.
//   D8. Reverse the shifts into the quotient, and hand both outputs back.
//
// The working arrays live in the thread's kept storage (workspace.hpp), with
// the slack after each (positions.hpp). A division subtracts from its own
// working remainder and its own shifted divisor, which the subtraction may
// then use up in place of copies: the remainder becomes the larger operand
// that the second addition merges, the shifted divisor the smaller one that
// carries the end marker in its slack, and the new remainder is written to a
// second buffer that trades places with the first. The public subtraction
// uses its operand copies in the same way. So once the storage has grown, a
// division allocates only the quotient and the remainder that it hands back.

#include <algorithm>
#include <vector>

#include "Devedizu/arithmetic.hpp"
#include "compare.hpp"
#include "positions.hpp"
#include "subtract.hpp"
#include "workspace.hpp"

namespace Devedizu {
namespace positions {
namespace {

// Writes divisor * 2^shift into shifted, which is as long as divisor. The
// entries are added in 32 bits when every sum fits, which the smallest and
// largest entry decide, and held to the 32-bit range otherwise. Both arrays
// have the slack: the 32-bit loop runs on whole blocks, into it.
void LineUp(std::span<const std::int32_t> divisor, std::int32_t smallest, std::int32_t largest,
            std::int64_t shift, std::int32_t* shifted) {
  if (smallest + shift >= INT32_MIN && largest + shift <= INT32_MAX) {
    ShiftBlocks(divisor.data(), divisor.size(), static_cast<std::uint32_t>(shift), shifted);
  } else {
    std::transform(divisor.begin(), divisor.end(), shifted,
                   [shift](std::int32_t e) { return Saturated(e + shift); });
  }
}

}  // namespace
}  // namespace positions

// ---- The public routines -----------------------------------------------------

void DivideBits(const integers& a, const integers& b, integers& quotient, integers& remainder) {
  using positions::Slack;
  // The outputs are written only after everything is taken from the operands,
  // so either may be an operand's variable.
  // An output that becomes zero gives up its storage too, rather than keep
  // room for what it held before.
  // D1. Nothing to divide.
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

  // D2. The working copies, and the bound on the quotient's bits.
  workspace::frame frame;
  using workspace::entries;
  std::vector<std::int32_t>& ownRemainder = Buffer(frame, entries::remainder);
  std::vector<std::int32_t>& nextRemainder = Buffer(frame, entries::nextRemainder);
  std::vector<std::int32_t>& complement = Buffer(frame, entries::complement);
  std::vector<std::int32_t>& plusLow = Buffer(frame, entries::plusLow);
  // Canonical operands keep every working array canonical.
  const positions::assumptions inputs = positions::InputsOf(a, b);
  std::span<std::int32_t> rest = positions::CopyInto(a, ownRemainder);
  std::vector<std::int32_t>& ownDivisor = Buffer(frame, entries::divisor);
  const std::span<const std::int32_t> divisor = positions::CopyInto(b, ownDivisor);
  std::int32_t* const shifted = Take(frame, entries::shiftedDivisor, divisor.size() + Slack);
  const auto [smallest, largest] = std::minmax_element(divisor.begin(), divisor.end());
  // The quotient has at most top(a) - top(b) + 1 bits (above). The same
  // figure bounds the loop, which on canonical operands ends by itself before
  // reaching it; with broken ones the bound is what makes it end.
  // The shifts are gathered in kept storage, which grows as they come: the
  // bound can be far above their number (2^n / 1 has one).
  const std::int64_t maxShifts = std::max<std::int64_t>(0, std::int64_t{a.back()} - b.back() + 1);
  std::vector<std::int32_t>& shifts = Buffer(frame, entries::shifts);
  shifts.clear();
  // Invariant: rest = a - divisor * (the sum of 2^s over the shifts s).
  if (inputs.canonical) {
    // The remainder is worked on in place, in storage with room for what
    // SubtractLinedUp may write: the entries below a lined-up divisor are
    // the dividend's own, and the rest spans no more than the divisor.
    const auto span = static_cast<std::size_t>(divisor.back() - divisor.front()) + 2;
    std::int32_t* const own = workspace::Take(nextRemainder, a.size() + 2 * span + 2 * Slack);
    positions::CopyEntries(a.data(), a.size(), own);
    std::swap(ownRemainder, nextRemainder);
    std::size_t length = a.size();
    // The remainder's entries below the lowest position a subtraction has
    // reached, which no subtraction has changed.
    std::size_t below = length;
    // D3. The divisor's complement over its own span, made once: each
    // lined-up divisor's is this one shifted.
    std::int32_t* const marked = ownDivisor.data();
    marked[divisor.size()] = positions::EndMarker;
    std::int32_t* const spare = Take(frame, entries::divisorComplement, span + 2 * Slack);
    const std::span<const std::int32_t> divisorComplement(
        spare, positions::ComplementInto(marked, divisor.size() + 1, divisor.front(),
                                         divisor.back(), spare));
    // D7. While the remainder is at least the divisor.
    while (static_cast<std::int64_t>(shifts.size()) < maxShifts &&
           !compare::Less({ownRemainder.data(), length}, divisor)) {
      std::int32_t* const r = ownRemainder.data();
      // D4. Lined up under the remainder's top bit.
      std::int32_t shift = r[length - 1] - divisor.back();
      positions::LineUp(divisor, *smallest, *largest, shift, shifted);
      const std::span<std::int32_t> lined(shifted, divisor.size());
      // D5. One position down when it is above the remainder.
      if (compare::Less({r, length}, lined)) {
        --shift;
        positions::LineUp(divisor, *smallest, *largest, shift, shifted);
      }
      // D6. Subtracted, and the shift is a bit of the quotient.
      length = positions::SubtractLinedUp(r, length, below, lined, divisorComplement, shift,
                                          complement, plusLow, nextRemainder);
      shifts.push_back(shift);
    }
    rest = {ownRemainder.data(), length};
  }
  // D4 to D7 for operands that break the invariant, on the general path.
  while (static_cast<std::int64_t>(shifts.size()) < maxShifts && !compare::Less(rest, divisor)) {
    std::int64_t shift = std::int64_t{rest.back()} - divisor.back();
    positions::LineUp(divisor, *smallest, *largest, shift, shifted);
    const std::span<std::int32_t> lined(shifted, divisor.size());
    if (compare::Less(rest, lined)) {
      --shift;
      positions::LineUp(divisor, *smallest, *largest, shift, shifted);
    }
    // The remainder and the shifted divisor are the division's own, and the
    // subtraction may use them up; the new remainder goes to the other buffer.
    const std::size_t length =
        positions::SubtractUsingUp(rest, lined, nextRemainder, complement, plusLow, inputs);
    std::swap(ownRemainder, nextRemainder);
    rest = {ownRemainder.data(), length};
    shifts.push_back(positions::Saturated(shift));
  }

  // D8. The shifts came out highest first. Both outputs are made before
  // either is written, so that a failed allocation leaves them as they were.
  integers newQuotient(shifts.begin(), shifts.end());
  ReverseBits(newQuotient);
  integers newRemainder(rest.begin(), rest.end());
  quotient = std::move(newQuotient);
  remainder = std::move(newRemainder);
}

void ReverseBits(integers& a) {
  std::reverse(a.begin(), a.end());
}

}  // namespace Devedizu
