// Merge, addition, subtraction, reversal and division on small numbers whose
// answers are worked out by hand, and the addition at the highest position.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "Devedizu/arithmetic.hpp"
#include "Devedizu/multiply.hpp"
#include "Devedizu/shift.hpp"

namespace {

using Devedizu::integers;

std::string Show(const integers& a) {
  return ::testing::PrintToString(a);
}

TEST(MergeBits, TakesEveryEntryInOrderAndUsesUpItsInputs) {
  struct Case {
    integers a, b, merged, aAfter, bAfter;
  };
  const Case cases[] = {
      {{0, 2, 3}, {2, 5}, {0, 2, 2, 3, 5}, {6, 6, 6}, {6, 6}},
      {{2, 5}, {0, 2, 3}, {0, 2, 2, 3, 5}, {6, 6}, {6, 6, 6}},
      {{4}, {4}, {4, 4}, {5}, {5}},
      {{0, 1}, {7}, {0, 1, 7}, {8, 8}, {8}},
      {{7}, {0, 1}, {0, 1, 7}, {8}, {8, 8}},
      // An empty input leaves both as they were.
      {{}, {1, 4}, {1, 4}, {}, {1, 4}},
      {{1, 4}, {}, {1, 4}, {1, 4}, {}},
      {{}, {}, {}, {}, {}},
      // At the top of the range the used-up inputs hold MaxPosition + 1.
      {{Devedizu::MaxPosition}, {0}, {0, Devedizu::MaxPosition}, {INT32_MAX}, {INT32_MAX}},
      {{0}, {Devedizu::MaxPosition}, {0, Devedizu::MaxPosition}, {INT32_MAX}, {INT32_MAX}},
  };
  for (const auto& c : cases) {
    integers a = c.a, b = c.b;
    EXPECT_EQ(Devedizu::MergeBits(a, b), c.merged) << Show(c.a) << " " << Show(c.b);
    EXPECT_EQ(a, c.aAfter) << "a used up by the merge of " << Show(c.a) << " " << Show(c.b);
    EXPECT_EQ(b, c.bAfter) << "b used up by the merge of " << Show(c.a) << " " << Show(c.b);
  }
}

struct BinaryCase {
  integers a, b, expected;
};

TEST(AddBits, FoldsEqualPositionsIntoCarries) {
  const BinaryCase cases[] = {
      {{}, {}, {}},
      {{}, {1, 4}, {1, 4}},
      {{1, 4}, {}, {1, 4}},
      {{0, 1}, {0, 1}, {1, 2}},           // 3 + 3 = 6
      {{0, 1, 2, 3}, {0}, {4}},           // 15 + 1 = 16, a carry through four positions
      {{0}, {0, 1, 2, 3}, {4}},           //
      {{0, 1, 2}, {0, 1, 2}, {1, 2, 3}},  // 7 + 7 = 14
      {{0, 1, 3}, {0, 1, 2}, {1, 4}},     // 11 + 7 = 18
      {{1, 3, 5}, {1, 3, 5}, {2, 4, 6}},  // the same number twice: every position up one
      {{0, 2, 4}, {1, 3, 5}, {0, 1, 2, 3, 4, 5}},
      {{1, 2, 3}, {0, 1, 2, 3}, {0, 2, 3, 4}},  // 14 + 15 = 29
      {{5, 6}, {5, 6}, {6, 7}},
      {{Devedizu::MaxPosition}, {Devedizu::MaxPosition}, {INT32_MAX}},
      // Above MaxPosition a carry out of the top stays at the top, never
      // wrapping to a negative position.
      {{INT32_MAX}, {INT32_MAX}, {INT32_MAX}},
  };
  for (const auto& c : cases) {
    const integers a = c.a, b = c.b;
    EXPECT_EQ(Devedizu::AddBits(a, b), c.expected) << Show(c.a) << " + " << Show(c.b);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
  }
}

TEST(AddBits, AtTheTopReportsNothingAndACarryOutOfTheTopStaysThere) {
  // The sum of operands at or below MaxPosition may need MaxPosition + 1 and
  // gets it; only a carry out of MaxPosition + 1 itself, from an operand that
  // already holds it, stays there instead of wrapping below 0, and that sum
  // falls short of the true one. Neither throws, where the product and the
  // shift up of the same numbers do.
  constexpr std::int32_t M = Devedizu::MaxPosition;
  constexpr std::int32_t Over = M + 1;  // INT32_MAX
  const BinaryCase cases[] = {
      // True sums.
      {{M}, {M}, {Over}},
      {{M - 1, M}, {M - 1}, {Over}},  // a carry through M into M + 1
      {{M - 1, M}, {M - 1, M}, {M, Over}},
      {{0, M}, {M}, {0, Over}},
      {{0}, {Over}, {0, Over}},
      // Carries out of M + 1: the top stays, the sum is short of the true one.
      {{Over}, {Over}, {Over}},  // 2^(M + 1) twice would be 2^(M + 2)
      {{0, Over}, {0, Over}, {1, Over}},
      {{M, Over}, {M}, {Over}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.a) + " + " + Show(c.b));
    integers sum;
    EXPECT_NO_THROW(sum = Devedizu::AddBits(c.a, c.b));
    EXPECT_EQ(sum, c.expected);
    EXPECT_EQ(Devedizu::AddBits(c.b, c.a), c.expected);
  }
  // {M} + {M} added to itself gives itself back.
  const integers top = Devedizu::AddBits({M}, {M});
  EXPECT_EQ(Devedizu::AddBits(top, top), top);
  EXPECT_THROW(Devedizu::MultiplyBits({M}, {1}), std::overflow_error);
  EXPECT_THROW(Devedizu::ShiftUpBits({M}, 1), std::overflow_error);
}

