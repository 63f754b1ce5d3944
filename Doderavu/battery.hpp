// The division battery: random divisions through the bit-position numbers,
// one line of output per pass.
#pragma once

#include <string_view>

namespace Doderavu {

// Writes one line: dividend, " / ", divisor, " = ", quotient, " rest ",
// remainder and an end of line. The part up to " = " is flushed before the
// conversions start. An empty text stands for zero, and a zero divisor gives
// a quotient and a remainder of 0.
void TestDivision(std::string_view dividend, std::string_view divisor);

// Divides a random 1000-digit dividend by a random 100-digit divisor with
// TestDivision, then reads and throws away one line of input, for ever.
[[noreturn]] void RunBattery();

}  // namespace Doderavu
