// Hex and binary texts: the digits straight from the positions, and back.
//
// In base 2^b (b = 4 for hex, 1 for binary), digit i, counted from the right
// from 0, holds the bits b * i to b * i + b - 1: position p is bit p mod b of
// digit p div b. So writing a number sets, for each of its positions, one bit
// of one digit of a text of zeros, and reading one takes the 1-bits of each
// digit, from the right so that the positions come out ascending. Either way
// it is one step per digit and per entry, where decimal needs a halving or a
// doubling pass per bit; and the text is the result itself, so nothing else
// of the number's size is made.

#include "Devedizu/hex_binary_text.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "text/text_top.hpp"

namespace Devedizu {
namespace {

constexpr std::string_view DigitCharacters = "0123456789abcdef";

// The text of a in base 2^Bits, Bits 1 or 4.
template <unsigned Bits>
std::string Text(const integers& a) {
  // The length from the largest entry rather than the last, and the
  // negative entries left out, so that an array outside the contract is
  // written as the set of its entries from 0 up.
  std::int32_t highest = -1;
  for (const std::int32_t e : a)
    highest = std::max(highest, e);
  if (highest < 0) return "0";
  const std::size_t length = static_cast<std::size_t>(highest) / Bits + 1;
  // The digits' values first, their characters at the end.
  std::string text(length, '\0');
  for (const std::int32_t e : a) {
    if (e < 0) continue;
    const auto p = static_cast<std::size_t>(e);
    char& digit = text[length - 1 - p / Bits];
    digit = static_cast<char>(digit | (1 << (p % Bits)));
  }
  for (char& c : text)
    c = DigitCharacters[static_cast<unsigned char>(c)];
  return text;
}

// The value of each character as a digit of base 2^Bits, or -1 when it is
// none; hex takes upper and lower case alike.
template <unsigned Bits>
constexpr std::array<std::int8_t, 256> DigitValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (int v = 0; v < (1 << Bits); ++v) {
    const auto value = static_cast<std::int8_t>(v);
    values[static_cast<unsigned char>(DigitCharacters[static_cast<std::size_t>(v)])] = value;
    if (v >= 10) values[static_cast<unsigned char>('A' + v - 10)] = value;
  }
  return values;
}();

template <unsigned Bits>
int DigitValue(char c) {
  return DigitValues<Bits>[static_cast<unsigned char>(c)];
}

// The 1-bits of each digit's value, 0 for a character that is none.
template <unsigned Bits>
constexpr std::array<std::uint8_t, 256> DigitOnes = [] {
  std::array<std::uint8_t, 256> ones{};
  for (std::size_t c = 0; c < ones.size(); ++c)
    if (DigitValues<Bits>[c] > 0)
      ones[c] =
          static_cast<std::uint8_t>(std::popcount(static_cast<unsigned>(DigitValues<Bits>[c])));
  return ones;
}();

// Where the first character of `text` that is no digit stands, or the
// length when every one is; and the number of 1-bits the digits hold.
// Looked at in blocks without stopping, so that the loop has no branch but
// its own, and only a block that holds a bad character is looked at again.
template <unsigned Bits>
std::pair<std::size_t, std::size_t> CheckDigits(std::string_view text) {
  constexpr std::size_t Block = 64;
  std::size_t ones = 0;
  for (std::size_t start = 0; start < text.size(); start += Block) {
    const std::size_t end = std::min(text.size(), start + Block);
    int all = 0;  // the values or'ed together: negative when one is -1
    unsigned blockOnes = 0;
    for (std::size_t i = start; i < end; ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      all |= DigitValues<Bits>[c];
      blockOnes += DigitOnes<Bits>[c];
    }
    ones += blockOnes;
    if (all < 0) {
      std::size_t i = start;
      while (DigitValue<Bits>(text[i]) >= 0)
        ++i;
      return {i, ones};
    }
  }
  return {text.size(), ones};
}

template <unsigned Bits>
verdict Parse(std::string_view text, integers& number, const char* tooLarge) {
  if (text.empty()) return {flaw::empty, 0};
  // The 1-bits are counted on the way, so that the result is made once.
  const auto [bad, ones] = CheckDigits<Bits>(text);
  if (bad < text.size()) return {flaw::nondigit, bad};
  // Only the digits from the first significant one have 1-bits, and the
  // highest of them lies in that digit.
  std::size_t lead = text.find_first_not_of('0');
  if (lead == std::string_view::npos) {
    lead = text.size();
  } else if (!texttop::FitsBelowTop(text.size() - lead,
                                    static_cast<unsigned>(DigitValue<Bits>(text[lead])), Bits)) {
    throw std::overflow_error(tooLarge);
  }
  // Made before `number` is written, so that a failed allocation leaves it.
  integers bits(ones);
  auto to = bits.begin();
  std::size_t lowest = 0;  // the position of the lowest bit of digit i
  for (std::size_t i = text.size(); i > lead; --i, lowest += Bits)
    for (auto value = static_cast<unsigned>(DigitValue<Bits>(text[i - 1])); value != 0;
         value &= value - 1)
      *to++ = static_cast<std::int32_t>(lowest + static_cast<std::size_t>(std::countr_zero(value)));
  number = std::move(bits);
  return {flaw::none, text.size()};
}

}  // namespace

std::string BitsToHex(const integers& a) {
  return Text<4>(a);
}

std::string BitsToBinary(const integers& a) {
  return Text<1>(a);
}

verdict ParseHexBits(std::string_view text, integers& number) {
  return Parse<4>(text, number, "ParseHexBits: the number needs a position above MaxPosition");
}

verdict ParseBinaryBits(std::string_view text, integers& number) {
  return Parse<1>(text, number, "ParseBinaryBits: the number needs a position above MaxPosition");
}

}  // namespace Devedizu
