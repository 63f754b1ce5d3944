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
// The working arrays come from the thread's arena (arena.hpp), with the slack
// after each (positions.hpp). On canonical operands the division works on its
// remainder in place (subtract.hpp's SubtractLinedUp), each subtraction's
// scratch in a frame of its own that the next one takes again; the shifts of
// the quotient are gathered in the division's frame, which grows them as
// they come. So once the storage has grown, a division allocates only the
// quotient and the remainder that it hands back. Operands that break the
// invariant take the same loop with the general subtraction, whose
// remainder is kept in an array of its own.

#include <algorithm>
#include <span>

#include "Devedizu/arithmetic.hpp"
#include "Devedizu/compare.hpp"
#include "arena.hpp"
#include "compare.hpp"
#include "positions.hpp"
#include "subtract.hpp"

namespace Devedizu {
namespace positions {
namespace {

// D6 on the general path: general becomes |general - lined|, the lined-up
// divisor being the division's own, rewritten at every step.
void SubtractGeneral(arena::frame& f, integers& general, std::span<std::int32_t> lined) {
  arena::frame step(f);
  const std::span<const std::int32_t> difference =
      SubtractUsingUp(step, CopyInto(step, general), lined, false);
  general.assign(difference.begin(), difference.end());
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
  arena::frame call;
  // Canonical operands keep every working array canonical.
  const bool canonical = positions::BothCanonical(a, b);
  const std::span<std::int32_t> divisor = positions::CopyInto(call, b);
  const positions::extent divisorRange = positions::ExtentOf(b);
  const std::span<std::int32_t> lined = positions::Working(call, b.size());
  positions::remainder rest;
  integers general;
  std::span<const std::int32_t> divisorComplement;
  if (canonical) {
    // The remainder is worked on in place, in storage with room for what
    // SubtractLinedUp may write: the entries below a lined-up divisor are
    // the dividend's own, and the rest spans no more than the divisor.
    const auto span = static_cast<std::size_t>(divisor.back() - divisor.front()) + 2;
    rest = {positions::Working(call, a.size() + 2 * span + Slack).data(), a.size(), a.size()};
    positions::CopyEntries(a.data(), a.size(), rest.entries);
    // D3. The divisor's complement over its own span, made once: each
    // lined-up divisor's is this one shifted.
    divisor.data()[divisor.size()] = positions::EndMarker;
    std::int32_t* const complement = arena::Take<std::int32_t>(call, span + 2 * Slack);
    divisorComplement = {
        complement, positions::ComplementInto(divisor.data(), divisor.size() + 1, divisor.front(),
                                              divisor.back(), complement)};
  } else {
    general = a;
    rest = {general.data(), general.size(), 0};
  }
  // The quotient has at most top(a) - top(b) + 1 bits (above). The same
  // figure bounds the loop, which on canonical operands ends by itself before
  // reaching it; with broken ones the bound is what makes it end. The shifts
  // are gathered in room that grows as they come: the bound can be far above
  // their number (2^n / 1 has one).
  const auto maxShifts =
      static_cast<std::size_t>(std::max<std::int64_t>(0, std::int64_t{a.back()} - b.back() + 1));
  std::size_t room = std::min<std::size_t>(maxShifts, 256);
  std::int32_t* shifts = arena::Take<std::int32_t>(call, room);
  std::size_t count = 0;
  // Invariant: rest = a - b * (the sum of 2^s over the shifts s so far).
  // D7. While the remainder is at least the divisor.
  while (count < maxShifts && !compare::Less({rest.entries, rest.length}, divisor)) {
    const std::span<const std::int32_t> r(rest.entries, rest.length);
    // D4. Lined up under the remainder's top bit.
    std::int64_t shift = std::int64_t{r.back()} - divisor.back();
    positions::AddToEach(divisor.data(), divisor.size(), shift, divisorRange, lined.data(), true);
    // D5. One position down when it is above the remainder.
    if (compare::Less(r, lined)) {
      --shift;
      positions::AddToEach(divisor.data(), divisor.size(), shift, divisorRange, lined.data(), true);
    }
    // D6. Subtracted, and the shift is a bit of the quotient.
    if (canonical) {
      positions::SubtractLinedUp(call, rest,
                                 {lined, divisorComplement, static_cast<std::int32_t>(shift)});
    } else {
      positions::SubtractGeneral(call, general, lined);
      rest = {general.data(), general.size(), 0};
    }
    if (count == room) {
      const std::size_t more = std::min(maxShifts, 2 * room);
      shifts = arena::Grow(call, shifts, room, count, more);
      room = more;
    }
    shifts[count++] = positions::Saturated(shift);
  }

  // D8. The shifts came out highest first. Both outputs are made before
  // either is written, so that a failed allocation leaves them as they were.
  integers newQuotient(shifts, shifts + count);
  ReverseBits(newQuotient);
  integers newRemainder(rest.entries, rest.entries + rest.length);
  quotient = std::move(newQuotient);
  remainder = std::move(newRemainder);
}

void ReverseBits(integers& a) {
  std::reverse(a.begin(), a.end());
}

}  // namespace Devedizu
