// The decimal conversions' passes done one decimal digit at a time, the plain
// reference that the library's conversions are checked against: a digit a
// byte, each pass a loop over the digits in the order the steps name them.
#pragma once

#include <string>
#include <string_view>

#include "Devedizu/integers.hpp"

namespace digitbydigit {

// DecimalToBits: the halving passes from the most significant digit down,
// the remainder of each digit entering the next as ten, the mark moved past
// the digits that became 0; a character other than a digit counts as 0.
Devedizu::integers HalvedToBits(std::string_view text);

// DoubleDecimal: twice the text plus the carry, from the last digit up, a
// 1 put in front for a carry out of the first; "" with a carry is "1".
std::string Doubled(std::string_view text, bool carry);

// BitsToDecimal on an array that keeps the invariant: one doubling per
// position, from the highest down to 0, each with its bit as the carry.
std::string DoubledToDecimal(const Devedizu::integers& a);

}  // namespace digitbydigit
