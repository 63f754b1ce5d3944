// The two layouts of the subtraction, entries and runs of 1-bits, held to
// each other, to the one-by-one steps and to GMP: the runs' own addition,
// comparison and gaps, and subtractions whose span is far wider than their
// entries (up to 2^30, where entries would not fit in memory). The
// division's layouts are held to each other in divide_test.cpp.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "arithmetic/runs.hpp"
#include "arithmetic/subtract.hpp"
#include "core/arena.hpp"
#include "core/compare.hpp"
#include "core/positions.hpp"
#include "gmp_bits.hpp"
#include "one_by_one.hpp"
#include "operands.hpp"
#include "run_lists.hpp"

namespace {

using Devedizu::integers;
using Devedizu::MaxPosition;
using testoperands::LowestOfBoth;
using testoperands::MovedBy;
using testoperands::RunShape;
namespace positions = Devedizu::positions;
namespace runs = Devedizu::runs;
using positions::layout;
using Random = std::mt19937_64;
using runlists::EntriesOfRuns;
using runlists::runlist;
using runlists::RunsOfList;

TEST(RunsOfOneBits, AddGivesWhatTheOneByOneStepsGive) {
  Random random(29);
  for (int i = 0; i < 4000; ++i) {
    const integers a = RunShape(random), b = RunShape(random);
    const integers expected = onebyone::Carry(onebyone::Merge(a, b));
    const runlist x = RunsOfList(a), y = RunsOfList(b);
    runlist sum(runs::SumRoom(x.size(), y.size()));
    sum.resize(runs::Add(x, y, sum.data()));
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
    const runlist x = RunsOfList(a), y = RunsOfList(b);
    EXPECT_EQ(runs::Order(x, y), Devedizu::CompareBits(a, b))
        << ::testing::PrintToString(a) << " and " << ::testing::PrintToString(b);
    // The gaps are the positions between a's lowest and highest that a lacks.
    runlist gaps(x.size());
    gaps.resize(runs::Gaps(x, gaps.data()));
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
  const std::span<const std::int32_t> d =
      positions::SubtractUsingUp(test, positions::CopyInto(test, a), positions::CopyInto(test, b),
                                 positions::form::canonical, held);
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

}  // namespace
