// The decimal conversion on arbitrary bytes: a character other than a digit
// reads as "0"; on texts of digits alone, the way back must give the same
// text without its leading zeros.
#include <algorithm>
#include <string>
#include <string_view>

#include <Devedizu/Devedizu.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Devedizu::integers bits = Devedizu::DecimalToBits(text);
  for (std::size_t i = 1; i < bits.size(); ++i)
    if (bits[i - 1] < 0 || bits[i - 1] >= bits[i]) __builtin_trap();

  if (text.find_first_not_of("0123456789") != std::string_view::npos) {
    std::string digits(text);
    std::replace_if(
        digits.begin(), digits.end(), [](char c) { return c < '0' || c > '9'; }, '0');
    if (Devedizu::DecimalToBits(digits) != bits) __builtin_trap();
    return 0;
  }
  const std::size_t first = text.find_first_not_of('0');
  const std::string expected =
      first == std::string_view::npos ? "0" : std::string(text.substr(first));
  if (Devedizu::BitsToDecimal(bits) != expected) __builtin_trap();
  return 0;
}