TEST(AddBits, TakesTheSameArrayAsBothOperands) {
  integers a = {0, 3, 4};
  a = Devedizu::AddBits(a, a);
  EXPECT_EQ(a, (integers{1, 4, 5}));
}

TEST(SubtractBits, GivesTheAbsoluteDifference) {
  const BinaryCase cases[] = {
      {{}, {}, {}},
      {{1, 4}, {1, 4}, {}},
      {{1, 4}, {}, {1, 4}},
      {{}, {1, 4}, {1, 4}},
      {{0, 2, 3}, {1, 2}, {0, 1, 2}},  // 13 - 6 = 7
      {{1, 2}, {0, 2, 3}, {0, 1, 2}},  // and in the other order
      {{0, 1, 2}, {1, 2}, {0}},        // 7 - 6 = 1, with an empty complement
      {{4}, {0}, {0, 1, 2, 3}},        // 16 - 1 = 15, a borrow through four positions
      {{0}, {4}, {0, 1, 2, 3}},
      {{10}, {9}, {9}},
      {{0, 10}, {9}, {0, 9}},
      {{3, 4}, {0, 1, 2, 3}, {0, 3}},  // 24 - 15 = 9
      // The highest positions allowed, whose difference reaches the top.
      {{Devedizu::MaxPosition - 1, Devedizu::MaxPosition},
       {Devedizu::MaxPosition},
       {Devedizu::MaxPosition - 1}},
      {{Devedizu::MaxPosition}, {Devedizu::MaxPosition - 1}, {Devedizu::MaxPosition - 1}},
  };
  for (const auto& c : cases) {
    const integers a = c.a, b = c.b;
    EXPECT_EQ(Devedizu::SubtractBits(a, b), c.expected) << Show(c.a) << " - " << Show(c.b);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
  }
}

TEST(ReverseBits, ReversesInPlace) {
  struct Case {
    integers a, reversed;
  };
  const Case cases[] = {
      {{}, {}}, {{4}, {4}}, {{1, 2}, {2, 1}}, {{1, 2, 3}, {3, 2, 1}}, {{0, 5, 7, 9}, {9, 7, 5, 0}},
  };
  for (const auto& c : cases) {
    integers a = c.a;
    Devedizu::ReverseBits(a);
    EXPECT_EQ(a, c.reversed) << Show(c.a);
  }
}

