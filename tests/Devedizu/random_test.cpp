// The random digit texts of the battery.
#include <gtest/gtest.h>

#include "Devedizu/random.hpp"
#include "gmp_battery.hpp"

namespace {

constexpr std::uint32_t Multiplier = 134775813u;

// The state before `state`: the generator's step run backwards, with the
// inverse of the odd multiplier modulo 2^32 (Newton's iteration, which
// doubles the correct low bits each round).
std::uint32_t StateBefore(std::uint32_t state) {
  std::uint32_t inverse = Multiplier;
  for (int i = 0; i < 5; ++i)
    inverse *= 2u - Multiplier * inverse;
  return (state - 1u) * inverse;
}

class RandomDecimal : public ::testing::Test {
 protected:
  void SetUp() override {
    Devedizu::RandomState = 0;
  }
  void TearDown() override {
    Devedizu::RandomState = 0;
  }
};

TEST_F(RandomDecimal, TheFirstDrawsOfARunDropTheirLeadingZeros) {
  // The digits 0, 0, 9, 2, 3, 7.
  EXPECT_EQ(Devedizu::RandomDecimal(6), "9237");
  std::uint32_t state = gmpbattery::FirstState;
  gmpbattery::DrawDecimal(state, 6);
  EXPECT_EQ(Devedizu::RandomState, state);
}

TEST_F(RandomDecimal, RoundsAHalfToTheEvenNeighbour) {
  struct Case {
    std::uint32_t state;  // after the draw
    const char* digit;
  };
  const Case cases[] = {
      {1u << 30, "2"},        // 10x = 2.5
      {3u << 30, "8"},        // 10x = 7.5
      {(1u << 30) + 1, "3"},  // just above a half
      {(3u << 30) - 1, "7"},  // just below a half
      {0xFFFFFFFFu, ""},      // 10x rounds to 10, which is the digit 0
      {429496729u, "1"},      // 10x just below 1
      {214748365u, "1"},      // 10x just above 0.5
      {214748364u, ""},       // 10x just below 0.5
  };
  for (const auto& c : cases) {
    Devedizu::RandomState = StateBefore(c.state);
    EXPECT_EQ(Devedizu::RandomDecimal(1), c.digit) << c.state;
    EXPECT_EQ(Devedizu::RandomState, c.state);
  }
}

TEST_F(RandomDecimal, ACountOfZeroOrLessDrawsNothing) {
  Devedizu::RandomState = 12345;
  for (const std::int32_t count : {0, -1, INT32_MIN}) {
    EXPECT_EQ(Devedizu::RandomDecimal(count), "");
    EXPECT_EQ(Devedizu::RandomState, 12345u);
  }
}

TEST_F(RandomDecimal, FollowsTheFloatingPointReference) {
  // A hundred thousand draws, compared with rounding done on doubles.
  std::uint32_t state = gmpbattery::FirstState;
  for (int pass = 0; pass < 100; ++pass) {
    ASSERT_EQ(Devedizu::RandomDecimal(1000), gmpbattery::DrawDecimal(state, 1000)) << pass;
    ASSERT_EQ(Devedizu::RandomState, state);
  }
}

}  // namespace
