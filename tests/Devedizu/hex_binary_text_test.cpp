// Hex and binary texts both ways: the digits written, what the parses take
// and refuse (upper case yes, prefixes no), and the exact edge of what fits
// below the highest position.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "operands.hpp"
#include "text/text_top.hpp"

namespace {

using Devedizu::integers;

using Devedizu::MaxPosition;
using testoperands::AllPositions;

// An integers value lists the positions of the set bits in ascending order, so {1, 3} is 2 + 8 =
// 10, written "a" and "1010". The empty list is zero and must still give one digit, not an empty
// text.
TEST(HexBinaryText, IsLowercaseWithoutPrefixOrLeadingZeros) {
  struct row {
    integers a;
    const char* hex;
    const char* binary;
  };
  const row rows[] = {
      {{}, "0", "0"},
      {{0}, "1", "1"},
      {{1, 3}, "a", "1010"},
      {{0, 1, 2, 3}, "f", "1111"},
      {{4}, "10", "10000"},  // the first bit of a second digit
      {{3, 4}, "18", "11000"},
      {{0, 2, 5, 7}, "a5", "10100101"},
      {AllPositions(0, 8), "ff", "11111111"},
      {{63},
       "8000000000000000",
       "1000000000000000000000000000000000000000000000000000000000000000"},
      {{0, 64},
       "10000000000000001",
       "10000000000000000000000000000000000000000000000000000000000000001"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(r.a));
    EXPECT_EQ(Devedizu::BitsToHex(r.a), r.hex);
    EXPECT_EQ(Devedizu::BitsToBinary(r.a), r.binary);
  }
  // The top digit of this 16-digit constant is 0, so 15 digits are expected: a zero is dropped
  // even where the value came from a full 64-bit word.
  EXPECT_EQ(Devedizu::BitsToHex(Devedizu::Uint64ToBits(0x0123456789abcdefu)), "123456789abcdef");
}

// What a parse reports and what it leaves in `number`, which held {3, 9}.
struct parsed {
  // On success the problem is none and the position is the length of the text. On a refusal the
  // position is the index of the first character that is not a digit, or 0 for an empty text.
  Devedizu::flaw problem;
  std::size_t position;
  integers number;
};

// The output starts as {3, 9}, which no accepted row expects. A parse that adds to the old content
// instead of replacing it therefore shows, as does a refused parse that touches it.
template <typename Parse>
parsed Parsed(Parse parse, std::string_view text) {
  integers number = {3, 9};
  const Devedizu::verdict v = parse(text, number);
  return {v.problem, v.position, number};
}

TEST(ParseHexBits, ReadsBothCasesAndLeadingZeros) {
  const std::pair<std::string_view, std::uint64_t> rows[] = {
      {"0", 0},
      {"00", 0},
      {"1", 1},
      {"a", 10},
      {"A", 10},
      {"f", 15},
      {"F", 15},
      {"10", 16},
      {"0010", 16},
      {"ff", 255},
      {"FF", 255},
      {"fF", 255},
      {"deadBEEF", 0xdeadbeef},
      {"0123456789abcdef", 0x0123456789abcdef},
      {"0123456789ABCDEF", 0x0123456789abcdef},
      {"ffffffffffffffff", ~std::uint64_t{0}},
      {"0b1", 0xb1},  // a hex number, not a binary prefix
  };
  for (const auto& [text, value] : rows) {
    SCOPED_TRACE(std::string(text));
    const parsed p = Parsed(Devedizu::ParseHexBits, text);
    EXPECT_EQ(p.problem, Devedizu::flaw::none);
    EXPECT_EQ(p.position, text.size());
    EXPECT_EQ(p.number, Devedizu::Uint64ToBits(value));
  }
  // This number is wider than 64 bits, so the expected list is written out instead of coming from
  // Uint64ToBits. The leading 1 has 22 digits below it, which puts it at position 22 * 4 = 88.
  const parsed big = Parsed(Devedizu::ParseHexBits, "10000000000000000000001");
  EXPECT_EQ(big.number, (integers{0, 88}));
}

TEST(ParseHexBits, RefusesPrefixesSignsSpacesAndOtherLetters) {
  const std::pair<std::string, std::size_t> rows[] = {
      {"0x1f", 1},  // no prefix: the "x" is not a digit
      {"0X1F", 1},
      {"x1", 0},
      {"-5", 0},
      {"+5", 0},
      {" 5", 0},
      {"5 ", 1},
      {"1_000", 1},
      {"ff,ff", 2},
      {"1.5", 1},
      {"12g4", 2},
      {"G", 0},
      // The neighbours of the three ranges of digits.
      {"/", 0},
      {":", 0},
      {"@", 0},
      {"`", 0},
      {"a@", 1},
      {"f`", 1},
      {"\xff", 0},
      {std::string("1\0", 2), 1},
  };
  for (const auto& [text, at] : rows) {
    SCOPED_TRACE(text);
    const parsed p = Parsed(Devedizu::ParseHexBits, text);
    EXPECT_EQ(p.problem, Devedizu::flaw::nondigit);
    EXPECT_EQ(p.position, at);
    EXPECT_EQ(p.number, (integers{3, 9})) << "the output changed although the text is no number";
  }
  // An empty text has a flaw of its own: it is neither read as zero nor reported as a nondigit.
  const parsed empty = Parsed(Devedizu::ParseHexBits, "");
  EXPECT_EQ(empty.problem, Devedizu::flaw::empty);
  EXPECT_EQ(empty.position, 0u);
  EXPECT_EQ(empty.number, (integers{3, 9}));
}

// Each character is one position, counted from the right end: "0101" gives {0, 2}, and its leading
// zero adds nothing.
TEST(ParseBinaryBits, ReadsOnesAndZerosAndRefusesTheRest) {
  const std::pair<std::string_view, integers> numbers[] = {
      {"0", {}},
      {"000", {}},
      {"1", {0}},
      {"10", {1}},
      {"0101", {0, 2}},
      {"1111", {0, 1, 2, 3}},
      {"10000000000000000000000000000000000000000000000000000000000000000", {64}},
  };
  for (const auto& [text, bits] : numbers) {
    SCOPED_TRACE(std::string(text));
    const parsed p = Parsed(Devedizu::ParseBinaryBits, text);
    EXPECT_EQ(p.problem, Devedizu::flaw::none);
    EXPECT_EQ(p.position, text.size());
    EXPECT_EQ(p.number, bits);
  }
  const std::pair<std::string_view, std::size_t> refused[] = {
      {"0b101", 1},                                    // no prefix
      {"0B1", 1},   {"2", 0},  {"102", 2}, {"1a", 1},  // a hex digit is none here
      {"-1", 0},    {" 1", 0}, {"1 ", 1},  {"/", 0},
  };
  for (const auto& [text, at] : refused) {
    SCOPED_TRACE(std::string(text));
    const parsed p = Parsed(Devedizu::ParseBinaryBits, text);
    EXPECT_EQ(p.problem, Devedizu::flaw::nondigit);
    EXPECT_EQ(p.position, at);
    EXPECT_EQ(p.number, (integers{3, 9}));
  }
  EXPECT_EQ(Parsed(Devedizu::ParseBinaryBits, "").problem, Devedizu::flaw::empty);
}

// The expected results follow from the highest position, bitsPerDigit * (digits - 1) plus the
// index of the top bit of the first digit. With 2^29 hex digits, a first digit of 7 gives
// 2147483644 + 2, which is MaxPosition, and 8 gives one more. Only counts are passed, so lengths
// no memory could hold can be tried.
TEST(HexBinaryText, TheHighestPositionATextNeedsIsKnownFromItsLengthAndFirstDigit) {
  using Devedizu::texttop::FitsBelowTop;
  constexpr std::size_t hexDigits = std::size_t{1} << 29;  // 4 * (2^29 - 1) + 3 is INT32_MAX
  // With a 64-bit size_t, huge / 4 + 2 is 2^62 + 1, and 4 * 2^62 wraps to 0. A plain
  // multiplication would take that row for a tiny number that fits.
  constexpr std::size_t huge = ~std::size_t{0};
  struct row {
    std::size_t digits;
    unsigned first, bitsPerDigit;
    bool fits;
  };
  const row rows[] = {
      {1, 1, 4, true},
      {1, 15, 4, true},
      {hexDigits - 1, 15, 4, true},
      {hexDigits, 7, 4, true},  // highest position MaxPosition, exactly
      {hexDigits, 4, 4, true},
      {hexDigits, 8, 4, false},  // MaxPosition + 1
      {hexDigits, 15, 4, false},
      {hexDigits + 1, 1, 4, false},
      {huge, 1, 4, false},  // no wrap at 64 bits
      {huge / 4 + 2, 1, 4, false},
      {1, 1, 1, true},
      {static_cast<std::size_t>(MaxPosition) + 1, 1, 1, true},  // highest position MaxPosition
      {static_cast<std::size_t>(MaxPosition) + 2, 1, 1, false},
      {huge, 1, 1, false},
  };
  for (const row& r : rows)
    EXPECT_EQ(FitsBelowTop(r.digits, r.first, r.bitsPerDigit), r.fits)
        << r.digits << " digits of " << r.bitsPerDigit << " bits from " << r.first;
}

TEST(HexBinaryText, HexAtTheHighestPosition) {
  // 2^29 hex digits reach position MaxPosition with a first digit up to 7.
  constexpr std::size_t digits = std::size_t{1} << 29;
  {
    // The inner block frees this string of 2^29 characters before the next one of that size is
    // built. MaxPosition is bit 2 of the top digit, hence the '4'.
    const std::string top = Devedizu::BitsToHex({MaxPosition});
    ASSERT_EQ(top.size(), digits);
    EXPECT_EQ(top.front(), '4');
    EXPECT_EQ(top.find_first_not_of('0', 1), std::string::npos);
  }
  // One character in front of the 2^29 digits, for a leading zero or one
  // digit too many.
  std::string text(digits + 1, '0');
  // This view shares the buffer of text, so each later write to text[1] changes its first digit
  // without a copy. The string must not be resized while the view is in use.
  const std::string_view significant = std::string_view(text).substr(1);
  // The verdict is dropped here, because a refusal would show as {3, 9} in the returned list.
  const auto parse = [](std::string_view t) {
    integers number = {3, 9};
    Devedizu::ParseHexBits(t, number);
    return number;
  };
  text[1] = '4';
  EXPECT_EQ(parse(significant), (integers{MaxPosition}));
  EXPECT_EQ(parse(text), (integers{MaxPosition})) << "a leading zero counts towards the top";
  // 7 sets bits 0 to 2 of the top digit, which are the last three positions allowed.
  text[1] = '7';
  EXPECT_EQ(parse(significant), (integers{MaxPosition - 2, MaxPosition - 1, MaxPosition}));
  // Both digits have bit 3 set, which is MaxPosition + 1. A number too large is thrown as an
  // exception, not returned as a flaw.
  for (const char first : {'8', 'F'}) {
    text[1] = first;
    integers number = {3, 9};
    EXPECT_THROW(Devedizu::ParseHexBits(significant, number), std::overflow_error) << first;
    EXPECT_EQ(number, (integers{3, 9})) << "the output changed although the call failed";
  }
  // A first digit of 1 would fit in the view alone. The 1 put in front of it makes 2^29 + 1
  // significant digits, so here the count is what overflows.
  text[1] = '1';
  text[0] = '1';
  integers number = {3, 9};
  EXPECT_THROW(Devedizu::ParseHexBits(text, number), std::overflow_error);
  EXPECT_EQ(number, (integers{3, 9}));
  // A bad character anywhere is a flaw, reported before the length counts.
  text.back() = 'x';
  // The text is still one digit too long, so judging the length first would throw here instead of
  // returning a verdict.
  EXPECT_EQ(Devedizu::ParseHexBits(text, number).problem, Devedizu::flaw::nondigit);
}

}  // namespace
