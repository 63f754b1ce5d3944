// The edges of the product, the shifts, the bitwise operations, the checked
// conversions and the three-way comparison: empty operands, one entry, the
// highest position, results that would pass it, texts that are not numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "operands.hpp"

namespace {

using Devedizu::integers;
using testoperands::AllPositions;

// Signed 32-bit like the entries, so it can stand inside the operand lists. A row below has 2^30 +
// (2^30 - 2) reach it exactly, so it is 2^31 - 2 and Max + 1 still fits an entry. Counts are cast
// to 64 bits before they go past it.
constexpr std::int32_t Max = Devedizu::MaxPosition;

TEST(Multiply, Edges) {
  struct row {
    integers a, b, product;
  };
  // An operand lists the positions of its 1-bits in ascending order, and {} is zero. {3} times {1,
  // 4} is 8 * 18 = 144 = 2^4 + 2^7: one entry moves the other list up by itself. With more
  // entries, equal sums of positions carry: {0, 1} squared gives 1 + 2 * 2 + 4 = 9, which is {0,
  // 3}.
  const std::vector<row> rows = {
      {{}, {}, {}},
      {{}, {0, 5}, {}},
      {{Max}, {}, {}},  // zero, whatever the other holds
      {{0}, {0}, {0}},
      {{0}, {1, 4}, {1, 4}},
      {{3}, {1, 4}, {4, 7}},
      {{0, 1}, {0, 1}, {0, 3}},                    // 3 * 3 = 9
      {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 5, 6, 7}},  // 15 * 15 = 225
      {AllPositions(0, 40), {0}, AllPositions(0, 40)},
      {AllPositions(0, 8), AllPositions(0, 8), {0, 9, 10, 11, 12, 13, 14, 15}},  // (2^8 - 1)^2
      {{1 << 30}, {(1 << 30) - 2}, {Max}},           // the highest position, exactly
      {{0, Max - 1}, {0, 1}, {0, 1, Max - 1, Max}},  // 3 * (2^(Max - 1) + 1)
      {{0, 1}, {Max - 1}, {Max - 1, Max}},           // 3 * 2^(Max - 1), just below 2^(Max + 1)
      {{0, 1, 2}, {Max - 2}, {Max - 2, Max - 1, Max}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(r.a) + " * " + ::testing::PrintToString(r.b));
    EXPECT_EQ(Devedizu::MultiplyBits(r.a, r.b), r.product);
    // The product must not depend on the order of the operands, so no row needs a mirrored twin.
    EXPECT_EQ(Devedizu::MultiplyBits(r.b, r.a), r.product);
  }
}

TEST(Multiply, AProductAboveTheHighestPositionThrowsAndChangesNothing) {
  // In the last two rows the tops add up to just Max, so a check of the tops alone would let them
  // through. 3 * 3 = 9 has its top bit at 3, and Max - 2 + 3 is Max + 1; 7 * 3 = 21 has it at 4,
  // and Max - 3 + 4 is Max + 1.
  const std::vector<std::pair<integers, integers>> rows = {
      {{1}, {Max}},  // the tops alone add up to Max + 1
      {{Max}, {Max}},
      {{0, 1}, {Max - 2, Max - 1}},     // 9 * 2^(Max - 2): a carry into Max + 1
      {{0, 1, 2}, {Max - 3, Max - 2}},  // 21 * 2^(Max - 3), the same way
  };
  for (const auto& [a, b] : rows) {
    SCOPED_TRACE(::testing::PrintToString(a) + " * " + ::testing::PrintToString(b));
    integers x = a;
    const integers y = b;
    // x is both operand and destination. The exception leaves before the assignment takes place,
    // so x has to keep its old entries.
    EXPECT_THROW(x = Devedizu::MultiplyBits(x, y), std::overflow_error);
    EXPECT_EQ(x, a) << "the output changed although the call failed";
    EXPECT_EQ(y, b);
    EXPECT_THROW(Devedizu::MultiplyBits(y, x), std::overflow_error);
    // The bound on kept storage has to hold after a failed product too, here after one throw in
    // each order.
    EXPECT_LE(Devedizu::KeptStorage(), Devedizu::KeptStorageLimit);
  }
}

