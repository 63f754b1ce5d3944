// The checked conversions: from and to std::uint64_t, and the decimal parse.
//
// Each checks what it is given: a value that does not fit is reported, and
// the parse reports a text that is not a number.

#include "Devedizu/convert.hpp"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "Devedizu/decimal.hpp"
#include "core/positions.hpp"
#include "text/parse.hpp"

namespace Devedizu {

integers Uint64ToBits(std::uint64_t value) {
  integers bits;
  Uint64ToBits(value, bits);
  return bits;
}

void Uint64ToBits(std::uint64_t value, integers& number) {
  const auto ones = static_cast<std::size_t>(std::popcount(value));
  std::int32_t* const bits = positions::Overwritten(number, ones);
  // The lowest 1-bit first, each cleared once written.
  for (std::size_t i = 0; i < ones; ++i) {
    bits[i] = std::countr_zero(value);
    value &= value - 1;
  }
}

bool BitsToUint64(const integers& a, std::uint64_t& value) {
  std::uint64_t bits = 0;
  for (const std::int32_t position : a) {
    if (position < 0 || position > 63) return false;
    bits |= std::uint64_t{1} << position;
  }
  value = bits;
  return true;
}

verdict parsing::ParseDecimalUpTo(std::string_view text, integers& number, std::size_t mostDigits) {
  if (text.empty()) return {flaw::empty, 0};
  // Each character tested against the digits' range: find_first_not_of with
  // the ten digits looks each one up in the set, which took 15 times as long
  // with GCC and 20 times under qemu.
  const std::string_view::iterator bad =
      std::find_if(text.begin(), text.end(), [](char c) { return c < '0' || c > '9'; });
  if (bad != text.end()) return {flaw::nondigit, static_cast<std::size_t>(bad - text.begin())};
  const std::size_t lead = text.find_first_not_of('0');
  if (lead != std::string_view::npos && text.size() - lead > mostDigits)
    throw std::overflow_error("ParseDecimalBits: the number may need a position above MaxPosition");
  // Made before `number` is written, so that a failed allocation leaves it.
  integers bits = DecimalToBits(text);
  number = std::move(bits);
  return {flaw::none, text.size()};
}

verdict ParseDecimalBits(std::string_view text, integers& number) {
  return parsing::ParseDecimalUpTo(text, number, parsing::MostDigits);
}

}  // namespace Devedizu
