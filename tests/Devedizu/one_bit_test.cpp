// The one-bit routines: testing, setting and clearing one bit at every
// place a search can stop, at the highest position and past it, and the bit
// length and the count of 1-bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Devedizu/Devedizu.hpp"

namespace {

using Devedizu::integers;

using Devedizu::MaxPosition;
constexpr auto Above = static_cast<std::uint64_t>(MaxPosition) + 1;

TEST(OneBit, TestSetAndClearAgreeWithTheBitwiseOperations) {
  // Every position around and between the entries of a few numbers: each
  // place the search can stop, before the first entry, on each, between
  // two, after the last.
  const std::vector<integers> numbers = {
      {}, {0}, {5}, {0, 1}, {1, 4, 5, 9}, {0, 2, 3, 7, 8, 11, 12, 13, 30}, {0, 1, 2, 3, 4, 5, 6, 7},
  };
  for (const integers& a : numbers)
    for (std::uint64_t p = 0; p <= 32; ++p) {
      SCOPED_TRACE(::testing::PrintToString(a) + " at " + std::to_string(p));
      const integers bit = {static_cast<std::int32_t>(p)};
      EXPECT_EQ(Devedizu::TestBit(a, p), !Devedizu::AndBits(a, bit).empty());
      EXPECT_EQ(Devedizu::SetBit(a, p), Devedizu::OrBits(a, bit));
      EXPECT_EQ(Devedizu::ClearBit(a, p), Devedizu::AndNotBits(a, bit));
    }
}

TEST(OneBit, Edges) {
  struct row {
    integers a;
    std::uint64_t position;
    bool test;
    integers set, cleared;
  };
  const row rows[] = {
      {{}, 0, false, {0}, {}},
      {{}, static_cast<std::uint64_t>(MaxPosition), false, {MaxPosition}, {}},
      {{0}, 0, true, {0}, {}},
      {{3}, 2, false, {2, 3}, {3}},  // in front
      {{3}, 4, false, {3, 4}, {3}},  // at the end
      {{1, 3, 5}, 3, true, {1, 3, 5}, {1, 5}},
      {{1, 3, 5}, 4, false, {1, 3, 4, 5}, {1, 3, 5}},
      {{MaxPosition}, static_cast<std::uint64_t>(MaxPosition), true, {MaxPosition}, {}},
      {{0, MaxPosition},
       static_cast<std::uint64_t>(MaxPosition) - 1,
       false,
       {0, MaxPosition - 1, MaxPosition},
       {0, MaxPosition}},
      {{0, MaxPosition - 1},
       static_cast<std::uint64_t>(MaxPosition),
       false,
       {0, MaxPosition - 1, MaxPosition},
       {0, MaxPosition - 1}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(r.a) + " at " + std::to_string(r.position));
    EXPECT_EQ(Devedizu::TestBit(r.a, r.position), r.test);
    EXPECT_EQ(Devedizu::SetBit(r.a, r.position), r.set);
    EXPECT_EQ(Devedizu::ClearBit(r.a, r.position), r.cleared);
    // Into the operand's own variable.
    integers x = r.a;
    x = Devedizu::SetBit(x, r.position);
    EXPECT_EQ(x, r.set);
    x = r.a;
    x = Devedizu::ClearBit(x, r.position);
    EXPECT_EQ(x, r.cleared);
  }
}

TEST(OneBit, APositionAboveTheHighestIsZeroAndCannotBeSet) {
  // Above MaxPosition, and positions that a cut to 32 bits would turn into
  // ones the number holds: 2^32 + 5 is not 5, and -1 passed as a position is
  // not INT32_MAX or 0.
  const std::vector<std::pair<integers, std::uint64_t>> rows = {
      {{}, Above},
      {{MaxPosition}, Above},
      {{5}, (std::uint64_t{1} << 32) + 5},
      {{0}, std::uint64_t{1} << 32},
      {{0, 7}, ~std::uint64_t{0}},
      {{INT32_MAX}, static_cast<std::uint64_t>(INT32_MAX)},  // an array outside the contract
  };
  for (const auto& [a, position] : rows) {
    SCOPED_TRACE(::testing::PrintToString(a) + " at " + std::to_string(position));
    EXPECT_FALSE(Devedizu::TestBit(a, position));
    EXPECT_EQ(Devedizu::ClearBit(a, position), a);
    integers x = a;
    EXPECT_THROW(x = Devedizu::SetBit(x, position), std::overflow_error);
    EXPECT_EQ(x, a) << "the output changed although the call failed";
  }
}

TEST(OneBit, BitLengthAndCountOfOnes) {
  struct row {
    integers a;
    std::uint64_t length;
    std::size_t ones;
  };
  const row rows[] = {
      {{}, 0, 0},
      {{0}, 1, 1},
      {{1}, 2, 1},
      {{3, 7}, 8, 2},
      {{0, 1, 2, 3, 4, 5, 6, 7}, 8, 8},
      {{MaxPosition}, static_cast<std::uint64_t>(MaxPosition) + 1, 1},
      {{0, MaxPosition - 1, MaxPosition}, static_cast<std::uint64_t>(MaxPosition) + 1, 3},
  };
  for (const row& r : rows) {
    EXPECT_EQ(Devedizu::BitLength(r.a), r.length) << ::testing::PrintToString(r.a);
    EXPECT_EQ(Devedizu::CountOnes(r.a), r.ones) << ::testing::PrintToString(r.a);
  }
}

}  // namespace
