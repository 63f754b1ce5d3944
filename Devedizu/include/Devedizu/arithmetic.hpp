// Addition, subtraction and long division on bit-position numbers.
//
// Operands are read only and count as the values they hold at the call, so a
// result may go to the same variable as an operand. Results are new arrays
// that share nothing with the operands.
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
// outputs as they were; as after any call, the thread's kept storage is given
// back when it is above KeptStorageLimit, and kept otherwise.
#pragma once

#include "Devedizu/export.hpp"
#include "Devedizu/integers.hpp"

namespace Devedizu {

// Gives every entry of a and of b in ascending order, equal entries side by
// side, a's first. Uses up both inputs: when both are non-empty, every entry
// of each holds one more than the largest entry of the two when it returns
// (MaxPosition + 1 at most); when either is empty, neither is touched.
DEVEDIZU_API integers MergeBits(integers& a, integers& b);

// Gives a + b. A carry out of position MaxPosition + 1, possible only for
// operands above MaxPosition, stays at that position.
DEVEDIZU_API integers AddBits(const integers& a, const integers& b);

// Gives the larger of a and b minus the smaller, in either order; empty when
// they are equal.
DEVEDIZU_API integers SubtractBits(const integers& a, const integers& b);

// Reverses the entries of `a` in place.
DEVEDIZU_API void ReverseBits(integers& a);

// Sets quotient to a div b and remainder to a mod b; both become zero when b
// is zero. Both outputs are overwritten, the quotient first; either may be the
// same variable as an operand.
DEVEDIZU_API void DivideBits(const integers& a, const integers& b, integers& quotient,
                             integers& remainder);

}  // namespace Devedizu