TEST(Shift, Edges) {
  struct row {
    integers a;
    std::uint64_t count;
    // Where the shift up would pass Max, `up` is only a placeholder {} and the loop does not read
    // it.
    integers up, down;
  };
  const std::uint64_t huge = ~std::uint64_t{0};
  // {0, 3, 5} is 41. Up by 3 it is 328, each entry raised by 3; down by 3 it is 5, which is {0,
  // 2}: entries below the count drop out and the rest are lowered by it.
  const std::vector<row> rows = {
      {{}, 0, {}, {}},
      {{}, huge, {}, {}},  // zero stays zero
      {{0}, 0, {0}, {0}},
      {{0}, 1, {1}, {}},
      {{0, 3, 5}, 3, {3, 6, 8}, {0, 2}},
      {{0, 3, 5}, 5, {5, 8, 10}, {0}},
      {{0, 3, 5}, 6, {6, 9, 11}, {}},
      {{0}, static_cast<std::uint64_t>(Max), {Max}, {}},
      {{Max - 3, Max}, 3, {}, {Max - 6, Max - 3}},  // up throws: checked below
      {{Max}, static_cast<std::uint64_t>(Max), {}, {0}},
      {{Max}, huge, {}, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(r.a) + " by " + std::to_string(r.count));
    // Checked before the skip below, so that rows whose shift up throws still have their shift
    // down tested.
    EXPECT_EQ(Devedizu::ShiftDownBits(r.a, r.count), r.down);
    // The sum is taken in double because in 64-bit integers Max + (2^64 - 1) would wrap round to
    // Max - 1 and seem to fit. Sums near Max are exact in double. The test for empty has to come
    // first, as back() needs an entry; zero is then shifted up by any count.
    if (!r.a.empty() && r.a.back() + static_cast<double>(r.count) > Max) continue;
    EXPECT_EQ(Devedizu::ShiftUpBits(r.a, r.count), r.up);
  }
}

TEST(Shift, AShiftAboveTheHighestPositionThrowsAndChangesNothing) {
  // One entry too high is enough: {0, 1} by Max would put 0 on Max itself, but 1 on Max + 1.
  const std::vector<std::pair<integers, std::uint64_t>> rows = {
      {{Max}, 1},
      {{0}, static_cast<std::uint64_t>(Max) + 1},
      {{0, 1}, static_cast<std::uint64_t>(Max)},
      {{5}, ~std::uint64_t{0}},       // -1 passed as a count
      {{0}, std::uint64_t{1} << 32},  // not cut to 32 bits
      {{Max - 3, Max}, 3},
  };
  for (const auto& [a, count] : rows) {
    SCOPED_TRACE(::testing::PrintToString(a) + " by " + std::to_string(count));
    integers x = a;
    EXPECT_THROW(x = Devedizu::ShiftUpBits(x, count), std::overflow_error);
    EXPECT_EQ(x, a) << "the output changed although the call failed";
  }
}

TEST(Shift, CountsAroundAndBeyondThe32BitRange) {
  // Cut to 32 bits before the check, 2^32 would be a count of 0, 2^32 + 1 of
  // 1 and 2^32 + 5 of 5: {5} would go down to {5}, {4} and {0}, and up
  // unchanged. Every count here is above MaxPosition, so only zero goes up;
  // and every entry here is below every count, so all goes down to zero,
  // except the broken array's INT32_MAX at 2^31 - 1.
  const std::uint64_t counts[] = {
      (std::uint64_t{1} << 31) - 1, std::uint64_t{1} << 31,
      (std::uint64_t{1} << 32) - 1, std::uint64_t{1} << 32,
      (std::uint64_t{1} << 32) + 1, (std::uint64_t{1} << 32) + 5,
      std::uint64_t{1} << 63,       ~std::uint64_t{0},
  };
  const std::vector<integers> operands = {
      {}, {0}, {5}, {0, 7, 1000, Max}, {Max}, {INT32_MAX, 5, -3},
  };
  for (const integers& a : operands)
    for (const std::uint64_t count : counts) {
      SCOPED_TRACE(::testing::PrintToString(a) + " by " + std::to_string(count));
      const bool below = std::all_of(a.begin(), a.end(), [count](std::int32_t e) {
        // The sign is tested first, since -3 cast to 64 bits would become 2^64 - 3 and look larger
        // than nearly every count.
        return e < 0 || static_cast<std::uint64_t>(e) < count;
      });
      if (below) {
        EXPECT_EQ(Devedizu::ShiftDownBits(a, count), integers());
      }
      if (a.empty()) {
        EXPECT_EQ(Devedizu::ShiftUpBits(a, count), integers());
      } else {
        // Even the entry 0 under the smallest count, 2^31 - 1, would land on Max + 1.
        EXPECT_THROW(Devedizu::ShiftUpBits(a, count), std::overflow_error);
      }
    }
  // The one pair the loop passes over for the shift down: INT32_MAX lands on 0, while 5 and -3 are
  // below the count and drop out.
  EXPECT_EQ(Devedizu::ShiftDownBits({INT32_MAX, 5, -3}, INT32_MAX), integers{0});
}

