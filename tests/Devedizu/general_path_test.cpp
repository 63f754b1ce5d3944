// The general path and the canonical one of the addition and the subtraction
// on raw lists. Valid operands take the canonical path, the kernels and the
// complement walk that rely on what valid operands guarantee; arrays that
// break the invariant take the general one, the plain merge and carry pass.
// Run on valid operands, both must give the sum and the difference worked
// out bit by bit, so that a fault in the general path shows here rather than
// only on arrays whose results carry no meaning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "add.hpp"
#include "arena.hpp"
#include "operands.hpp"
#include "subtract.hpp"
#include "working_array.hpp"

namespace {

using Devedizu::integers;
using testoperands::Runs;
using workingarrays::WithSlack;

// Both paths on working arrays, which have the slack: the general one first.
constexpr bool Canonical[] = {false, true};

const char* Name(bool canonical) {
  return canonical ? "canonical path" : "general path";
}

// Pairs of valid operands: the lengths around the block sizes and the reads
// ahead, ties, disjoint and nested ranges, long carries.
std::vector<std::pair<integers, integers>> Operands() {
  std::vector<std::pair<integers, integers>> pairs = {
      {{0}, {0}},
      {{5}, {0}},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0}},
      {{0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {{1, 3, 5, 7, 9, 11}, {0, 2, 4, 6, 8, 10}},
      {{0, 1, 2}, {40, 41}},
      {{40, 41}, {0, 1, 2}},
      {{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  std::mt19937_64 random(19);
  for (const int spanA : {1, 2, 7, 9, 17, 64, 300, 2000})
    for (const int spanB : {1, 3, 8, 16, 65, 300}) {
      pairs.emplace_back(Runs(random, spanA), Runs(random, spanB));
      pairs.emplace_back(Runs(random, spanB), Runs(random, spanA));
    }
  return pairs;
}

std::string Show(const integers& a, const integers& b) {
  return ::testing::PrintToString(a) + " and " + ::testing::PrintToString(b);
}

// The reference: the numbers as rows of bits, added or subtracted with a
// carry or a borrow from position to position.
std::vector<int> Row(const integers& a, std::size_t width) {
  std::vector<int> row(width, 0);
  for (const std::int32_t p : a)
    row[static_cast<std::size_t>(p)] = 1;
  return row;
}

integers Positions(const std::vector<int>& row) {
  integers a;
  for (std::size_t p = 0; p < row.size(); ++p)
    if (row[p] != 0) a.push_back(static_cast<std::int32_t>(p));
  return a;
}

std::size_t Width(const integers& a, const integers& b) {
  return static_cast<std::size_t>(std::max(a.back(), b.back())) + 2;
}

integers Sum(const integers& a, const integers& b) {
  const std::size_t width = Width(a, b);
  std::vector<int> x = Row(a, width), y = Row(b, width), sum(width);
  int carry = 0;
  for (std::size_t p = 0; p < width; ++p) {
    const int digit = x[p] + y[p] + carry;
    sum[p] = digit % 2;
    carry = digit / 2;
  }
  return Positions(sum);
}

// |a - b|.
integers Difference(const integers& a, const integers& b) {
  const std::size_t width = Width(a, b);
  std::vector<int> x = Row(a, width), y = Row(b, width);
  if (std::lexicographical_compare(x.rbegin(), x.rend(), y.rbegin(), y.rend())) std::swap(x, y);
  std::vector<int> difference(width);
  int borrow = 0;
  for (std::size_t p = 0; p < width; ++p) {
    const int digit = x[p] - y[p] - borrow;
    difference[p] = (digit + 2) % 2;
    borrow = digit < 0 ? 1 : 0;
  }
  return Positions(difference);
}

TEST(BothPaths, TheMergeAndTheCarryPassGiveTheSum) {
  for (const auto& [a, b] : Operands()) {
    const integers expected = Sum(a, b);
    const std::int32_t sentinel = std::max(a.back(), b.back()) + 1;
    SCOPED_TRACE(Show(a, b));
    integers x = WithSlack(a), y = WithSlack(b), out = WithSlack(integers(a.size() + b.size()));
    // The general path uses up both inputs.
    std::size_t length =
        Devedizu::positions::AddUsingUp(x.data(), a.size(), y.data(), b.size(), out.data());
    EXPECT_EQ(integers(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length)), expected)
        << "general path";
    EXPECT_EQ(integers(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(a.size())),
              integers(a.size(), sentinel));
    EXPECT_EQ(integers(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(b.size())),
              integers(b.size(), sentinel));
    // The canonical one leaves them as they were.
    x = WithSlack(a);
    y = WithSlack(b);
    length = Devedizu::positions::AddInto(x.data(), a.size(), y.data(), b.size(), out.data());
    EXPECT_EQ(integers(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length)), expected)
        << "canonical path";
    EXPECT_EQ(x, WithSlack(a));
    EXPECT_EQ(y, WithSlack(b));
  }
}

TEST(BothPaths, TheComplementWalkAndTwoAdditionsGiveTheDifference) {
  for (const auto& [a, b] : Operands()) {
    const integers expected = Difference(a, b);
    for (const bool canonical : Canonical) {
      Devedizu::arena::frame test;
      integers x = WithSlack(a), y = WithSlack(b);
      const std::span<const std::int32_t> difference = Devedizu::positions::SubtractUsingUp(
          test, {x.data(), a.size()}, {y.data(), b.size()}, canonical);
      EXPECT_EQ(integers(difference.begin(), difference.end()), expected)
          << Name(canonical) << ", " << Show(a, b);
    }
  }
}

}  // namespace
