// Arrays that break the invariant, and positions beyond the highest allowed,
// through every routine: each call must end, stay within its arrays and
// overflow nothing (the sanitizer build checks the last two). The results are
// defined but carry no meaning, so beyond a few shapes they are not checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Devedizu/Devedizu.hpp"

namespace {

using Devedizu::integers;

constexpr std::int32_t Max = INT32_MAX;
constexpr std::int32_t Min = INT32_MIN;

// Broken arrays of small magnitude: any two of them may meet in one call.
const std::vector<integers> Small = {
    {},        {0},          {5, 3},          {3, 1, 2},    {2, 2},       {7, 7, 7}, {-1},
    {-3, -2},  {-2, -1},     {0, -1},         {-5, 4},      {4, -5},      {1, 0},    {0, 0, 1},
    {9, 0, 9}, {-1, -1, -1}, {30, 20, 10, 0}, {0, 1, 2, 3}, {1, 3, 2, 4}, {-40, 40}, {40, -40},
};

// Positions at the top and bottom of the 32-bit range. Operands meet only
// within the same group, where the spans that a subtraction and a division
// walk stay short.
const std::vector<integers> High = {
    {Max},     {Max - 1, Max}, {Max, Max},         {Max, Max - 1},
    {Max - 2}, {Max - 1},      {Max - 3, Max - 1}, {Max - 1, Max - 1},
};
const std::vector<integers> Low = {
    {Min}, {Min, Min + 1}, {Min + 1, Min}, {Min, Min}, {Min + 2},
};

// Every routine on every array of the group and on every pair.
void Exercise(const std::vector<integers>& group, bool convert) {
  for (const auto& a : group) {
    integers reversed = a;
    Devedizu::ReverseBits(reversed);
    EXPECT_EQ(reversed.size(), a.size());
    EXPECT_EQ(Devedizu::CopyBits(a), a);
    if (convert) Devedizu::BitsToDecimal(a);
    for (const auto& b : group) {
      SCOPED_TRACE(::testing::PrintToString(a) + " with " + ::testing::PrintToString(b));
      integers ma = a, mb = b;
      EXPECT_EQ(Devedizu::MergeBits(ma, mb).size(), a.size() + b.size());
      EXPECT_LE(Devedizu::AddBits(a, b).size(), a.size() + b.size());
      Devedizu::SubtractBits(a, b);
      Devedizu::LessBits(a, b);
      EXPECT_EQ(Devedizu::EqualBits(a, b), a == b);
      integers q = a, r = b;
      Devedizu::DivideBits(q, r, q, r);
      Devedizu::DivideBits(a, b, q, r);
      if (b.empty()) {
        EXPECT_TRUE(q.empty() && r.empty());
      }
    }
  }
}

TEST(BrokenArrays, EveryRoutineEndsSafely) {
  Exercise(Small, true);
}

TEST(BrokenArrays, PositionsAtTheTopOfTheRangeOverflowNothing) {
  // BitsToDecimal would need 2^31 doublings here; it is left out.
  Exercise(High, false);
}

TEST(BrokenArrays, PositionsAtTheBottomOfTheRangeOverflowNothing) {
  Exercise(Low, true);
}

TEST(BrokenArrays, ANegativeSmallerOperandDoesNotWalkPastTheEndMarker) {
  // The complement walk meets -1 only for a smaller operand that holds
  // negative positions in ascending order ending below -1.
  for (const integers& smaller : {integers{-3, -2}, integers{-4, -3, -2}, integers{-2}}) {
    Devedizu::SubtractBits({5}, smaller);
    Devedizu::SubtractBits(smaller, {5});
  }
}

TEST(BrokenArrays, DivisionEndsWhenTheRemainderNeverShrinks) {
  // Unsorted and repeated positions, so that a subtraction need not lower the
  // working remainder; the loop is bounded by the quotient's room.
  const std::vector<std::pair<integers, integers>> cases = {
      {{9, 0, 9}, {9}},  {{7, 7, 7}, {7}},       {{5, 3}, {3}},       {{0, 40}, {-40, 40}},
      {{40}, {40, -40}}, {{30, 20, 10, 0}, {0}}, {{3, 1, 2}, {1, 0}}, {{12}, {-1, -1, -1}},
  };
  for (const auto& [a, b] : cases) {
    integers q, r;
    Devedizu::DivideBits(a, b, q, r);
    const std::int64_t room = std::max<std::int64_t>(0, std::int64_t{a.back()} - b.back() + 1);
    EXPECT_LE(static_cast<std::int64_t>(q.size()), room);
  }
}

TEST(BrokenArrays, BitsToDecimalCountsFromTheTopUntilTheFirstBrokenEntry) {
  // From the last entry down, each entry counts while it is not negative and
  // lies below the one counted before it; the first that is not ends the
  // count, with every entry before it.
  const std::pair<integers, const char*> cases[] = {
      {{-1}, "0"},      {{5, -1}, "0"}, {{3, -1}, "0"},       {{-3, -2}, "0"},
      {{3, 3}, "8"},    {{5, 3}, "8"},  {{3, 1, 2}, "6"},     {{0, -1, 4}, "16"},
      {{0, 5, 3}, "8"}, {{1, 0}, "1"},  {{0, 2, 1, 3}, "10"}, {{0, 1, 2, 2}, "4"},
  };
  for (const auto& [a, text] : cases)
    EXPECT_EQ(Devedizu::BitsToDecimal(a), text) << ::testing::PrintToString(a);
}

TEST(BrokenArrays, DecimalTextOfAnyBytesKeepsTheInvariant) {
  std::string bytes;
  for (int c = 0; c < 256; ++c)
    bytes.push_back(static_cast<char>(c));
  const integers bits = Devedizu::DecimalToBits(bytes);
  for (std::size_t i = 1; i < bits.size(); ++i)
    ASSERT_LT(bits[i - 1], bits[i]);
  // Only the ten digits count, each where it stands, the rest as zeros.
  std::string digitsOnly;
  for (const char c : bytes)
    digitsOnly.push_back(c >= '0' && c <= '9' ? c : '0');
  EXPECT_EQ(bits, Devedizu::DecimalToBits(digitsOnly));
}

}  // namespace
