// Powers whose answer is built rather than computed: sparse bases, whose
// powers are their binomial terms, up to the highest position; and the
// powers that pass it, which must throw and change nothing, at once where
// the base's highest position tells.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Devedizu/Devedizu.hpp"

namespace {

using Devedizu::integers;

using Devedizu::MaxPosition;

// (2^a + 1)^k as the sum of C(k, i) * 2^(a * i): with every C(k, i) below
// 2^a, the terms do not meet, and each is its coefficient's bits moved up.
integers BinomialTerms(std::int32_t a, std::uint64_t k) {
  integers terms;
  std::uint64_t coefficient = 1;  // C(k, i)
  for (std::uint64_t i = 0; i <= k; ++i) {
    const integers shifted = Devedizu::ShiftUpBits(Devedizu::Uint64ToBits(coefficient),
                                                   static_cast<std::uint64_t>(a) * i);
    terms.insert(terms.end(), shifted.begin(), shifted.end());
    coefficient = coefficient * (k - i) / (i + 1);
  }
  return terms;
}

TEST(PowerBits, SparsePowersAreTheirBinomialTerms) {
  const std::vector<std::pair<std::int32_t, std::uint64_t>> rows = {
      {20, 3},
      {64, 16},
      {1000, 5},
      {100000000, 16},         // the benchmark's case
      {MaxPosition / 16, 16},  // up to 16 * (2^27 - 1), 14 below the highest position
      {MaxPosition / 5, 5},
      {MaxPosition / 2,
       2},  // (2^(MaxPosition / 2) + 1)^2 = 2^MaxPosition + 2^(MaxPosition / 2 + 1) + 1
  };
  for (const auto& [a, k] : rows) {
    SCOPED_TRACE("(2^" + std::to_string(a) + " + 1)^" + std::to_string(k));
    const integers base = {0, a};
    EXPECT_EQ(Devedizu::PowerBits(base, k), BinomialTerms(a, k));
    integers x = base;
    x = Devedizu::PowerBits(x, k);
    EXPECT_EQ(x, BinomialTerms(a, k)) << "into the operand's own variable";
  }
}

TEST(PowerBits, APowerAboveTheHighestPositionThrowsAndChangesNothing) {
  const std::vector<std::pair<integers, std::uint64_t>> rows = {
      {{1}, static_cast<std::uint64_t>(MaxPosition) + 1},
      {{2}, static_cast<std::uint64_t>(MaxPosition) / 2 + 1},
      {{MaxPosition}, 2},
      {{0, MaxPosition / 16 + 1}, 16},  // 16 * 2^27 = 2^31
      // A highest position times k that a 64-bit product would wrap to 0.
      {{2}, std::uint64_t{1} << 63},
      {{4}, std::uint64_t{1} << 62},
      // Told by the highest position alone, before a product is made: the
      // squarings of 3 would need more memory than there is long before.
      {{0, 1}, std::uint64_t{1} << 40},
      {{0, 1}, ~std::uint64_t{0}},
      // Told only by the last product: 2^(2t) * (1.5)^2 needs 2t + 1.
      {{MaxPosition / 2 - 1, MaxPosition / 2}, 2},
  };
  for (const auto& [a, k] : rows) {
    SCOPED_TRACE(::testing::PrintToString(a) + " ^ " + std::to_string(k));
    integers x = a;
    EXPECT_THROW(x = Devedizu::PowerBits(x, k), std::overflow_error);
    EXPECT_EQ(x, a) << "the output changed although the call failed";
  }
}

}  // namespace