TEST(DivideBits, GivesQuotientAndRemainder) {
  struct Case {
    const char* name;
    integers a, b, quotient, remainder;
  };
  const Case cases[] = {
      {"any / 0", {1, 3, 4}, {}, {}, {}},
      {"0 / 0", {}, {}, {}, {}},
      {"0 / 18", {}, {1, 4}, {}, {}},
      {"5 / 18", {0, 2}, {1, 4}, {}, {0, 2}},
      {"18 / 18", {1, 4}, {1, 4}, {0}, {}},
      {"12 / 3", {2, 3}, {0, 1}, {2}, {}},
      {"26 / 1", {1, 3, 4}, {0}, {1, 3, 4}, {}},
      {"26 / 4", {1, 3, 4}, {2}, {1, 2}, {1}},
      {"100 / 7", {2, 5, 6}, {0, 1, 2}, {1, 2, 3}, {1}},  // the lined-up divisor is too large
      {"45 / 5", {0, 2, 3, 5}, {0, 2}, {0, 3}, {}},       // the lined-up divisor fits at once
      {"255 / 16", {0, 1, 2, 3, 4, 5, 6, 7}, {4}, {0, 1, 2, 3}, {0, 1, 2, 3}},
      {"256 / 255", {8}, {0, 1, 2, 3, 4, 5, 6, 7}, {0}, {0}},
      {"2^40 / 3",
       {40},
       {0, 1},
       {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38},
       {0}},
      {"(2^top + 2^(top-1)) / 2^top",
       {Devedizu::MaxPosition - 1, Devedizu::MaxPosition},
       {Devedizu::MaxPosition},
       {0},
       {Devedizu::MaxPosition - 1}},
      {"2^top / 2^(top-1)", {Devedizu::MaxPosition}, {Devedizu::MaxPosition - 1}, {1}, {}},
  };
  for (const auto& c : cases) {
    const integers a = c.a, b = c.b;
    integers quotient = {7, 8}, remainder = {9};  // overwritten, whatever they held
    Devedizu::DivideBits(a, b, quotient, remainder);
    EXPECT_EQ(quotient, c.quotient) << c.name;
    EXPECT_EQ(remainder, c.remainder) << c.name;
    EXPECT_EQ(a, c.a) << c.name;
    EXPECT_EQ(b, c.b) << c.name;
  }
}

TEST(DivideBits, WritesIntoTheOperandsOwnVariables) {
  // For every way the outputs can alias the operands: 100 / 7 = 14 rest 2,
  // and the early answers 5 / 18 = 0 rest 5 and 18 / 18 = 1 rest 0.
  enum class Outputs { IntoAAndB, IntoBAndA, RemainderIntoA };
  struct Case {
    integers a, b;
    Outputs outputs;
    integers quotient, remainder;
  };
  const Case cases[] = {
      {{2, 5, 6}, {0, 1, 2}, Outputs::IntoAAndB, {1, 2, 3}, {1}},
      {{2, 5, 6}, {0, 1, 2}, Outputs::IntoBAndA, {1, 2, 3}, {1}},
      {{2, 5, 6}, {0, 1, 2}, Outputs::RemainderIntoA, {1, 2, 3}, {1}},
      {{0, 2}, {1, 4}, Outputs::IntoAAndB, {}, {0, 2}},
      {{0, 2}, {1, 4}, Outputs::RemainderIntoA, {}, {0, 2}},
      {{1, 4}, {1, 4}, Outputs::IntoBAndA, {0}, {}},
      {{1, 4}, {1, 4}, Outputs::RemainderIntoA, {0}, {}},
  };
  for (const auto& c : cases) {
    integers a = c.a, b = c.b, other;
    integers* quotient = &a;
    integers* remainder = &b;
    if (c.outputs == Outputs::IntoBAndA) std::swap(quotient, remainder);
    if (c.outputs == Outputs::RemainderIntoA) {
      quotient = &other;
      remainder = &a;
    }
    Devedizu::DivideBits(a, b, *quotient, *remainder);
    EXPECT_EQ(*quotient, c.quotient) << Show(c.a) << " / " << Show(c.b);
    EXPECT_EQ(*remainder, c.remainder) << Show(c.a) << " / " << Show(c.b);
  }
}

}  // namespace
