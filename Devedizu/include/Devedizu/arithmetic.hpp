// Addition, subtraction and long division on bit-position numbers.
//
// Operands are read only and count as the values they hold at the call, so a
// result may go to the same variable as an operand. Results are new arrays
// that share nothing with the operands.
//
// Each routine that gives a new array has a form that writes its result into
// an array the caller owns instead, the output last. The result overwrites
// the output, reusing its room: once the output has room for the result, and
// the thread's kept storage has grown to the call (Devedizu/storage.hpp),
// the call allocates nothing. The output may be the same variable as an
// operand, which counts as the value it held at the call. On an exception
// (std::overflow_error, std::bad_alloc) the output and the operands are as
// they were. Unlike a returned array, an output keeps whatever room it had,
// so it may hold more room than its entries need.
//
// Where a result is made. An addition works on copies of both operands in
// the thread's kept storage, whose slack its merge reads ahead into; into an
// output with room for m + n entries and 8 more, an operand or not, it
// writes the sum there directly, and otherwise makes it in the kept storage
// too (m + n entries more) and copies it, giving an output that must grow
// that room, so that the next call writes into it directly. A subtraction
// makes its difference in the kept storage, with the complement and the
// copies, and copies it into the output; so does a merge.
//
// Costs, with m and n the operands' numbers of entries. The addition and the
// merge: m + n. The subtraction lists the smaller operand's 0-bits from its
// lowest position to the larger's highest, the span: where the span is at
// most eight times m + n, one entry a position, in time and memory of the
// span plus m + n; where it is wider, as runs of consecutive positions, in
// time and memory of the operands' entries and the difference's, whatever
// the span: {1, 2^29 + 1, 2^30} - {0, 2^29 + 1, 2^30} = {0} takes a few
// steps. The span still counts where the difference is itself long:
// SubtractBits({n}, {0}) is 2^n - 1, which has n entries. A division makes
// one subtraction per 1-bit of the quotient: over the divisor's span, one
// entry a position, or, for a divisor whose span is more than eight times
// its entries, over the runs of the divisor and of the remainder for as long
// as those are few, so that (2^N + 1)^2 / (2^N + 1) takes two steps and a
// few entries of memory whatever N.
//
// A result too large for memory throws std::bad_alloc, with the operands and
// outputs as they were, and the thread then keeps no more working storage
// than KeptStorageLimit (Devedizu/storage.hpp).
#pragma once

#include "Devedizu/export.hpp"
#include "Devedizu/integers.hpp"

namespace Devedizu {

// Gives every entry of a and of b in ascending order, equal entries side by
// side, a's first. Uses up both inputs: when both are non-empty, every entry
// of each holds one more than the largest entry of the two when it returns
// (MaxPosition + 1 at most); when either is empty, neither is touched.
DEVEDIZU_API integers MergeBits(integers& a, integers& b);

// The same into `merged`. An input that is not the same variable as `merged`
// is used up as above; the two inputs may be one variable.
DEVEDIZU_API void MergeBits(integers& a, integers& b, integers& merged);

// Gives a + b.
//
// At the top the addition reports no error, unlike the product and the
// shifts, which throw std::overflow_error: a sum of operands at or below
// MaxPosition may need MaxPosition + 1 (INT32_MAX), and gets it, so
// AddBits({MaxPosition}, {MaxPosition}) gives {MaxPosition + 1}, the right
// sum. A carry out of MaxPosition + 1, possible only for an operand that
// holds that position, stays at MaxPosition + 1 instead of wrapping, and the
// sum is then short of the true one: {MaxPosition + 1} added to itself gives
// {MaxPosition + 1} back, unchanged.
DEVEDIZU_API integers AddBits(const integers& a, const integers& b);
DEVEDIZU_API void AddBits(const integers& a, const integers& b, integers& sum);

// Gives the larger of a and b minus the smaller, in either order; empty when
// they are equal.
DEVEDIZU_API integers SubtractBits(const integers& a, const integers& b);
DEVEDIZU_API void SubtractBits(const integers& a, const integers& b, integers& difference);

// Reverses the entries of `a` in place.
DEVEDIZU_API void ReverseBits(integers& a);

// Sets quotient to a div b and remainder to a mod b; both become zero when b
// is zero. Both outputs are overwritten, the quotient first; either may be the
// same variable as an operand.
DEVEDIZU_API void DivideBits(const integers& a, const integers& b, integers& quotient,
                             integers& remainder);

}  // namespace Devedizu