TEST(Bitwise, Edges) {
  struct row {
    integers a, b, orBits, andBits, xorBits, andNotBits;
  };
  // In the last row only 9 is shared: it is the whole AND, appears once in the OR, and is missing
  // from the XOR and from a without b.
  const std::vector<row> rows = {
      {{}, {}, {}, {}, {}, {}},
      {{}, {1, 4}, {1, 4}, {}, {1, 4}, {}},
      {{1, 4}, {}, {1, 4}, {}, {1, 4}, {1, 4}},
      {{0}, {0}, {0}, {0}, {}, {}},
      {{0}, {1}, {0, 1}, {}, {0, 1}, {0}},
      {{0, 2}, {1, 2}, {0, 1, 2}, {2}, {0, 1}, {0}},
      {{0, 1, 2, 3}, {1, 3}, {0, 1, 2, 3}, {1, 3}, {0, 2}, {0, 2}},
      {{0, Max}, {Max}, {0, Max}, {Max}, {0}, {0}},
      {{5, 9, 20}, {0, 9, 30}, {0, 5, 9, 20, 30}, {9}, {0, 5, 20, 30}, {5, 20}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(r.a) + " with " + ::testing::PrintToString(r.b));
    EXPECT_EQ(Devedizu::OrBits(r.a, r.b), r.orBits);
    EXPECT_EQ(Devedizu::AndBits(r.a, r.b), r.andBits);
    EXPECT_EQ(Devedizu::XorBits(r.a, r.b), r.xorBits);
    EXPECT_EQ(Devedizu::AndNotBits(r.a, r.b), r.andNotBits);
    // AND-NOT is left out of the swapped checks because its operands are not interchangeable: {1,
    // 4} without {} is {1, 4}, but {} without {1, 4} is {}.
    EXPECT_EQ(Devedizu::OrBits(r.b, r.a), r.orBits);
    EXPECT_EQ(Devedizu::AndBits(r.b, r.a), r.andBits);
    EXPECT_EQ(Devedizu::XorBits(r.b, r.a), r.xorBits);
  }
}

TEST(Uint64, Edges) {
  const std::uint64_t top = std::uint64_t{1} << 63;
  const std::vector<std::pair<std::uint64_t, integers>> rows = {
      {0, {}},
      {1, {0}},
      {2, {1}},
      {10, {1, 3}},
      {top, {63}},
      {~std::uint64_t{0}, AllPositions(0, 64)},
      {std::uint64_t{1} << 32, {32}},
  };
  for (const auto& [value, bits] : rows) {
    SCOPED_TRACE(value);
    EXPECT_EQ(Devedizu::Uint64ToBits(value), bits);
    // Starts at a number no row holds, so that a conversion that returned true without writing
    // would show, even for zero.
    std::uint64_t back = 77;
    EXPECT_TRUE(Devedizu::BitsToUint64(bits, back));
    EXPECT_EQ(back, value);
  }
  // Too large, or not a number at all: false, the value as it was.
  for (const integers& a : {integers{64}, integers{0, 64}, integers{Max}, integers{-1},
                            integers{3, -1}, AllPositions(0, 65)}) {
    SCOPED_TRACE(::testing::PrintToString(a));
    std::uint64_t value = 77;
    // {0, 64} is 2^64 + 1, which cut to 64 bits would pass for 1. The call has to refuse it and
    // leave the 77 in place.
    EXPECT_FALSE(Devedizu::BitsToUint64(a, value));
    EXPECT_EQ(value, 77u);
  }
}

