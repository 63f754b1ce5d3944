// The two layouts of the subtraction and the division, entries and runs of
// 1-bits, held to each other, to the one-by-one steps and to GMP: the runs'
// own addition, comparison and gaps, subtractions whose span is far wider
// than their entries (up to 2^30, where entries would not fit in memory),
// and divisions that start over runs and go on over entries.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "arena.hpp"
#include "compare.hpp"
#include "divide.hpp"
#include "gmp_bits.hpp"
#include "kernels/choice.hpp"
#include "one_by_one.hpp"
#include "operands.hpp"
#include "positions.hpp"
#include "running_kernels.hpp"
#include "runs.hpp"
#include "subtract.hpp"

namespace {

using Devedizu::integers;
using Devedizu::MaxPosition;
using testoperands::MovedBy;
namespace positions = Devedizu::positions;
namespace runs = Devedizu::runs;
using positions::layout;
using Random = std::mt19937_64;

// The runs of a canonical list, and the entries of a list of runs.
std::vector<std::int32_t> RunsOfList(const integers& a) {
  if (a.empty()) return {};
  std::vector<std::int32_t> r(2 * a.size());
  r.resize(2 * runs::Gather(a.data(), a.size(), r.data()));
  return r;
}

integers EntriesOfRuns(const std::vector<std::int32_t>& r) {
  const std::size_t k = r.size() / 2;
  integers a(runs::Entries(r.data(), k) + positions::Slack);
  a.resize(runs::Spread(r.data(), k, a.data()));
  return a;
}

// Numbers whose runs meet every corner of the addition over runs: runs of
// ones and of zeros of every length from 1, sparse entries far apart, and
// numbers that end at MaxPosition, where a carry leaves the highest run.
integers RunShape(Random& random) {
  switch (random() % 5) {
    case 0:
      return testoperands::Runs(random, 1 + static_cast<int>(random() % 200));
    case 1:
      return testoperands::CoinTosses(random, 1 + static_cast<int>(random() % 100));
    case 2: {
      integers a;
      std::int64_t p = static_cast<std::int64_t>(random() % 5);
      for (std::size_t n = 1 + random() % 6; n > 0; --n, p += 1 + random() % 100000)
        a.push_back(static_cast<std::int32_t>(p));
      return a;
    }
    case 3: {
      // A run of ones up to MaxPosition, or a few entries near it.
      integers a;
      for (std::int64_t p = MaxPosition - static_cast<std::int64_t>(random() % 40);
           p <= MaxPosition; p += 1 + static_cast<std::int64_t>(random() % 2))
        a.push_back(static_cast<std::int32_t>(p));
      return a;
    }
    default: {
      // Runs that start and end on each other's entries: a number and its
      // neighbours.
      integers a = testoperands::Runs(random, 1 + static_cast<int>(random() % 60));
      for (std::int32_t& e : a)
        e += 3;
      return a;
    }
  }
}

TEST(RunsOfOneBits, AddGivesWhatTheOneByOneStepsGive) {
  Random random(29);
  for (int i = 0; i < 4000; ++i) {
    const integers a = RunShape(random), b = RunShape(random);
    const integers expected = onebyone::Carry(onebyone::Merge(a, b));
    const std::vector<std::int32_t> x = RunsOfList(a), y = RunsOfList(b);
    const std::size_t kx = x.size() / 2, ky = y.size() / 2;
    std::vector<std::int32_t> sum(2 * runs::SumRoom(kx, ky));
    sum.resize(2 * runs::Add(x.data(), kx, y.data(), ky, sum.data()));
    ASSERT_EQ(EntriesOfRuns(sum), expected)
        << ::testing::PrintToString(a) << " + " << ::testing::PrintToString(b);
    // The runs are those of the sum: each apart from the next.
    ASSERT_EQ(sum, RunsOfList(expected));
  }
}

TEST(RunsOfOneBits, OrderIsTheOrderOfTheNumbersAndGapsTheirComplement) {
  Random random(31);
  for (int i = 0; i < 4000; ++i) {
    const integers a = RunShape(random);
    const integers b = i % 3 == 0 ? a : RunShape(random);
    const std::vector<std::int32_t> x = RunsOfList(a), y = RunsOfList(b);
    EXPECT_EQ(runs::Order(x.data(), x.size() / 2, y.data(), y.size() / 2),
              Devedizu::CompareBits(a, b))
        << ::testing::PrintToString(a) << " and " << ::testing::PrintToString(b);
    // The gaps are the positions between a's lowest and highest that a lacks.
    std::vector<std::int32_t> gaps(x.size());
    gaps.resize(2 * runs::Gaps(x.data(), x.size() / 2, gaps.data()));
    if (a.back() - a.front() > 5000) continue;
    integers lacking;
    for (std::int32_t p = a.front(); p <= a.back(); ++p)
      if (!std::binary_search(a.begin(), a.end(), p)) lacking.push_back(p);
    EXPECT_EQ(EntriesOfRuns(gaps), lacking);
  }
}

// |a - b| on raw lists in a given layout, from working copies.
integers DifferenceHeld(const integers& a, const integers& b, layout held) {
  Devedizu::arena::frame test;
  const std::span<const std::int32_t> d = positions::SubtractUsingUp(
      test, positions::CopyInto(test, a), positions::CopyInto(test, b), true, held);
  return integers(d.begin(), d.end());
}

struct wideSubtraction {
  const char* name;
  integers a, b, difference;
};

TEST(Layouts, ASubtractionOverAWideSpanGivesItsFewEntries) {
  // Spans up to 2^30, whose complement as entries would take gigabytes: the
  // runs layout lists what the operands and the difference hold.
  constexpr std::int32_t Half = std::int32_t{1} << 29;
  const wideSubtraction rows[] = {
      {"one entry left near 2^(2^30)", {1, Half + 1, 2 * Half}, {0, Half + 1, 2 * Half}, {0}},
      {"the larger's run of zeros borrowed through",
       {0, 2 * Half},
       {2 * Half - 3},
       {0, 2 * Half - 3, 2 * Half - 2, 2 * Half - 1}},
      {"a run that ends where the larger's entry was",
       {2 * Half},
       {2 * Half - 2},
       {2 * Half - 2, 2 * Half - 1}},
      {"one position apart", {2 * Half}, {2 * Half - 1}, {2 * Half - 1}},
      {"equal tops at MaxPosition", {3, MaxPosition}, {2, MaxPosition}, {2}},
      {"a carry out of MaxPosition dropped",
       {5, MaxPosition - 1, MaxPosition},
       {MaxPosition - 1},
       {5, MaxPosition}},
      {"the smaller far below", {0, MaxPosition}, {MaxPosition - 1, 0}, {MaxPosition - 1}},
  };
  for (const wideSubtraction& row : rows) {
    // Written low to high, as the lists hold them.
    integers a = row.a, b = row.b, expected = row.difference;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(DifferenceHeld(a, b, layout::runs), expected) << row.name;
    EXPECT_EQ(DifferenceHeld(b, a, layout::runs), expected) << row.name;
    EXPECT_EQ(Devedizu::SubtractBits(a, b), expected) << row.name << ", as chosen";
  }
}

// The operands moved down by their lowest position, for GMP: a difference,
// a quotient and a remainder move with both operands, and GMP's time grows
// with the highest position where ours does not.
std::int32_t LowestOfBoth(const integers& a, const integers& b) {
  return std::min(a.front(), b.front());
}

TEST(Layouts, ASubtractionGivesTheSameListInEitherLayout) {
  Random random(37);
  for (int i = 0; i < 3000; ++i) {
    const integers a = RunShape(random), b = RunShape(random);
    // The entries layout lists the whole span.
    if (std::max(a.back(), b.back()) - LowestOfBoth(a, b) > 50000) continue;
    gmpref::Number x, y, d;
    gmpref::SetBits(x, MovedBy(a, -LowestOfBoth(a, b)));
    gmpref::SetBits(y, MovedBy(b, -LowestOfBoth(a, b)));
    mpz_sub(d.z, x.z, y.z);
    mpz_abs(d.z, d.z);
    const integers expected = MovedBy(gmpref::Bits(d), LowestOfBoth(a, b));
    SCOPED_TRACE(::testing::PrintToString(a) + " - " + ::testing::PrintToString(b));
    ASSERT_EQ(DifferenceHeld(a, b, layout::entries), expected);
    ASSERT_EQ(DifferenceHeld(a, b, layout::runs), expected);
    ASSERT_EQ(DifferenceHeld(a, b, layout::chosen), expected);
  }
}

// The quotient and remainder of a division in a given layout.
std::pair<integers, integers> DividedHeld(const integers& a, const integers& b, layout held) {
  integers q, r;
  positions::DivideHeld(a, b, q, r, held);
  return {q, r};
}

struct sparseDivision {
  const char* name;
  integers a, b, quotient, remainder;
};

TEST(Layouts, ADivisionOfSparseNumbersTakesAStepPerQuotientBit) {
  // Answers made by construction, a = q * b + r, for spans that entries
  // could not hold: (2^N + 1)^2 = 2^2N + 2^(N+1) + 1.
  constexpr std::int32_t N = 1000000000;
  const sparseDivision rows[] = {
      {"(2^N + 1)^2 / (2^N + 1)", {0, N + 1, 2 * N}, {0, N}, {0, N}, {}},
      {"plus 5", {0, 2, N + 1, 2 * N}, {0, N}, {0, N}, {2}},
      {"(2^N + 1)^2 / 2^N", {0, N + 1, 2 * N}, {N}, {1, N}, {0}},
      {"2^40 / (2^20 + 1)",
       {40},
       {0, 20},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
       {0}},
      {"a divisor at the top", {5, 8, MaxPosition}, {1, MaxPosition - 7}, {7}, {5}},
  };
  for (const sparseDivision& row : rows)
    for (const layout held : {layout::runs, layout::chosen}) {
      const auto [q, r] = DividedHeld(row.a, row.b, held);
      EXPECT_EQ(q, row.quotient) << row.name;
      EXPECT_EQ(r, row.remainder) << row.name;
    }
}

class LayoutsOnEachKernel : public testkernels::OnKernel {};

TEST_P(LayoutsOnEachKernel, ADivisionGivesTheSameInEveryLayout) {
  // Divisors sparse and dense, dividends whose remainders stay sparse and
  // ones that fill in, so that the chosen layout starts over runs and goes
  // on over entries.
  const testkernels::UseKernel use(GetParam());
  Random random(41);
  for (int i = 0; i < 400; ++i) {
    const integers b = RunShape(random);
    integers a = i % 2 == 0
                     ? RunShape(random)
                     : testoperands::CoinTosses(random, 1 + static_cast<int>(random() % 3000));
    if (b.back() - b.front() > 8000) continue;
    if (i % 4 == 1 && std::int64_t{a.back()} + b.back() < MaxPosition)
      a = Devedizu::AddBits(Devedizu::MultiplyBits(a, b), {0});
    // GMP's time grows with the highest position, ours not.
    if (std::max(a.back(), b.back()) - LowestOfBoth(a, b) > 400000) continue;
    gmpref::Number x, y, q, r;
    gmpref::SetBits(x, MovedBy(a, -LowestOfBoth(a, b)));
    gmpref::SetBits(y, MovedBy(b, -LowestOfBoth(a, b)));
    mpz_tdiv_qr(q.z, r.z, x.z, y.z);
    const std::pair<integers, integers> expected{gmpref::Bits(q),
                                                 MovedBy(gmpref::Bits(r), LowestOfBoth(a, b))};
    SCOPED_TRACE(::testing::PrintToString(a) + " / " + ::testing::PrintToString(b));
    ASSERT_EQ(DividedHeld(a, b, layout::entries), expected);
    ASSERT_EQ(DividedHeld(a, b, layout::runs), expected);
    ASSERT_EQ(DividedHeld(a, b, layout::chosen), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, LayoutsOnEachKernel, ::testing::ValuesIn(testkernels::Built()),
                         testkernels::Name);

}  // namespace
