// Merge, addition, subtraction and reversal on small numbers whose answers are
// worked out by hand, and the addition at the highest position. The
// division's are in divide_test.cpp.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "Devedizu/arithmetic.hpp"
#include "Devedizu/multiply.hpp"
#include "Devedizu/shift.hpp"

namespace {

using Devedizu::integers;

// Prints the positions as they stand, not the decimal value, so a failure can be matched to its
// table row without relying on a conversion.
std::string Show(const integers& a) {
  return ::testing::PrintToString(a);
}

TEST(MergeBits, TakesEveryEntryInOrderAndUsesUpItsInputs) {
  // aAfter and bAfter hold what the call leaves in its two arguments. When both inputs have
  // entries, each entry becomes one more than the largest position in either input: {0, 2, 3} with
  // {2, 5} leaves only sixes.
  struct Case {
    integers a, b, merged, aAfter, bAfter;
  };
  // Equal entries are both kept, so a merge alone is not yet a sum in normal form: 13 and 36 give
  // {0, 2, 2, 3, 5}, still worth 49 but with position 2 twice.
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
    // The merge writes into its arguments, so each row works on copies and the table keeps the
    // original values for the messages.
    integers a = c.a, b = c.b;
    EXPECT_EQ(Devedizu::MergeBits(a, b), c.merged) << Show(c.a) << " " << Show(c.b);
    EXPECT_EQ(a, c.aAfter) << "a used up by the merge of " << Show(c.a) << " " << Show(c.b);
    EXPECT_EQ(b, c.bAfter) << "b used up by the merge of " << Show(c.a) << " " << Show(c.b);
  }
}

// Shared by the addition and subtraction tables. An array lists the positions of the one bits in
// ascending order, so {0, 1, 3} is 1 + 2 + 8 = 11 and the empty array is zero.
struct BinaryCase {
  integers a, b, expected;
};

TEST(AddBits, FoldsEqualPositionsIntoCarries) {
  // The row 11 + 7 shows both kinds of folding: two 0s become a 1, which makes three 1s; one stays
  // and two become a 2; the two 2s become a 3, and the two 3s a 4. What is left is {1, 4}, or 18.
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
    // Unlike MergeBits, addition must leave its operands as they were; merging them directly,
    // without copies, would show up here.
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

// Both operands and the target of the assignment are one variable: 25 + 25 = 50, so every position
// moves up by one.
TEST(AddBits, TakesTheSameArrayAsBothOperands) {
  integers a = {0, 3, 4};
  a = Devedizu::AddBits(a, a);
  EXPECT_EQ(a, (integers{1, 4, 5}));
}

TEST(SubtractBits, GivesTheAbsoluteDifference) {
  // The smaller number is taken from the larger whichever comes first, so no sign is needed. Equal
  // operands give the empty array; {0} would mean one.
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
  // Lengths zero to four cover both parities: an odd length has a middle entry that stays in
  // place, an even one has none.
  const Case cases[] = {
      {{}, {}}, {{4}, {4}}, {{1, 2}, {2, 1}}, {{1, 2, 3}, {3, 2, 1}}, {{0, 5, 7, 9}, {9, 7, 5, 0}},
  };
  for (const auto& c : cases) {
    integers a = c.a;
    Devedizu::ReverseBits(a);
    EXPECT_EQ(a, c.reversed) << Show(c.a);
  }
}

}  // namespace
