// The highest position a hex or binary text needs, told by its length and
// its first significant digit before any digit is read.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "Devedizu/integers.hpp"

namespace Devedizu::texttop {

// True when a number of `digits` significant digits of `bitsPerDigit` bits
// each (1 or 4), the first of them `first` (not 0), has its highest 1-bit at
// or below MaxPosition. That bit is bitsPerDigit * (digits - 1) plus the
// highest bit of `first`, worked out without passing 64 bits for any length.
inline bool FitsBelowTop(std::size_t digits, unsigned first, unsigned bitsPerDigit) {
  const std::uint64_t lower = digits - 1;
  constexpr auto top = static_cast<std::uint64_t>(MaxPosition);
  if (lower > top / bitsPerDigit) return false;
  return lower * bitsPerDigit + static_cast<std::uint64_t>(std::bit_width(first)) - 1 <= top;
}

}  // namespace Devedizu::texttop
