// The general path and the canonical one of the addition and the subtraction
// on raw lists. Valid operands take the canonical path, the kernels and the
// complement walk that rely on what valid operands guarantee; arrays that
// break the invariant take the general one, the plain merge and carry pass.
// Run on valid operands, both must give the sum and the difference worked
// out by GMP, so that a fault in the general path shows here rather than
// only on arrays whose results carry no meaning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "arithmetic/add.hpp"
#include "arithmetic/subtract.hpp"
#include "core/arena.hpp"
#include "gmp_bits.hpp"
#include "operands.hpp"
#include "working_array.hpp"

namespace {

using Devedizu::integers;
using testoperands::Runs;
using workingarrays::Viewed;
using workingarrays::WithSlack;

// Both paths on working arrays, which have the slack: the general one first.
constexpr Devedizu::positions::form Forms[] = {Devedizu::positions::form::any,
                                               Devedizu::positions::form::canonical};

const char* Name(Devedizu::positions::form path) {
  return path == Devedizu::positions::form::canonical ? "canonical path" : "general path";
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

// The reference: GMP's sum and absolute difference of the same numbers.
integers Sum(const integers& a, const integers& b) {
  gmpref::Number x, y, sum;
  gmpref::SetBits(x, a);
  gmpref::SetBits(y, b);
  mpz_add(sum.z, x.z, y.z);
  return gmpref::Bits(sum);
}

// |a - b|.
integers Difference(const integers& a, const integers& b) {
  gmpref::Number x, y, difference;
  gmpref::SetBits(x, a);
  gmpref::SetBits(y, b);
  mpz_sub(difference.z, x.z, y.z);
  mpz_abs(difference.z, difference.z);
  return gmpref::Bits(difference);
}

TEST(BothPaths, TheMergeAndTheCarryPassGiveTheSum) {
  for (const auto& [a, b] : Operands()) {
    const integers expected = Sum(a, b);
    const std::int32_t sentinel = std::max(a.back(), b.back()) + 1;
    SCOPED_TRACE(Show(a, b));
    integers x = WithSlack(a), y = WithSlack(b), out = WithSlack(integers(a.size() + b.size()));
    // The general path uses up both inputs.
    std::size_t length = Devedizu::positions::AddUsingUp(Viewed(x, a.size()), Viewed(y, b.size()),
                                                         Viewed(out, a.size() + b.size()));
    EXPECT_EQ(integers(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length)), expected)
        << "general path";
    EXPECT_EQ(integers(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(a.size())),
              integers(a.size(), sentinel));
    EXPECT_EQ(integers(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(b.size())),
              integers(b.size(), sentinel));
    // The canonical one leaves them as they were.
    x = WithSlack(a);
    y = WithSlack(b);
    length = Devedizu::positions::AddInto(Viewed(x, a.size()), Viewed(y, b.size()),
                                          Viewed(out, a.size() + b.size()));
    EXPECT_EQ(integers(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length)), expected)
        << "canonical path";
    EXPECT_EQ(x, WithSlack(a));
    EXPECT_EQ(y, WithSlack(b));
  }
}

TEST(BothPaths, TheComplementWalkAndTwoAdditionsGiveTheDifference) {
  for (const auto& [a, b] : Operands()) {
    const integers expected = Difference(a, b);
    for (const Devedizu::positions::form path : Forms) {
      Devedizu::arena::frame test;
      integers x = WithSlack(a), y = WithSlack(b);
      const std::span<const std::int32_t> difference = Devedizu::positions::SubtractUsingUp(
          test, Viewed(x, a.size()), Viewed(y, b.size()), path);
      EXPECT_EQ(integers(difference.begin(), difference.end()), expected)
          << Name(path) << ", " << Show(a, b);
    }
  }
}

}  // namespace
