// The decimal parse with its most digits given, so that tests reach the limit's edge with short
// texts.
#pragma once

#include <cstddef>
#include <string_view>

#include "Devedizu/integers.hpp"
#include "Devedizu/verdict.hpp"

namespace Devedizu::parsing {

// The most digits after the leading zeros that ParseDecimalBits takes. A
// number of d digits is below 10^d, and
//   2^(MaxPosition + 1) = 2^2147483647 = 10^(2147483647 * log10 2)
//                       = 10^646456992.94...,
// so every number of 646456992 digits lies below it and fits, while numbers
// of 646456993 digits reach from below it to above it.
inline constexpr std::size_t MostDigits = 646456992;

// What ParseDecimalBits does, with mostDigits in place of MostDigits: a text
// of digits alone that has more than mostDigits of them after its leading
// zeros throws std::overflow_error before any conversion, with `number` as it
// was; leading zeros do not count, so any number of them before up to
// mostDigits digits is read.
verdict ParseDecimalUpTo(std::string_view text, integers& number, std::size_t mostDigits);

}  // namespace Devedizu::parsing
