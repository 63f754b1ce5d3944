// Hex and binary texts of bit-position numbers, both ways: written straight
// from the positions, and read with the checks of ParseDecimalBits.
#pragma once

#include <string>
#include <string_view>

#include "Devedizu/convert.hpp"
#include "Devedizu/export.hpp"
#include "Devedizu/integers.hpp"

namespace Devedizu {

// Gives a in hex: lowercase digits "0" to "9" and "a" to "f", most
// significant first, no prefix and no leading zero; zero is "0". Each
// position sets one bit of one digit of a text of zeros, so the cost is one
// step per digit and per entry, with no halving or doubling, and the text is
// the only array made. On an array that breaks the invariant: the text of
// the number whose 1-bits are its entries from 0 up, a repeated entry
// counting once and a negative one not at all (so {5, 3, 5, -1} gives "28").
DEVEDIZU_API std::string BitsToHex(const integers& a);

// Gives a in binary: "0" and "1", most significant first, no prefix and no
// leading zero; zero is "0". Cost and arrays that break the invariant as for
// BitsToHex: one character per position up to the highest.
DEVEDIZU_API std::string BitsToBinary(const integers& a);

// Reads a hex number, most significant digit first: "0" to "9", "a" to "f"
// and "A" to "F" (upper and lower case alike, mixed too), leading zeros
// allowed ("00ff" is 255, "0" and "00" are zero). When every character is a
// hex digit and there is at least one, sets `number` to the value and reports
// flaw::none with the length of the text; otherwise reports the flaw and the
// first bad position ("" is empty at 0, "1g" has a nondigit at 1) and leaves
// `number` as it was. No prefix, sign, space or separator counts as a digit:
// in "0x1f" the "x" is a nondigit at 1 (while "0b1" is the hex number b1).
//
// Cost: two looks at every character, the count of the 1-bits first, so that
// the result is made once at its size. A text whose value needs a position
// above MaxPosition throws std::overflow_error before `number` is touched;
// its length after the leading zeros and its first significant digit tell
// exactly which: more than 536870912 digits, or that many from "8" on ("7"
// and 536870911 more digits still fit). Out of memory throws std::bad_alloc
// the same way.
DEVEDIZU_API verdict ParseHexBits(std::string_view text, integers& number);

// Reads a binary number, "0" and "1" only, most significant digit first,
// leading zeros allowed, with the verdicts of ParseHexBits: "0b101" has a
// nondigit at 1, "102" at 2. Cost as for ParseHexBits; a text of more than
// MaxPosition + 1 digits after its leading zeros needs a position above
// MaxPosition and throws std::overflow_error with `number` as it was.
DEVEDIZU_API verdict ParseBinaryBits(std::string_view text, integers& number);

}  // namespace Devedizu
