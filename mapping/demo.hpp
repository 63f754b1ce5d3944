// The demonstration as a whole: its sections in order and its arithmetic
// lines.
#pragma once

#include <cstdint>

namespace mapping {

// Writes the line: a, op, b, " = ", the set of a, op, the set of b, " = ",
// the set of the result. "+", "-" and "*" wrap around in 32 bits; "/"
// truncates toward zero, and INT32_MIN / -1 wraps to INT32_MIN like the
// others. Division by zero and any other operator give an empty result text,
// so the line ends right after the last " = ".
void ShowOperation(char op, std::int32_t a, std::int32_t b);

// Writes the four arithmetic lines: 1+2, 1*2, 3-2 and 9/3.
void ShowArithmetic();

// Writes the whole demonstration, 101 lines: numbers 0 to 24 with their
// sets, the set of 166, the sample texts read back, the program "0202211",
// the valid programs of 0 to 100 and the sets they build, and the arithmetic
// lines, with one empty line between neighbouring sections. LeftBrace and
// RightBrace must already be "{" and "}".
void RunDemo();

}  // namespace mapping
