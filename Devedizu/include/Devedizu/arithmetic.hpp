// Addition, subtraction and long division on bit-position numbers.
#pragma once

#include "Devedizu/bits.hpp"

namespace Devedizu {

// Gives every entry of a and of b in ascending order, equal entries side by
// side, a's first. Uses up both inputs: when both are non-empty, every entry
// of each holds one more than the largest entry of the two when it returns;
// when either is empty, neither is touched.
integers MergeBits(integers& a, integers& b);

// Gives a + b.
integers AddBits(const integers& a, const integers& b);

// Gives the larger of a and b minus the smaller, in either order; empty when
// they are equal.
integers SubtractBits(const integers& a, const integers& b);

// Reverses the entries of `a` in place.
void ReverseBits(integers& a);

// Sets quotient to a div b and remainder to a mod b; both become zero when b
// is zero. The outputs may be the same variables as the operands.
void DivideBits(const integers& a, const integers& b, integers& quotient, integers& remainder);

}  // namespace Devedizu
