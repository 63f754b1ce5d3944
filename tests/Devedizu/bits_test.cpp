// Decimal conversion, comparison and copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Devedizu/bits.hpp"
#include "text/halving_count.hpp"

namespace {

using Devedizu::integers;

// Used in both directions: the DecimalToBits tables go from text to bits, the BitsToDecimal table
// from bits to text.
struct TextCase {
  std::string text;
  integers bits;
};

TEST(DecimalToBits, GivesThePositionsOfTheOneBits) {
  // Zero has no one bits, so all its spellings give the empty array. As a worked row, 99 = 64 + 32
  // + 2 + 1 gives {0, 1, 5, 6}.
  const TextCase cases[] = {
      {"", {}},     // the text of an all-zero draw: zero
      {"0", {}},    //
      {"00", {}},   //
      {"1", {0}},   //
      {"01", {0}},  // a leading zero
      {"007", {0, 1, 2}},
      {"10", {1, 3}},
      {"9", {0, 3}},  // the most bits one digit can give
      {"99", {0, 1, 5, 6}},
      {"256", {8}},
      {"255", {0, 1, 2, 3, 4, 5, 6, 7}},
      {"4294967296", {32}},
      {"18446744073709551615",
       {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
        22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
        44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Devedizu::DecimalToBits(c.text), c.bits) << c.text;
}

TEST(DecimalToBits, CountsACharacterThatIsNoDigitAsZero) {
  // The literal after \xff is split because a hex escape would otherwise take in the following 1.
  // The last row passes its length explicitly, since a string built from the bare literal would
  // end before the zero byte; that byte counts as a digit 0, making 10.
  const TextCase cases[] = {
      {"x", {}},
      {"1a", {1, 3}},  // "10"
      {"/", {}},
      {":5", {0, 2}},  // the neighbours of "0" and "9"
      {"\xff"
       "1",
       {0}},
      {std::string("1\0", 2), {1, 3}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Devedizu::DecimalToBits(c.text), c.bits) << c.text;
}

TEST(BitsToDecimal, GivesTheDecimalTextWithoutLeadingZeros) {
  // The empty array gives "0", not an empty text, so an empty text does not survive a round trip.
  // The last row is 2^63 + 1, with a wide gap between its two bits.
  const TextCase cases[] = {
      {"0", {}},
      {"1", {0}},
      {"10", {1, 3}},
      {"7", {0, 1, 2}},
      {"256", {8}},
      {"4294967296", {32}},
      {"9223372036854775809", {0, 63}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Devedizu::BitsToDecimal(c.bits), c.text) << c.text;
}

TEST(DecimalConversion, GivesBackEveryTextWithoutLeadingZeros) {
  // Long runs of one digit, and texts of the battery's length.
  std::string texts[] = {"1",
                         "9",
                         std::string(1000, '9'),
                         std::string(1, '1') + std::string(999, '0'),
                         std::string(1, '5') + std::string(998, '0') + "1",
                         std::string(500, '1') + std::string(500, '8')};
  // The round trip holds only for texts in normal form: "007" would come back as "7". A new text
  // here must therefore start with a non-zero digit.
  for (const auto& text : texts)
    EXPECT_EQ(Devedizu::BitsToDecimal(Devedizu::DecimalToBits(text)), text);
}

TEST(DoubleDecimal, DoublesAndAddsTheCarry) {
  struct Case {
    std::string text;
    bool carry;
    std::string doubled;
  };
  const Case cases[] = {
      {"", true, "1"},       {"", false, ""},      {"95", true, "191"}, {"5", false, "10"},
      {"0", false, "0"},     {"0", true, "1"},     {"4", true, "9"},    {"49", true, "99"},
      {"999", true, "1999"}, {"x", true, "1"},      // a non-digit counts as 0
      {"007", false, "014"}, {"007", true, "015"},  // leading zeros stay
  };
  for (const auto& c : cases)
    EXPECT_EQ(Devedizu::DoubleDecimal(c.text, c.carry), c.doubled) << c.text << " " << c.carry;
}

struct PairCase {
  integers a;
  integers b;
  bool expected;
};

TEST(LessBits, DecidesAtTheFirstDifferenceFromTheTop) {
  // Neither length nor the lowest entry decides: {2} is 4 and exceeds {0, 1}, which is 3. When one
  // array runs out while all entries from the top agree, it is the smaller, as 40 = {3, 5} is
  // below 42 = {1, 3, 5}. Equal numbers must give false, which std::set and std::sort require of
  // their comparison.
  const PairCase cases[] = {
      {{}, {}, false},
      {{}, {0}, true},
      {{0}, {}, false},
      {{3, 5}, {1, 3, 5}, true},
      {{1, 3, 5}, {3, 5}, false},
      {{2}, {0, 1}, false},
      {{0, 1}, {2}, true},
      {{1, 3, 5}, {1, 3, 5}, false},
      {{0, 4}, {1, 4}, true},
      {{1, 4}, {0, 4}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Devedizu::LessBits(c.a, c.b), c.expected)
        << ::testing::PrintToString(c.a) << " < " << ::testing::PrintToString(c.b);
  }
}

// The numeric order as the header of integers gives it, in a set and in a
// sort, against numbers listed in ascending order by hand; the vector's own <
// puts the same numbers in another order.
TEST(LessBits, OrdersASetAndASortByValue) {
  // Also the expected output of both checks below, so the entries must be distinct, in ascending
  // order and without leading zeros.
  const std::vector<std::string> ascending = {"0",
                                              "1",
                                              "2",
                                              "3",
                                              "8",
                                              "33",
                                              "255",
                                              "256",
                                              "4294967296",
                                              "4294967297",
                                              "18446744073709551615"};
  std::vector<integers> scrambled;
  // Steps of 7 modulo 11 reach each index once (0, 7, 3, 10, ...) because the two share no factor.
  // If the list grows to a multiple of 7, some numbers would repeat and others be missed.
  for (std::size_t i = 0; i < ascending.size(); ++i)
    scrambled.push_back(Devedizu::DecimalToBits(ascending[i * 7 % ascending.size()]));
  // Generic, so that one lambda serves both the set and the vector; comparing texts makes a
  // failure readable as numbers.
  const auto decimals = [](const auto& numbers) {
    std::vector<std::string> texts;
    for (const auto& n : numbers)
      texts.push_back(Devedizu::BitsToDecimal(n));
    return texts;
  };

  // The comparison is a function pointer type, so the function itself has to be passed in; a
  // default-made pointer would be null.
  std::set<integers, decltype(&Devedizu::LessBits)> set(&Devedizu::LessBits);
  // The second round offers every number again. The set treats two numbers as equal when neither
  // is less, so it must drop them all.
  for (int twice = 0; twice < 2; ++twice)
    set.insert(scrambled.begin(), scrambled.end());
  EXPECT_EQ(decimals(set), ascending);

  // Sorts a copy, because the last check needs the scrambled numbers too.
  std::vector<integers> sorted = scrambled;
  std::sort(sorted.begin(), sorted.end(), Devedizu::LessBits);
  EXPECT_EQ(decimals(sorted), ascending);

  // Shows that the list can tell the two orders apart; otherwise the checks above would also pass
  // with the vector's own comparison.
  EXPECT_NE(decimals(std::set<integers>(scrambled.begin(), scrambled.end())), ascending);
  EXPECT_TRUE((integers{0, 5} < integers{1}));  // 33 < 2 by the vector's own <
}

TEST(EqualBits, ComparesEveryEntry) {
  // Covers a shared beginning with different lengths, a difference in the last entry only, and one
  // in the first only.
  const PairCase cases[] = {
      {{}, {}, true},         {{1}, {1, 2}, false},    {{1, 2}, {1, 3}, false},
      {{1, 2}, {1, 2}, true}, {{1, 2}, {0, 2}, false}, {{}, {0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Devedizu::EqualBits(c.a, c.b), c.expected)
        << ::testing::PrintToString(c.a) << " == " << ::testing::PrintToString(c.b);
  }
}

TEST(CopyBits, MakesAnIndependentArray) {
  const integers source = {1, 3, 5};
  integers copy = Devedizu::CopyBits(source);
  EXPECT_EQ(copy, source);
  // Changing an entry and then growing the copy would each show in the source if the two shared
  // storage.
  copy[1] = 4;
  copy.push_back(9);
  EXPECT_EQ(source, (integers{1, 3, 5}));
}

TEST(DecimalToBits, MakesOnePassPerBitAndGoesOverLeadingZerosOnce) {
  // The passes start at the group of the first non-zero digit: the zeros
  // before that group are gone over by the first pass only, however many
  // there are.
  struct Case {
    std::size_t zeros;
    std::string number;
    integers bits;
  };
  const Case cases[] = {
      {60000, "1", {0}},
      {60000, "7", {0, 1, 2}},
      {5000, "1024", {10}},
      {0, "1024", {10}},
      {7, "1", {0}},  // the zeros and the digit in one limb, or not
      {8, "1", {0}},
      {9, "1", {0}},
      {10, "1", {0}},
      {70, "1024", {10}},  // the zeros and the number in one group, or not
      {71, "1024", {10}},
      {72, "1024", {10}},
      {73, "1024", {10}},
      {60000, "", {}},  // zeros alone: no pass
      {0, "", {}},
      {3, std::string(100, '9'), Devedizu::DecimalToBits(std::string(100, '9'))},
  };
  constexpr std::size_t Group = Devedizu::halving::DigitsPerGroup;
  for (const auto& c : cases) {
    const std::string text = std::string(c.zeros, '0') + c.number;
    SCOPED_TRACE(std::to_string(c.zeros) + " zeros and \"" + c.number + '"');
    const std::uint64_t digitsBefore = Devedizu::halving::DigitsHalved();
    const std::uint64_t passesBefore = Devedizu::halving::PassesMade();
    EXPECT_EQ(Devedizu::DecimalToBits(text), c.bits);
    const std::uint64_t halved = Devedizu::halving::DigitsHalved() - digitsBefore;
    const std::uint64_t passes = Devedizu::halving::PassesMade() - passesBefore;
    EXPECT_EQ(passes, c.bits.empty() ? 0 : static_cast<std::uint64_t>(c.bits.back()) + 1);
    if (passes == 0) {
      EXPECT_EQ(halved, 0u);
      continue;
    }
    // One pass over the whole text, then one per bit over at most the
    // digits from the group of the first non-zero one.
    EXPECT_GE(halved, text.size());
    EXPECT_LE(halved, text.size() + (passes - 1) * (c.number.size() + Group - 1))
        << "the halving passes went over the " << c.zeros << " leading zeros again and again";
  }
}

}  // namespace
