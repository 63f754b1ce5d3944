// Conversions that check what they are given: from and to std::uint64_t, and
// a decimal parse that says where a text stops being a number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Devedizu/export.hpp"
#include "Devedizu/integers.hpp"
#include "Devedizu/verdict.hpp"

namespace Devedizu {

// Gives the positions of the 1-bits of `value`; 0 gives zero. Cost: one step
// per 1-bit.
DEVEDIZU_API integers Uint64ToBits(std::uint64_t value);

// The same into `number`, reusing its room: no allocation when it has room
// for the 1-bits of `value`; std::bad_alloc leaves it as it was.
DEVEDIZU_API void Uint64ToBits(std::uint64_t value, integers& number);

// When a is below 2^64 (empty, or its highest position at most 63), sets
// `value` to it and gives true; otherwise gives false and leaves `value` as it
// was. Cost: one step per entry. On an array that breaks the invariant, it
// fits when every entry is from 0 to 63, and the value has the bits of those
// entries.
DEVEDIZU_API bool BitsToUint64(const integers& a, std::uint64_t& value);

// Reads a decimal number, most significant digit first, leading zeros
// allowed ("007" is 7, "0" and "00" are zero). When every character is one of
// "0" to "9" and there is at least one, sets `number` to what DecimalToBits
// gives for the text and reports flaw::none; otherwise reports the flaw and
// the first bad position ("" is empty at 0; "12a4" has a nondigit at 2, "-5"
// at 0, " 42" at 0) and leaves `number` as it was. Nothing but the ten digits
// counts as one: no sign, space or separator.
//
// Cost: a look at every character, then DecimalToBits: time grows with the
// square of the number of digits, memory with the number.
//
// Texts of more than 646456992 digits after the leading zeros are refused:
// from 646456993 digits on a value can reach 2^(MaxPosition + 1), which no
// position can hold (some of that length would still fit, all longer ones
// would not). Such a text throws std::overflow_error before any conversion,
// with `number` as it was, rather than giving a value cut short as
// DecimalToBits does. Out of memory throws std::bad_alloc the same way.
DEVEDIZU_API verdict ParseDecimalBits(std::string_view text, integers& number);

}  // namespace Devedizu
