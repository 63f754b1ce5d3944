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

#include "Devedizu/arithmetic.hpp"

#include <algorithm>

namespace Devedizu {

namespace {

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

// Writes divisor * 2^shift into shifted, which is as long as divisor.
void ShiftBits(const integers& divisor, std::int64_t shift, integers& shifted) {
  std::transform(divisor.begin(), divisor.end(), shifted.begin(),
                 [shift](std::int32_t e) { return Saturated(e + shift); });
}

}  // namespace

integers MergeBits(integers& a, integers& b) {
  const std::size_t m = a.size();
  const std::size_t n = b.size();
  if (m == 0) return CopyBits(b);
  if (n == 0) return CopyBits(a);

  // The sentinel is above every entry, so a used-up input, whose index rests
  // on its last entry holding the sentinel, never wins a comparison.
  const std::int32_t sentinel = OneAbove(std::max(a.back(), b.back()));
  integers result;
  result.reserve(m + n);
  std::size_t i = 0;
  std::size_t j = 0;
  // Invariant: result holds the k smallest entries; a[i] and b[j] are the
  // smallest of each input not yet taken, or the sentinel when it is used up.
  for (std::size_t k = 0; k < m + n; ++k) {
    if (b[j] < a[i]) {
      result.push_back(b[j]);
      b[j] = sentinel;
      if (j < n - 1) ++j;
    } else {
      result.push_back(a[i]);
      a[i] = sentinel;
      if (i < m - 1) ++i;
    }
  }
  return result;
}

integers AddBits(const integers& a, const integers& b) {
  integers copyA = CopyBits(a);
  integers copyB = CopyBits(b);
  const integers merged = MergeBits(copyA, copyB);
  if (merged.empty()) return {};

  // Each entry of merged adds at most one entry to the sum.
  integers sum;
  sum.reserve(merged.size());
  sum.push_back(merged.front());
  for (auto e = merged.begin() + 1; e != merged.end(); ++e) {
    const std::int32_t top = sum.back();
    if (top < *e) {
      sum.push_back(*e);
    } else if (top == *e) {
      sum.back() = OneAbove(*e);
    } else {
      sum.back() = *e;
      sum.push_back(top);
    }
  }
  return sum;
}

integers SubtractBits(const integers& a, const integers& b) {
  if (EqualBits(a, b)) return {};
  if (b.empty()) return CopyBits(a);
  if (a.empty()) return CopyBits(b);

  const bool aIsLarger = LessBits(b, a);
  const integers larger = CopyBits(aIsLarger ? a : b);
  const integers& source = aIsLarger ? b : a;
  // One entry more for the end marker -1, which no position equals, so the
  // walk below never steps past it.
  integers smaller;
  smaller.reserve(source.size() + 1);
  smaller.assign(source.begin(), source.end());
  smaller.push_back(-1);

  // The complement lists the 0-bits of the smaller operand from its lowest
  // position to the larger operand's highest: at most top - lo + 1 entries.
  const std::int32_t lo = smaller.front();
  const std::int32_t top = larger.back();
  const std::int64_t span = std::int64_t{top} - lo + 1;
  integers complement;
  if (span > 0) complement.reserve(static_cast<std::size_t>(span));
  // p is 64 bits wide so that it can pass a top of INT32_MAX. The bound on k
  // is for a smaller operand with negative entries, whose walk could meet the
  // marker.
  std::size_t k = 0;
  for (std::int64_t p = lo; p <= top; ++p) {
    if (k < smaller.size() && p == smaller[k])
      ++k;
    else
      complement.push_back(static_cast<std::int32_t>(p));
  }

  complement = AddBits(complement, integers{lo});
  integers difference = AddBits(larger, complement);
  // The sum is 2^(top + 1) + (larger - smaller); its last entry is top + 1.
  difference.pop_back();
  return difference;
}

void ReverseBits(integers& a) {
  std::reverse(a.begin(), a.end());
}

void DivideBits(const integers& a, const integers& b, integers& quotient, integers& remainder) {
  // The outputs are written only after everything is taken from the operands,
  // so either may be an operand's variable.
  if (b.empty()) {
    quotient.clear();
    remainder.clear();
    return;
  }
  if (LessBits(a, b)) {
    integers rest = CopyBits(a);
    quotient.clear();
    remainder = std::move(rest);
    return;
  }
  if (EqualBits(a, b)) {
    quotient = integers{0};
    remainder.clear();
    return;
  }

  integers rest = CopyBits(a);
  const integers divisor = CopyBits(b);
  integers shifted(divisor.size());
  // The quotient has at most top(a) - top(b) + 1 bits. The same figure bounds
  // the loop, which on canonical operands ends by itself before reaching it;
  // with broken ones the bound is what makes it end.
  const std::int64_t most = std::max<std::int64_t>(0, std::int64_t{a.back()} - b.back() + 1);
  integers bits;
  bits.reserve(static_cast<std::size_t>(most));
  // Invariant: rest = a - divisor * (the sum of 2^s over the shifts s in bits).
  while (static_cast<std::int64_t>(bits.size()) < most && !LessBits(rest, divisor)) {
    std::int64_t shift = std::int64_t{rest.back()} - divisor.back();
    ShiftBits(divisor, shift, shifted);
    if (LessBits(rest, shifted)) {
      --shift;
      ShiftBits(divisor, shift, shifted);
    }
    rest = SubtractBits(rest, shifted);
    bits.push_back(Saturated(shift));
  }

  // The shifts came out highest first.
  ReverseBits(bits);
  quotient = std::move(bits);
  remainder = std::move(rest);
}

}  // namespace Devedizu
