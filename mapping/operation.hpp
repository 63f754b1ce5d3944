// The arithmetic of the demonstration's lines: 32-bit signed operations that
// wrap around on overflow. Defined here, and constexpr, so that the tests can
// have the compiler evaluate it: there a signed overflow is an error, where
// at run time the machine would wrap it silently to the same bits.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace mapping {

// The result of a op b, or nothing when there is none to show: division by
// zero, or an operator other than "+", "-", "*" and "/". Sum, difference and
// product are taken in uint32_t, where wrapping around is defined, and read
// back as two's complement; "/" truncates toward zero.
constexpr std::optional<std::int32_t> Operate(char op, std::int32_t a, std::int32_t b) {
  const auto ua = static_cast<std::uint32_t>(a);
  const auto ub = static_cast<std::uint32_t>(b);
  switch (op) {
    case '+':
      return static_cast<std::int32_t>(ua + ub);
    case '-':
      return static_cast<std::int32_t>(ua - ub);
    case '*':
      return static_cast<std::int32_t>(ua * ub);
    case '/':
      if (b == 0) return std::nullopt;
      // The one quotient that does not fit, 2^31, wraps as a sum would.
      if (a == std::numeric_limits<std::int32_t>::min() && b == -1) return a;
      return a / b;
    default:
      return std::nullopt;
  }
}

}  // namespace mapping
