// The lines of the division battery, worked out independently of Devedizu:
// the random digits with floating-point rounding and the division with GMP.
// A reference for tests, and for peers that must print the same lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gmpbattery {

// The generator's state at the start of every run.
inline constexpr std::uint32_t FirstState = 0;

// Steps `state` once per digit and gives `count` random digits without their
// leading zeros; "" when all are "0" or count <= 0.
std::string DrawDecimal(std::uint32_t& state, int count);

// The battery's line for one division: dividend " / " divisor " = " quotient
// " rest " remainder and CR LF. An empty text is zero; a zero divisor gives a
// quotient and a remainder of 0.
std::string DivisionLine(std::string_view dividend, std::string_view divisor);

// The line of the next pass: draws a 1000-digit dividend and then a 100-digit
// divisor from `state`, and divides.
std::string NextLine(std::uint32_t& state);

}  // namespace gmpbattery
