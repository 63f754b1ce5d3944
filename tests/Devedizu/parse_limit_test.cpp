// The parse's limit on the digits at its edge: short texts on both sides of
// small limits through the seam, the limit itself against the arithmetic
// behind it, and a real text of one digit too many refused at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "text/halving_count.hpp"
#include "text/parse.hpp"

namespace {

using Devedizu::integers;
using Devedizu::halving::DigitsHalved;
using Devedizu::parsing::MostDigits;
using Devedizu::parsing::ParseDecimalUpTo;

TEST(ParseLimit, IsTheMostDigitsWhoseEveryNumberFits) {
  // 2^(MaxPosition + 1) = 10^((MaxPosition + 1) * log10 2) = 10^646456992.94...:
  // every number of 646456992 digits lies below it, and the largest of
  // 646456993 above. A double's rounding error here is some 10^-7, far from
  // moving .94 across a whole number.
  const double exponent = (static_cast<double>(Devedizu::MaxPosition) + 1) * std::log10(2.0);
  EXPECT_EQ(MostDigits, static_cast<std::size_t>(std::floor(exponent)));
  EXPECT_EQ(MostDigits, 646456992u);
}

TEST(ParseLimit, TakesTheLimitsDigitsAndRefusesOneMoreLeadingZerosNotCounting) {
  struct row {
    std::string text;
    std::size_t most;
    bool taken;
  };
  const std::vector<row> rows = {
      {"12345", 5, true},      {"99999", 5, true},
      {"123456", 5, false},    {"100000", 5, false},  // zeros after the first other digit count
      {"00012345", 5, true},   {"0000099999", 5, true},
      {"000123456", 5, false},  // nor do leading zeros hide one digit too many
      {"0000000", 5, true},     // zero, however many zeros it is written with
      {"9", 1, true},          {"10", 1, false},
      {"0000009", 1, true},    {"0", 0, true},
      {"000", 0, true},        {"1", 0, false},
      {"001", 0, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE('"' + r.text + "\" with at most " + std::to_string(r.most) + " digits");
    const integers before = {2, 6};
    integers number = before;
    const std::uint64_t halved = DigitsHalved();
    if (r.taken) {
      const Devedizu::verdict v = ParseDecimalUpTo(r.text, number, r.most);
      EXPECT_EQ(v.problem, Devedizu::flaw::none);
      EXPECT_EQ(v.position, r.text.size());
      EXPECT_EQ(number, Devedizu::DecimalToBits(r.text));
    } else {
      EXPECT_THROW(ParseDecimalUpTo(r.text, number, r.most), std::overflow_error);
      EXPECT_EQ(number, before) << "the number changed although the text was refused";
      EXPECT_EQ(DigitsHalved(), halved) << "the refused text was converted";
    }
  }
  // A character that is not a digit is what a text that is not a number
  // reports, whatever its length.
  integers number = {2, 6};
  const Devedizu::verdict v = ParseDecimalUpTo("1234567x", number, 5);
  EXPECT_EQ(v.problem, Devedizu::flaw::nondigit);
  EXPECT_EQ(v.position, 7u);
}

TEST(ParseLimit, ATextOfOneDigitTooManyIsRefusedAtOnce) {
  // Converted, such a text would take hours: a limit that let it through
  // would hang this test rather than fail it, so the limit and the edge of
  // its check are made sure of first.
  ASSERT_EQ(MostDigits, 646456992u);
  integers small;
  ASSERT_THROW(ParseDecimalUpTo("123456", small, 5), std::overflow_error);
  // 646456993 ones, once as they are and once behind three zeros.
  constexpr std::size_t zeros = 3;
  std::string text(zeros + MostDigits + 1, '1');
  text.replace(0, zeros, zeros, '0');
  const std::string_view all = text;
  for (const std::string_view digits : {all.substr(zeros), all}) {
    SCOPED_TRACE(std::to_string(digits.size()) + " characters");
    const integers before = {2, 6};
    integers number = before;
    const std::uint64_t halved = DigitsHalved();
    EXPECT_THROW(Devedizu::ParseDecimalBits(digits, number), std::overflow_error);
    EXPECT_EQ(number, before) << "the number changed although the text was refused";
    EXPECT_EQ(DigitsHalved(), halved) << "the refused text was converted";
  }
}

}  // namespace
