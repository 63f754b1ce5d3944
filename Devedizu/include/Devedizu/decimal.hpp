// The decimal conversions of bit-position numbers, both ways, and the
// doubling of a decimal text they are built on. With the stopwatch switched
// on, each conversion times itself (Devedizu/stopwatch.hpp).
#pragma once

#include "Devedizu/export.hpp"
#include "Devedizu/integers.hpp"

#include <string>
#include <string_view>

namespace Devedizu {

// Gives the bit positions of the number written in `digits`, most significant
// digit first; leading zeros are allowed and "" is zero. A character other
// than "0" to "9" counts as the digit 0. A text too long for its bits to fit
// below MaxPosition (over 646 million digits) gives its value modulo
// 2^(MaxPosition + 1).
DEVEDIZU_API integers DecimalToBits(std::string_view digits);

// The same into `number`, reusing its room: once it has room for the bits,
// and the thread's kept storage has grown to the text (Devedizu/storage.hpp),
// the call allocates nothing. std::bad_alloc leaves `number` as it was.
DEVEDIZU_API void DecimalToBits(std::string_view digits, integers& number);

// Gives the decimal text of `a`, without leading zeros, "0" for zero. Time
// grows with the square of the highest position, which the caller keeps
// reasonable. On an array that breaks the invariant the entries count from
// the last one down for as long as each is not negative and lies below the
// one counted before it; the first entry that breaks this ends the count, and
// no entry before it counts: {3, -1} gives "0", {0, -1, 4} gives "16".
DEVEDIZU_API std::string BitsToDecimal(const integers& a);

// Gives the decimal text of twice `digits` plus `carry`; "" with a carry is
// "1". A character other than "0" to "9" counts as the digit 0.
DEVEDIZU_API std::string DoubleDecimal(std::string_view digits, bool carry);

}  // namespace Devedizu
