// Long division of position lists: shift and subtract.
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
// have the slack: the 32-bit loop runs on whole blocks of 8, into it.
void ShiftBits(std::span<const std::int32_t> divisor, std::int32_t smallest, std::int32_t largest,
               std::int64_t shift, std::int32_t* shifted) {
  if (smallest + shift >= INT32_MIN && largest + shift <= INT32_MAX) {
    const auto by = static_cast<std::uint32_t>(shift);
    const std::int32_t* const from = divisor.data();
    // Each block is read whole before any of it is written: the arrays
    // might overlap for all the compiler knows, and so it can add a block
    // in vector registers only when no store comes between its reads.
    for (std::size_t i = 0; i < divisor.size(); i += 8) {
      std::uint32_t block[8];
      for (std::size_t j = 0; j < 8; ++j)
        block[j] = static_cast<std::uint32_t>(from[i + j]);
      for (std::size_t j = 0; j < 8; ++j)
        shifted[i + j] = static_cast<std::int32_t>(block[j] + by);
    }
  } else {
    std::transform(divisor.begin(), divisor.end(), shifted,
                   [shift](std::int32_t e) { return Saturated(e + shift); });
  }
}

}  // namespace
}  // namespace positions

using namespace positions;

// ---- The public routines -----------------------------------------------------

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
  workspace::arrays& kept = workspace::kept;
  // Canonical operands keep every working array canonical.
  const Inputs inputs = InputsOf(a, b);
  std::span<std::int32_t> rest = CopyInto(a, kept.remainder);
  const std::span<const std::int32_t> divisor = CopyInto(b, kept.divisor);
  std::int32_t* const shifted = Take(kept.shiftedDivisor, divisor.size() + Slack);
  const auto [smallest, largest] = std::minmax_element(divisor.begin(), divisor.end());
  // The quotient has at most top(a) - top(b) + 1 bits. The same figure bounds
  // the loop, which on canonical operands ends by itself before reaching it;
  // with broken ones the bound is what makes it end.
  // The shifts are gathered in kept storage, which grows as they come: the
  // bound can be far above their number (2^n / 1 has one).
  const std::int64_t maxShifts = std::max<std::int64_t>(0, std::int64_t{a.back()} - b.back() + 1);
  std::vector<std::int32_t>& shifts = kept.shifts;
  shifts.clear();
  // Invariant: rest = a - divisor * (the sum of 2^s over the shifts s).
  if (inputs == Inputs::Canonical) {
    // The remainder is worked on in place, in storage with room for what
    // SubtractLinedUp may write: the entries below a lined-up divisor are
    // the dividend's own, and the rest spans no more than the divisor.
    const auto span = static_cast<std::size_t>(divisor.back() - divisor.front()) + 2;
    std::int32_t* const own = Take(kept.nextRemainder, a.size() + 2 * span + 2 * Slack);
    CopyEntries(a.data(), a.size(), own);
    std::swap(kept.remainder, kept.nextRemainder);
    std::size_t length = a.size();
    // The remainder's entries below the lowest position a subtraction has
    // reached, which no subtraction has changed.
    std::size_t below = length;
    // The divisor's complement over its own span, made once: each lined-up
    // divisor's is this one shifted.
    std::int32_t* const marked = kept.divisor.data();
    marked[divisor.size()] = -1;
    std::int32_t* const spare = Take(kept.divisorComplement, span + 2 * Slack);
    const std::span<const std::int32_t> complement(
        spare, ComplementInto(marked, divisor.size() + 1, divisor.front(), divisor.back(), spare));
    while (static_cast<std::int64_t>(shifts.size()) < maxShifts &&
           !compare::Less({kept.remainder.data(), length}, divisor)) {
      std::int32_t* const r = kept.remainder.data();
      std::int32_t shift = r[length - 1] - divisor.back();
      ShiftBits(divisor, *smallest, *largest, shift, shifted);
      const std::span<std::int32_t> lined(shifted, divisor.size());
      if (compare::Less({r, length}, lined)) {
        --shift;
        ShiftBits(divisor, *smallest, *largest, shift, shifted);
      }
      length = SubtractLinedUp(r, length, below, lined, complement, shift);
      shifts.push_back(shift);
    }
    rest = {kept.remainder.data(), length};
  }
  while (static_cast<std::int64_t>(shifts.size()) < maxShifts && !compare::Less(rest, divisor)) {
    std::int64_t shift = std::int64_t{rest.back()} - divisor.back();
    ShiftBits(divisor, *smallest, *largest, shift, shifted);
    const std::span<std::int32_t> lined(shifted, divisor.size());
    if (compare::Less(rest, lined)) {
      --shift;
      ShiftBits(divisor, *smallest, *largest, shift, shifted);
    }
    // The remainder and the shifted divisor are the division's own, and the
    // subtraction may use them up; the new remainder goes to the other buffer.
    const std::size_t length = SubtractUsingUp(rest, lined, kept.nextRemainder, inputs);
    std::swap(kept.remainder, kept.nextRemainder);
    rest = {kept.remainder.data(), length};
    shifts.push_back(Saturated(shift));
  }

  // The shifts came out highest first. Both outputs are made before either is
  // written, so that a failed allocation leaves them as they were.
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