TEST(ParseDecimal, NumbersAndTextsThatAreNot) {
  struct row {
    std::string text;
    Devedizu::flaw problem;
    // The index of the first character that is not a digit, or the length of the text when all are
    // digits: 2 for "12a4", 3 for "007".
    std::size_t position;
    integers number;  // when it is one
  };
  using Devedizu::flaw;
  // Leading zeros count towards the position but not the number. The text with a zero byte gets
  // its length, 4, explicitly, since a plain literal would end at that byte; it is split in two
  // because "\03" would be read as one octal escape.
  const std::vector<row> rows = {
      {"", flaw::empty, 0, {}},
      {"0", flaw::none, 1, {}},
      {"00", flaw::none, 2, {}},
      {"1", flaw::none, 1, {0}},
      {"007", flaw::none, 3, {0, 1, 2}},
      {"10", flaw::none, 2, {1, 3}},
      {"18446744073709551616", flaw::none, 20, {64}},
      {"12a4", flaw::nondigit, 2, {}},
      {"-5", flaw::nondigit, 0, {}},
      {"+5", flaw::nondigit, 0, {}},
      {" 42", flaw::nondigit, 0, {}},
      {"42 ", flaw::nondigit, 2, {}},
      {"4 2", flaw::nondigit, 1, {}},
      {"1,000", flaw::nondigit, 1, {}},
      {"1.5", flaw::nondigit, 1, {}},
      {"0x10", flaw::nondigit, 1, {}},
      {"99\n", flaw::nondigit, 2, {}},
      {std::string("12\0"
                   "3",
                   4),
       flaw::nondigit,
       2,
       {}},
      {"7\xff", flaw::nondigit, 1, {}},
      {"/", flaw::nondigit, 0, {}},  // the characters on either side of the digits
      {":", flaw::nondigit, 0, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE('"' + r.text + '"');
    // Neither empty nor equal to any row's number, so "0" has to clear it to {}, and a refused
    // text has to leave it untouched.
    const integers before = {2, 6};
    integers number = before;
    const Devedizu::verdict v = Devedizu::ParseDecimalBits(r.text, number);
    EXPECT_EQ(v.problem, r.problem);
    EXPECT_EQ(v.position, r.position);
    EXPECT_EQ(number, r.problem == flaw::none ? r.number : before);
  }
}

TEST(Compare, Edges) {
  const auto less = std::strong_ordering::less;
  const auto equal = std::strong_ordering::equal;
  const auto greater = std::strong_ordering::greater;
  // The highest entry that differs decides, not the first one or the length: {3, 5} is 40 and
  // below {1, 3, 5}, which is 42, although 3 > 1; {2} is 4 and above {0, 1}, which is 3, although
  // it is shorter.
  const std::vector<std::tuple<integers, integers, std::strong_ordering>> rows = {
      {{}, {}, equal},
      {{}, {0}, less},
      {{0}, {}, greater},
      {{3, 5}, {1, 3, 5}, less},
      {{1, 3, 5}, {3, 5}, greater},
      {{2}, {0, 1}, greater},
      {{0, 1}, {2}, less},
      {{0, 4}, {0, 4}, equal},
      {{0, Max}, {1, Max}, less},
  };
  for (const auto& [a, b, order] : rows) {
    SCOPED_TRACE(::testing::PrintToString(a) + " <=> " + ::testing::PrintToString(b));
    EXPECT_TRUE(Devedizu::CompareBits(a, b) == order);
    // LessBits and EqualBits have to give the same verdict as the three-way comparison on every
    // row.
    EXPECT_EQ(Devedizu::CompareBits(a, b) < 0, Devedizu::LessBits(a, b));
    EXPECT_EQ(Devedizu::CompareBits(a, b) == 0, Devedizu::EqualBits(a, b));
  }
}

// The set reading of the bitwise operations, as mapping codes sets: 3 is
// {0, 1}, 6 is {1, 2}.
TEST(Bitwise, SetsUnionIntersectionDifference) {
  const integers three = Devedizu::Uint64ToBits(3), six = Devedizu::Uint64ToBits(6);
  std::uint64_t value = 0;
  // ASSERT rather than EXPECT: a failed conversion leaves `value` as it was, and the comparison
  // after it would then judge the number of an earlier step.
  ASSERT_TRUE(Devedizu::BitsToUint64(Devedizu::OrBits(three, six), value));
  EXPECT_EQ(value, 7u);
  ASSERT_TRUE(Devedizu::BitsToUint64(Devedizu::AndBits(three, six), value));
  EXPECT_EQ(value, 2u);
  ASSERT_TRUE(Devedizu::BitsToUint64(Devedizu::XorBits(three, six), value));
  EXPECT_EQ(value, 5u);
  ASSERT_TRUE(Devedizu::BitsToUint64(Devedizu::AndNotBits(three, six), value));
  EXPECT_EQ(value, 1u);
}

}  // namespace
