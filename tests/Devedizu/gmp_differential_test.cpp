// Devedizu against GMP on thousands of operands: random sizes from zero to
// beyond 1000 decimal digits, and the shapes that drive carries and borrows
// into their corners; sparse operands far apart, up to the highest position. Numbers go to and from
// GMP bit by bit (mpz_setbit, mpz_scan1), independently of the decimal conversions under test.
//
// The operands come from a fixed seed, so every run is the same; set
// DEVEDIZU_TEST_SEED to try others. A failure names the seed and the operands.
#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <random>
#include <string>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "gmp_bits.hpp"
#include "gmp_number.hpp"
#include "kernels/choice.hpp"
#include "operands.hpp"
#include "product/multiply.hpp"
#include "product/product_ways.hpp"
#include "running_kernels.hpp"
#include "test_seed.hpp"

namespace {

using Devedizu::integers;
namespace kernels = Devedizu::kernels;

using gmpref::Bits;
using gmpref::Decimal;
using gmpref::Number;
using gmpref::Operands;
using gmpref::SetBits;
using testkernels::OnEachKernelCounted;
using testoperands::AllPositions;
using testoperands::MovedBy;
using testoperands::RandomBits;
using testoperands::RandomSize;
using testoperands::RandomText;
using testoperands::Uniform;
using testseed::Seed;
using testseed::SeedNote;

using Random = std::mt19937_64;

TEST(Differential, DecimalTextsConvertBothWays) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed);
  for (int i = 0; i < 1500; ++i) {
    const std::string text = RandomText(random);
    Number n;
    if (!text.empty()) mpz_set_str(n.z, text.c_str(), 10);
    const integers bits = Devedizu::DecimalToBits(text);
    ASSERT_EQ(bits, Bits(n)) << "text " << text;
    ASSERT_EQ(Devedizu::BitsToDecimal(bits), Decimal(n)) << "text " << text;
  }
}

TEST(Differential, BitPatternsConvertToDecimalAndBack) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 1);
  for (int i = 0; i < 1500; ++i) {
    const integers bits = RandomBits(random, RandomSize(random));
    const std::string text = Devedizu::BitsToDecimal(bits);
    ASSERT_EQ(text, Decimal(bits)) << "positions " << ::testing::PrintToString(bits);
    ASSERT_EQ(Devedizu::DecimalToBits(text), bits) << "text " << text;
  }
}

class DifferentialOnEachKernel : public OnEachKernelCounted<kernels::Calls> {};

TEST_P(DifferentialOnEachKernel, AddBitsAddsInEitherOrder) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 2);
  for (int i = 0; i < 3000; ++i) {
    const integers a = RandomBits(random, RandomSize(random));
    const integers b = i % 7 == 0 ? a : RandomBits(random, RandomSize(random));
    const integers a0 = a, b0 = b;
    Number na, nb, sum;
    SetBits(na, a);
    SetBits(nb, b);
    mpz_add(sum.z, na.z, nb.z);
    const integers expected = Bits(sum);
    ASSERT_EQ(Devedizu::AddBits(a, b), expected) << Operands(a, b);
    ASSERT_EQ(Devedizu::AddBits(b, a), expected) << Operands(a, b);
    ASSERT_TRUE(a == a0 && b == b0) << "operand changed\n" << Operands(a0, b0);
    integers x = a;
    x = Devedizu::AddBits(x, b);
    ASSERT_EQ(x, expected) << "aliased\n" << Operands(a, b);
  }
}

TEST_P(DifferentialOnEachKernel, SubtractBitsGivesTheDifferenceInEitherOrder) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 3);
  for (int i = 0; i < 3000; ++i) {
    const integers a = RandomBits(random, RandomSize(random));
    integers b;
    Number na, nb, difference;
    SetBits(na, a);
    switch (i % 4) {
      case 0:  // one more or one less, equal, or a power of two away
        mpz_set(nb.z, na.z);
        if (i % 3 == 0) mpz_add_ui(nb.z, nb.z, 1);
        if (i % 3 == 1 && mpz_sgn(nb.z) > 0) mpz_sub_ui(nb.z, nb.z, 1);
        if (i % 5 == 0) mpz_setbit(nb.z, static_cast<mp_bitcnt_t>(Uniform(random, 0, 4000)));
        b = Bits(nb);
        break;
      default:
        b = RandomBits(random, RandomSize(random));
        SetBits(nb, b);
        break;
    }
    const integers a0 = a, b0 = b;
    mpz_sub(difference.z, na.z, nb.z);
    mpz_abs(difference.z, difference.z);
    const integers expected = Bits(difference);
    ASSERT_EQ(Devedizu::SubtractBits(a, b), expected) << Operands(a, b);
    ASSERT_EQ(Devedizu::SubtractBits(b, a), expected) << Operands(a, b);
    ASSERT_TRUE(a == a0 && b == b0) << "operand changed\n" << Operands(a0, b0);
    integers y = b;
    y = Devedizu::SubtractBits(a, y);
    ASSERT_EQ(y, expected) << "aliased\n" << Operands(a, b);
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, DifferentialOnEachKernel,
                         ::testing::ValuesIn(testkernels::Built()), testkernels::Name);

// ---- Multiplication, shifts, bitwise operations, conversions, comparison -----

// `count` distinct positions below `limit`, ascending: a sparse number.
integers SparseBits(Random& random, int count, std::int32_t limit) {
  integers a;
  for (int i = 0; i < count; ++i)
    a.push_back(static_cast<std::int32_t>(Uniform(random, 0, limit - 1)));
  std::sort(a.begin(), a.end());
  a.erase(std::unique(a.begin(), a.end()), a.end());
  return a;
}

// An operand for the routines whose cost follows the entries: mostly the
// shapes above, and one in four sparse with positions up to 2^20.
integers AnyShape(Random& random) {
  if (Uniform(random, 0, 3) == 0)
    return SparseBits(random, static_cast<int>(Uniform(random, 1, 60)), std::int32_t{1} << 20);
  return RandomBits(random, RandomSize(random));
}

TEST(Differential, MultiplyBitsMultipliesInEitherOrder) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 7);
  // A product of two dense numbers of 1000 digits makes about 2 million
  // entries on each level of its additions: two of them meet once in 125
  // cases, and otherwise a long operand meets a short one.
  for (int i = 0; i < 500; ++i) {
    const integers a = i % 125 == 0 ? RandomBits(random, 3322) : AnyShape(random);
    const integers b = i % 125 == 0                   ? RandomBits(random, 3322)
                       : i % 9 == 0 && a.size() < 300 ? a
                       : a.size() > 100
                           ? RandomBits(random, static_cast<int>(Uniform(random, 0, 400)))
                           : AnyShape(random);
    const integers a0 = a, b0 = b;
    Number na, nb, product;
    SetBits(na, a);
    SetBits(nb, b);
    mpz_mul(product.z, na.z, nb.z);
    const integers expected = Bits(product);
    const integers got = Devedizu::MultiplyBits(a, b);
    ASSERT_EQ(got, expected) << Operands(a, b);
    ASSERT_EQ(Devedizu::MultiplyBits(b, a), expected) << Operands(a, b);
    ASSERT_TRUE(a == a0 && b == b0) << "operand changed\n" << Operands(a0, b0);
    integers x = a;
    x = Devedizu::MultiplyBits(x, b);
    ASSERT_EQ(x, expected) << "aliased\n" << Operands(a, b);
    if (i % 4 == 0 && a.size() < 300) {
      x = a;
      x = Devedizu::MultiplyBits(x, x);
      mpz_mul(product.z, na.z, na.z);
      ASSERT_EQ(x, Bits(product)) << "squared into its own variable\n" << Operands(a, a);
    }
    // (a * b) / b = a, remainder 0. A division walks the span once per
    // quotient bit, so the sparse operands, with spans of a million, are
    // left to the GMP comparison.
    if (!b.empty() && (got.empty() || got.back() < 5000)) {
      integers q, r;
      Devedizu::DivideBits(got, b, q, r);
      ASSERT_EQ(q, a) << "(a * b) / b\n" << Operands(a, b);
      ASSERT_TRUE(r.empty()) << "(a * b) mod b\n" << Operands(a, b);
    }
  }
}

// ---- The product's ways: the tree, the split and the cut ---------------------

namespace positions = Devedizu::positions;
constexpr std::size_t Threshold = positions::SplitThreshold;

// A dense number of exactly `count` entries from `from` up, each position a
// coin toss.
integers DenseEntries(Random& random, std::size_t count, std::int32_t from = 0) {
  integers a;
  for (std::int32_t p = from; a.size() < count; ++p)
    if (random() % 2 == 1) a.push_back(p);
  return a;
}

// a * b by GMP.
integers ProductByGmp(const integers& a, const integers& b) {
  Number na, nb, product;
  SetBits(na, a);
  SetBits(nb, b);
  mpz_mul(product.z, na.z, nb.z);
  return Bits(product);
}

// A pair of factors for the product's ways, and whether they span no more
// than a few times their entries, so that a split that the sums do not
// choose (splitting without byCost) still costs what a dense product costs.
struct factors {
  std::string shape;
  integers a, b;
  bool denseEnough;
};

std::vector<factors> ProductShapes(Random& random) {
  std::vector<factors> rows;
  const auto add = [&](std::string shape, integers a, integers b, bool denseEnough) {
    rows.push_back({std::move(shape), std::move(a), std::move(b), denseEnough});
  };
  // At the threshold, one below and one above, in either factor.
  for (const std::size_t m : {Threshold - 1, Threshold, Threshold + 1})
    for (const std::size_t n : {Threshold - 1, Threshold, Threshold + 1})
      add("dense " + std::to_string(m) + " x " + std::to_string(n), DenseEntries(random, m),
          DenseEntries(random, n), true);
  // Deep splits, and factors that start far above position 0.
  add("dense 1500 x 1400", DenseEntries(random, 1500), DenseEntries(random, 1400), true);
  add("dense from 5000 and 77", DenseEntries(random, 700, 5000), DenseEntries(random, 650, 77),
      true);
  // Squares, of coin tosses and of runs of ones: (2^n - 1)^2 and
  // (2^n - 1)(2^m - 1), whose sums carry the furthest.
  const integers square = DenseEntries(random, 900);
  add("square", square, square, true);
  add("(2^700 - 1)^2", AllPositions(0, 700), AllPositions(0, 700), true);
  add("(2^700 - 1)(2^400 - 1)", AllPositions(0, 700), AllPositions(0, 400), true);
  add("(2^900 - 2^300)(2^555 - 1)", AllPositions(300, 900), AllPositions(0, 555), true);
  add("runs", testoperands::Runs(random, 2000), testoperands::Runs(random, 1900), true);
  // Unlike lengths and spans: cut into windows, at the edge where the
  // narrower factor spans half of the wider, and just past it.
  add("dense 3000 x 300", DenseEntries(random, 3000), DenseEntries(random, 300), true);
  add("dense 3000 x 20", DenseEntries(random, 3000), DenseEntries(random, 20), true);
  const integers wide = AllPositions(0, 1200), half = AllPositions(0, 600),
                 more = AllPositions(0, 601);
  add("span 1200 x span 600", wide, half, true);
  add("span 1200 x span 601", wide, more, true);
  add("dense 2000 x runs 500", DenseEntries(random, 2000), testoperands::Runs(random, 500), true);
  // One factor sparse and one dense, over like spans and over unlike ones,
  // and two sparse ones, which the sums turn away from the split.
  add("sparse x dense, one span", SparseBits(random, 400, 4000), DenseEntries(random, 2000), false);
  add("sparse 2^18 x dense", SparseBits(random, 400, 1 << 18), DenseEntries(random, 300), false);
  add("sparse x sparse", SparseBits(random, 300, 1 << 20), SparseBits(random, 300, 1 << 20), false);
  return rows;
}

// The split and the cut against GMP and against the tree alone on the same
// factors: MultiplyBits as it chooses, the tree alone, and the split tried
// at every length down to two entries.
TEST_P(DifferentialOnEachKernel, MultiplyBitsGivesWhatTheTreeAndGmpGiveOnEveryWay) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 20);
  for (const factors& row : ProductShapes(random)) {
    SCOPED_TRACE(row.shape);
    const integers& a = row.a;
    const integers& b = row.b;
    const integers expected = ProductByGmp(a, b);
    ASSERT_EQ(Devedizu::MultiplyBits(a, b), expected) << Operands(a, b);
    ASSERT_EQ(Devedizu::MultiplyBits(b, a), expected) << Operands(a, b);
    ASSERT_EQ(positions::MultiplyWith(a, b, positions::TreeOnly), expected) << Operands(a, b);
    for (const std::size_t threshold : {2, 3, 16}) {
      ASSERT_EQ(positions::MultiplyWith(a, b, {threshold, true}), expected)
          << "threshold " << threshold << "\n"
          << Operands(a, b);
    }
    if (!row.denseEnough) continue;
    for (const std::size_t threshold : {2, 5, 64}) {
      ASSERT_EQ(positions::MultiplyWith(a, b, {threshold, false}), expected)
          << "threshold " << threshold << " whatever the sums\n"
          << Operands(a, b);
    }
  }
}

// Random shapes of all kinds split down to two entries, against GMP.
TEST_P(DifferentialOnEachKernel, MultiplyBitsSplitAtEveryLengthOnRandomShapes) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 21);
  for (int i = 0; i < 300; ++i) {
    const integers a = RandomBits(random, RandomSize(random));
    const integers b = i % 5 == 0 ? a : RandomBits(random, RandomSize(random));
    const integers expected = ProductByGmp(a, b);
    ASSERT_EQ(positions::MultiplyWith(a, b, {2, true}), expected) << Operands(a, b);
    ASSERT_EQ(positions::MultiplyWith(b, a, {4, false}), expected) << Operands(a, b);
  }
}

// The tree's shifts in quads 1000 positions apart, each quad (s, s + d1,
// s + e, s + e + d2) by its pattern {d1, e, d2}: two pairs, d1 and d2 the
// gaps within them and e the distance between them.
struct quadshape {
  std::int32_t d1, e, d2;
};

integers QuadsOf(std::initializer_list<quadshape> quads) {
  integers shifts;
  std::int32_t s = 0;
  for (const quadshape& q : quads) {
    for (const std::int32_t p : {s, s + q.d1, s + q.e, s + q.e + q.d2})
      shifts.push_back(p);
    s += 1000;
  }
  return shifts;
}

// The tree's sums made once, against GMP and by the additions they save, on
// the shorter factor's positions, the copies' shifts, beside a run of 150
// ones and 150 coin tosses. c copies take c - 1 additions. A pair of copies
// whose gap, below 32, comes in two pairs or more is its gap's sum moved up,
// one addition fewer, and each such gap's sum costs one. A quad of copies
// on the tree's two counters (the first 8 * floor(c / 8) copies) whose
// pattern, gaps below 32 and pairs fewer than 64 positions apart, comes in
// two quads or more is its pattern's sum moved up, one addition fewer
// again, and each such pattern's sum costs one. The rows reach every phase
// of the tree: the pairs' sums made one or two at a time, the quads' sums
// likewise, the two counters with a quad's sum moved on both, on one or on
// neither, the rest of the copies pair by pair and a last lone copy, and
// the gaps and distances just below, at and above their limits.
TEST_P(DifferentialOnEachKernel, MultiplyBitsMakesTheSumsThatComeAgainOnce) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 26);
  struct row {
    std::string shape;
    integers shifts;
    std::uint64_t additions;
  };
  constexpr quadshape Near = {1, 63, 1}, Other = {2, 50, 2}, Third = {3, 40, 3};
  integers seventeen = QuadsOf({Near, Near, Near, Near});
  seventeen.push_back(5000);
  const std::vector<row> rows = {
      {"one copy", {7}, 0},
      {"two copies", {0, 5}, 1},
      {"gaps that come once", {0, 1, 100, 102}, 3},
      {"three pairs of one gap", {0, 1, 100, 101, 200, 201}, 3},
      {"three pairs of one gap and a lone copy", {0, 1, 100, 101, 200, 201, 300}, 4},
      // Quads whose pairs lie 200 apart, too far for a sum of their own.
      {"pairs of gap 1, 200 apart", {0, 1, 200, 201, 400, 401, 600, 601}, 4},
      {"quads 63 apart", QuadsOf({Near, Near}), 3},
      {"quads 64 apart", QuadsOf({{1, 64, 1}, {1, 64, 1}}), 4},
      {"quads 65 apart", QuadsOf({{1, 65, 1}, {1, 65, 1}}), 4},
      {"the widest quads made once", QuadsOf({{31, 63, 31}, {31, 63, 31}}), 3},
      {"pairs of gap 31", QuadsOf({{31, 100, 31}, {31, 100, 31}}), 4},
      {"pairs of gap 32", QuadsOf({{32, 100, 32}, {32, 100, 32}}), 7},
      {"pairs of gap 33", QuadsOf({{33, 100, 33}, {33, 100, 33}}), 7},
      {"quads whose first gap is 31", QuadsOf({{31, 40, 1}, {31, 40, 1}}), 4},
      {"quads whose first gap is 32", QuadsOf({{32, 40, 1}, {32, 40, 1}}), 6},
      {"quads whose second gap is 31", QuadsOf({{1, 40, 31}, {1, 40, 31}}), 4},
      {"quads whose second gap is 32", QuadsOf({{1, 40, 32}, {1, 40, 32}}), 6},
      {"three quads, the last pair by pair", QuadsOf({Near, Near, Near}), 5},
      {"four quads", QuadsOf({Near, Near, Near, Near}), 5},
      {"four quads and a lone copy", seventeen, 6},
      {"two patterns", QuadsOf({Near, Other, Near, Other}), 7},
      {"three patterns of three gaps", QuadsOf({Near, Other, Third, Near, Other, Third}), 11},
      // The first counter's second quad and the second's first are added.
      {"a pattern on each counter once", QuadsOf({Near, {1, 10, 1}, {1, 20, 1}, Near}), 7},
  };
  const integers run = AllPositions(0, 150);
  const integers tosses = DenseEntries(random, 150);
  for (const row& r : rows) {
    SCOPED_TRACE(r.shape + ": " + ::testing::PrintToString(r.shifts));
    for (const integers* factor : {&run, &tosses})
      for (const bool swapped : {false, true}) {
        const integers& a = swapped ? *factor : r.shifts;
        const integers& b = swapped ? r.shifts : *factor;
        const std::uint64_t before = kernels::Calls(GetParam());
        const std::uint64_t grown = positions::taken.grown;
        ASSERT_EQ(Devedizu::MultiplyBits(a, b), ProductByGmp(a, b)) << Operands(a, b);
        EXPECT_EQ(kernels::Calls(GetParam()) - before, r.additions);
        EXPECT_EQ(positions::taken.grown, grown);
      }
  }
}

// Which ways a product takes: the tree below the threshold, the split from
// it on, the cut where one factor spans at most half of what the other
// does, and the tree again for sparse factors, whose sums do not fold.
TEST(Product, TakesTheWayThatItsFactorsCallFor) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 22);
  struct row {
    std::string shape;
    integers a, b;
    positions::splitting how;
    positions::ways expected;
  };
  const integers below = DenseEntries(random, Threshold - 1);
  const integers at = DenseEntries(random, Threshold);
  const std::vector<row> rows = {
      {"dense, one below the threshold",
       below,
       DenseEntries(random, Threshold + 40),
       positions::Chosen,
       {1, 0, 0, 0}},
      // One split, whose three parts hold about half as many entries.
      {"dense, at the threshold",
       at,
       DenseEntries(random, Threshold),
       positions::Chosen,
       {3, 1, 0, 0}},
      {"at a threshold of its own", at, at, {Threshold, false}, {3, 1, 0, 0}},
      {"one below a threshold of its own", at, at, {Threshold + 1, false}, {1, 0, 0, 0}},
      // 3000 coin tosses span about 6000 positions; their windows as wide as
      // the threshold's run of ones hold about half as many entries, and
      // each meets the ones by the tree.
      {"cut",
       DenseEntries(random, 3000),
       AllPositions(0, Threshold),
       positions::Chosen,
       {0, 0, 1, 0}},
      // Sums that do not fold: the tree, unless told to split whatever the
      // sums say.
      {"sparse",
       SparseBits(random, 300, 1 << 20),
       SparseBits(random, 300, 1 << 20),
       positions::Chosen,
       {1, 0, 0, 0}},
      {"sparse, whatever the sums",
       SparseBits(random, 300, 1 << 12),
       SparseBits(random, 300, 1 << 12),
       {Threshold, false},
       {0, 1, 0, 0}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.shape);
    const positions::ways before = positions::taken;
    positions::MultiplyWith(r.a, r.b, r.how);
    const positions::ways after = positions::taken;
    const std::uint64_t trees = after.trees - before.trees;
    const std::uint64_t splits = after.splits - before.splits;
    EXPECT_EQ(after.cuts - before.cuts, r.expected.cuts);
    if (r.expected.cuts > 0) {
      EXPECT_EQ(splits, 0u);
      EXPECT_GT(trees, 1u) << "a tree for each window";
    } else if (r.expected.trees == 0) {
      // The split's parts split again as long as they hold enough entries.
      EXPECT_GE(splits, r.expected.splits);
    } else {
      EXPECT_EQ(splits, r.expected.splits);
      EXPECT_EQ(trees, r.expected.trees);
    }
  }
}

// A factor of 800 positions, 0 and 799 among them, whose two halves differ:
// each either dense, the positions of 9 in 10 (all but those at a multiple
// of 10 from the half's start), or sparse, 1 in 20 (those one above a
// multiple of 20), so that a sparse half added to a dense one carries into
// every run of nine ones it meets and folds it into one entry.
integers Halves(bool lowerDense, bool upperDense) {
  integers a;
  for (std::int32_t p = 0; p < 800; ++p) {
    const std::int32_t q = p % 400;
    if (p == 0 || p == 799 || ((p < 400 ? lowerDense : upperDense) ? q % 10 != 0 : q % 20 == 1))
      a.push_back(p);
  }
  return a;
}

// The ways a product takes where its choice is closest: the split's cost,
// the three products of the parts weighed against the cross terms, which
// the direct terms would turn the other way; factors that start at
// different positions, each cut at its own lowest position plus h; and a
// factor spanning exactly half of the other, just under and just over. The
// ways are counted over the whole product: the tree alone; one split whose
// three parts take the tree; a cut into windows as wide as the narrower
// factor, each split or, holding few entries, passed to the tree.
TEST(Product, TakesTheWayAtTheEdgesOfItsChoice) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 25);
  struct row {
    std::string shape;
    integers a, b;
    positions::ways expected;
  };
  const std::vector<row> rows = {
      // 381 or 382 entries, of which 21 in the sparse half; the sums of the
      // halves hold about 200. Alike, the cross terms are about 2 * 21 * 360,
      // below the sums' product, and the direct ones 21 * 21 + 360 * 360,
      // above it.
      {"both denser above their middles", Halves(false, true), Halves(false, true), {1, 0, 0, 0}},
      {"both denser below their middles", Halves(true, false), Halves(true, false), {1, 0, 0, 0}},
      // Apart, the other way round: a split, whose parts and sums hold fewer
      // entries than the threshold.
      {"one denser above its middle, the other below",
       Halves(false, true),
       Halves(true, false),
       {3, 1, 0, 0}},
      // Coin tosses: each part and each sum holds about half the entries.
      {"dense, from 0 and from 3000",
       DenseEntries(random, Threshold + 44, 0),
       DenseEntries(random, Threshold + 44, 3000),
       {3, 1, 0, 0}},
      {"dense, from 5000 and from 77",
       DenseEntries(random, Threshold + 44, 5000),
       DenseEntries(random, Threshold + 24, 77),
       {3, 1, 0, 0}},
      {"dense, from 1 and from 0",
       DenseEntries(random, Threshold + 44, 1),
       DenseEntries(random, Threshold + 44, 0),
       {3, 1, 0, 0}},
      // Runs of ones: 600 over 299 is three windows (299, 299 and 2
      // positions), the first two split and the last by the tree; over 300,
      // two windows, each split; over 301 a split, whose lower parts split
      // again.
      {"span 600 over span 299", AllPositions(0, 600), AllPositions(0, 299), {7, 2, 1, 0}},
      {"span 600 over span 300", AllPositions(0, 600), AllPositions(0, 300), {6, 2, 1, 0}},
      {"span 600 over span 301", AllPositions(0, 600), AllPositions(0, 301), {5, 2, 0, 0}},
      {"span 600 over span 299 from 1000",
       AllPositions(0, 600),
       AllPositions(1000, 1299),
       {7, 2, 1, 0}},
      {"span 600 over span 300 from 1000",
       AllPositions(0, 600),
       AllPositions(1000, 1300),
       {6, 2, 1, 0}},
      {"span 600 over span 301 from 1000",
       AllPositions(0, 600),
       AllPositions(1000, 1301),
       {5, 2, 0, 0}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.shape);
    for (const bool swapped : {false, true}) {
      const integers& a = swapped ? r.b : r.a;
      const integers& b = swapped ? r.a : r.b;
      const positions::ways before = positions::taken;
      ASSERT_EQ(Devedizu::MultiplyBits(a, b), ProductByGmp(a, b)) << Operands(a, b);
      const positions::ways after = positions::taken;
      EXPECT_EQ(after.trees - before.trees, r.expected.trees);
      EXPECT_EQ(after.splits - before.splits, r.expected.splits);
      EXPECT_EQ(after.cuts - before.cuts, r.expected.cuts);
    }
  }
}

// The tree's stacks of partial sums are sized before the first sum on
// canonical factors: a stack that had to grow would have moved and left its
// old room behind in the call's storage, and a bound too small shows here
// first. Shapes that fill the stacks differently: dense sums that fold, sums
// of runs that fold to a few entries, sparse sums that do not fold, odd
// counts of copies, quads and pairs that come again, one copy.
TEST(Product, TheTreesStacksNeverGrowOnCanonicalFactors) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 24);
  struct row {
    std::string shape;
    integers a, b;
  };
  const integers dense = DenseEntries(random, 2000);
  std::vector<row> rows = {
      {"one copy", {7}, DenseEntries(random, 100)},
      {"two copies", {0, 3}, DenseEntries(random, 100)},
      {"runs", AllPositions(0, 200), AllPositions(5, 700)},
      {"a run and a dense factor", AllPositions(0, 255), dense},
      {"sparse", SparseBits(random, 255, 1 << 20), SparseBits(random, 255, 1 << 20)},
      {"sparse and dense", SparseBits(random, 64, 1 << 20), dense},
      {"square", dense, dense},
  };
  for (const std::size_t copies : {3u, 8u, 9u, 15u, 16u, 17u, 33u, 64u, 100u, 255u})
    rows.push_back({std::to_string(copies) + " dense copies", DenseEntries(random, copies), dense});
  for (const row& r : rows) {
    SCOPED_TRACE(r.shape);
    for (const positions::splitting how : {positions::TreeOnly, positions::Chosen}) {
      const std::uint64_t before = positions::taken.grown;
      ASSERT_EQ(positions::MultiplyWith(r.a, r.b, how), ProductByGmp(r.a, r.b));
      EXPECT_EQ(positions::taken.grown, before);
    }
  }
}

// Products at the top: factors moved up so that their highest positions
// add up to MaxPosition - 1 or MaxPosition, through the split as through the
// tree. (2^w - 1)^2 has its highest position at 2w - 1, one above the sum of
// its factors' highest: at MaxPosition - 1 it fits exactly, at MaxPosition it
// needs MaxPosition + 1 and throws. 2^(w - 1) plus a few low bits, squared,
// stays below the carry and fits at MaxPosition.
TEST(Product, ThrowsExactlyWhenItNeedsAPositionAboveTheHighest) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 23);
  constexpr std::int32_t Max = Devedizu::MaxPosition;
  const std::int32_t w = static_cast<std::int32_t>(Threshold) + 44;
  const integers ones = AllPositions(0, w);
  integers lowBits = DenseEntries(random, 60);
  lowBits.push_back(w - 1);
  struct row {
    std::string shape;
    integers a, b;
    bool throws;
  };
  // Each factor's highest position is w - 1; the two are moved up by
  // `sum` - 2(w - 1) between them, unevenly.
  const auto up = [&](const integers& x, const integers& y, std::int32_t sum, bool throws) {
    const std::int32_t by = sum - 2 * (w - 1);
    return row{"highest positions adding up to " + std::to_string(sum), MovedBy(x, by / 3),
               MovedBy(y, by - by / 3), throws};
  };
  const std::vector<row> rows = {
      up(ones, ones, Max - 1, false),
      up(ones, ones, Max, true),
      up(lowBits, lowBits, Max, false),
      up(ones, lowBits, Max, true),
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.shape);
    // The same product far below the top, moved up.
    const std::int32_t by = r.a.front() + r.b.front();
    const integers low =
        Devedizu::MultiplyBits(MovedBy(r.a, -r.a.front()), MovedBy(r.b, -r.b.front()));
    for (const positions::splitting how :
         {positions::Chosen, positions::TreeOnly, positions::splitting{2, false}}) {
      SCOPED_TRACE(how.threshold);
      integers x = r.a;
      const integers y = r.b;
      if (r.throws) {
        EXPECT_THROW(x = positions::MultiplyWith(x, y, how), std::overflow_error);
        EXPECT_THROW(positions::MultiplyWith(y, x, how), std::overflow_error);
        EXPECT_EQ(x, r.a) << "the output changed although the call failed";
        EXPECT_EQ(y, r.b);
      } else {
        const integers product = positions::MultiplyWith(x, y, how);
        EXPECT_EQ(product, MovedBy(low, by));
        EXPECT_EQ(product.back(), Max);
      }
    }
  }
}

TEST(Differential, ShiftsMoveEveryPosition) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 8);
  for (int i = 0; i < 2000; ++i) {
    const integers a = AnyShape(random);
    const auto k = static_cast<std::uint64_t>(i % 5 == 0 ? Uniform(random, 0, 1 << 24)
                                                         : Uniform(random, 0, 5000));
    const integers a0 = a;
    Number na, up, down;
    SetBits(na, a);
    mpz_mul_2exp(up.z, na.z, static_cast<mp_bitcnt_t>(k));
    mpz_fdiv_q_2exp(down.z, na.z, static_cast<mp_bitcnt_t>(k));
    const integers shiftedUp = Devedizu::ShiftUpBits(a, k);
    ASSERT_EQ(shiftedUp, Bits(up)) << "up by " << k << "\na = " << Decimal(a);
    ASSERT_EQ(Devedizu::ShiftDownBits(a, k), Bits(down))
        << "down by " << k << "\na = " << Decimal(a);
    ASSERT_EQ(Devedizu::ShiftDownBits(shiftedUp, k), a) << "up then down by " << k;
    ASSERT_EQ(a, a0) << "operand changed";
    integers x = a;
    x = Devedizu::ShiftUpBits(x, k);
    ASSERT_EQ(x, shiftedUp) << "aliased";
    x = Devedizu::ShiftDownBits(x, k);
    ASSERT_EQ(x, a) << "aliased";
  }
}

// The four bitwise results of a and b from GMP: or, and, xor, and-not.
std::vector<integers> BitwiseByGmp(const integers& a, const integers& b) {
  Number na, nb, r, notB;
  SetBits(na, a);
  SetBits(nb, b);
  std::vector<integers> results;
  mpz_ior(r.z, na.z, nb.z);
  results.push_back(Bits(r));
  mpz_and(r.z, na.z, nb.z);
  results.push_back(Bits(r));
  mpz_xor(r.z, na.z, nb.z);
  results.push_back(Bits(r));
  mpz_com(notB.z, nb.z);  // -b - 1: every bit of b turned over, in two's complement
  mpz_and(r.z, na.z, notB.z);
  results.push_back(Bits(r));
  return results;
}

std::vector<integers> BitwiseBits(const integers& a, const integers& b) {
  return {Devedizu::OrBits(a, b), Devedizu::AndBits(a, b), Devedizu::XorBits(a, b),
          Devedizu::AndNotBits(a, b)};
}

class SetsOnEachKernel : public OnEachKernelCounted<kernels::SetCalls> {};

// A short list against a long one: a few of the long one's entries, each
// moved by up to one, and a few of its own, so that the galloping finds some
// entries and misses others, below, between and above the long list's.
integers FewOf(Random& random, const integers& from) {
  integers a;
  if (!from.empty())
    for (auto count = Uniform(random, 1, 4); count > 0; --count) {
      const auto at =
          static_cast<std::size_t>(Uniform(random, 0, static_cast<std::int64_t>(from.size()) - 1));
      a.push_back(
          static_cast<std::int32_t>(std::max<std::int64_t>(0, from[at] + Uniform(random, -1, 1))));
    }
  for (auto count = Uniform(random, 0, 3); count > 0; --count)
    a.push_back(static_cast<std::int32_t>(Uniform(random, 0, 5000)));
  std::sort(a.begin(), a.end());
  a.erase(std::unique(a.begin(), a.end()), a.end());
  return a;
}

TEST_P(SetsOnEachKernel, BitwiseOperationsMatchGmp) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 9);
  for (int i = 0; i < 3000; ++i) {
    integers a = AnyShape(random);
    integers b = i % 7 == 0 ? a : AnyShape(random);
    // One in four pairs long and short, for the galloping; in either order.
    if (i % 4 == 1) {
      a = RandomBits(random, static_cast<int>(Uniform(random, 2000, 4200)));
      b = FewOf(random, a);
      if (i % 8 == 1) std::swap(a, b);
    }
    const integers a0 = a, b0 = b;
    const std::vector<integers> expected = BitwiseByGmp(a, b);
    ASSERT_EQ(BitwiseBits(a, b), expected) << Operands(a, b);
    ASSERT_TRUE(a == a0 && b == b0) << "operand changed\n" << Operands(a0, b0);
    ASSERT_EQ(Devedizu::XorBits(Devedizu::XorBits(a, b), b), a) << "a ^ b ^ b\n" << Operands(a, b);
    integers x = a;
    x = Devedizu::OrBits(x, b);
    ASSERT_EQ(x, expected[0]) << "aliased\n" << Operands(a, b);
    x = b;
    x = Devedizu::AndNotBits(a, x);
    ASSERT_EQ(x, expected[3]) << "aliased\n" << Operands(a, b);
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, SetsOnEachKernel,
                         ::testing::ValuesIn(testkernels::BuiltSetKernels()), testkernels::Name);

TEST(Differential, CompareBitsOrdersAsGmp) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 10);
  for (int i = 0; i < 3000; ++i) {
    const integers a = AnyShape(random);
    integers b = i % 5 == 0 ? a : AnyShape(random);
    // Numbers that agree at the top and differ below.
    if (i % 5 == 1 && !a.empty()) {
      b = a;
      b[static_cast<std::size_t>(Uniform(random, 0, static_cast<std::int64_t>(a.size()) - 1))] ^= 0;
      b.erase(b.begin());
    }
    Number na, nb;
    SetBits(na, a);
    SetBits(nb, b);
    const int sign = mpz_cmp(na.z, nb.z);
    const std::strong_ordering expected = sign < 0    ? std::strong_ordering::less
                                          : sign == 0 ? std::strong_ordering::equal
                                                      : std::strong_ordering::greater;
    ASSERT_TRUE(Devedizu::CompareBits(a, b) == expected) << Operands(a, b);
    ASSERT_TRUE(Devedizu::CompareBits(b, a) == 0 <=> expected) << Operands(a, b);
  }
}

// A 64-bit value into GMP without unsigned long, which is 32 bits on Windows.
void SetUint64(Number& n, std::uint64_t value) {
  mpz_import(n.z, 1, -1, sizeof value, 0, 0, &value);
}

TEST(Differential, Uint64ConversionsMatchGmp) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 11);
  for (int i = 0; i < 3000; ++i) {
    // Every bit length from 0 to 64, with random bits below the top one.
    const int length = i % 65;
    std::uint64_t value = length == 0 ? 0 : std::uint64_t{1} << (length - 1);
    if (length > 1) value |= random() & (value - 1);
    Number n;
    SetUint64(n, value);
    const integers bits = Devedizu::Uint64ToBits(value);
    ASSERT_EQ(bits, Bits(n)) << value;
    std::uint64_t back = ~value;
    ASSERT_TRUE(Devedizu::BitsToUint64(bits, back)) << value;
    ASSERT_EQ(back, value);
    // Any number: fits exactly when GMP needs 64 bits or fewer for it.
    const integers a = AnyShape(random);
    Number na;
    SetBits(na, a);
    const bool fits = a.empty() || mpz_sizeinbase(na.z, 2) <= 64;
    std::uint64_t got = 12345;
    ASSERT_EQ(Devedizu::BitsToUint64(a, got), fits) << Decimal(a);
    if (fits) {
      Number check;
      SetUint64(check, got);
      ASSERT_EQ(mpz_cmp(check.z, na.z), 0) << Decimal(a);
    } else {
      ASSERT_EQ(got, 12345u) << "the value changed although the number does not fit";
    }
  }
}

TEST(Differential, ParseDecimalBitsReadsNumbersAndFindsTheFirstBadCharacter) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 12);
  const std::string others = std::string(" +-.,_ax/:\x7f\xff\t") + '\0';
  for (int i = 0; i < 1500; ++i) {
    std::string text = RandomText(random);
    const integers before = {3, 9};
    integers number = before;
    if (i % 2 == 0) {
      // One or two characters that are not digits, anywhere.
      const auto at =
          static_cast<std::size_t>(Uniform(random, 0, static_cast<std::int64_t>(text.size())));
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(at),
                  others[static_cast<std::size_t>(
                      Uniform(random, 0, static_cast<std::int64_t>(others.size()) - 1))]);
      if (i % 4 == 0)
        text.push_back(others[static_cast<std::size_t>(
            Uniform(random, 0, static_cast<std::int64_t>(others.size()) - 1))]);
      const Devedizu::verdict v = Devedizu::ParseDecimalBits(text, number);
      ASSERT_EQ(v.problem, Devedizu::flaw::nondigit) << text;
      ASSERT_EQ(v.position, at) << text;
      ASSERT_EQ(number, before) << "the output changed although the text is not a number";
      continue;
    }
    const Devedizu::verdict v = Devedizu::ParseDecimalBits(text, number);
    if (text.empty()) {
      ASSERT_EQ(v.problem, Devedizu::flaw::empty);
      ASSERT_EQ(number, before);
      continue;
    }
    Number n;
    mpz_set_str(n.z, text.c_str(), 10);
    ASSERT_EQ(v.problem, Devedizu::flaw::none) << text;
    ASSERT_EQ(v.position, text.size()) << text;
    ASSERT_EQ(number, Bits(n)) << text;
    ASSERT_EQ(number, Devedizu::DecimalToBits(text)) << text;
  }
}

// Sparse numbers at both ends of the range: a low part, positions below
// 2^12, and a high part, positions from Base up to Base + 2^12, which GMP
// holds as a number of its own. The two never meet in a result below, so
// GMP's results on the parts, the high one moved up by Base, are the whole
// result.
constexpr std::int32_t Span = std::int32_t{1} << 12;
constexpr std::int32_t Base = Devedizu::MaxPosition - 2 * Span;

struct far {
  integers low, high;  // high relative to Base
};

far RandomFar(Random& random) {
  return {SparseBits(random, static_cast<int>(Uniform(random, 0, 12)), Span),
          SparseBits(random, static_cast<int>(Uniform(random, 0, 12)), Span)};
}

// low, then high moved up by `by`.
integers Join(const integers& low, const integers& high, std::int32_t by) {
  integers a = low;
  for (const std::int32_t p : high)
    a.push_back(p + by);
  return a;
}

integers Whole(const far& f) {
  return Join(f.low, f.high, Base);
}

TEST(Differential, SparseNumbersNearTheHighestPosition) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 13);
  for (int i = 0; i < 600; ++i) {
    const far fa = RandomFar(random);
    const far fb = i % 8 == 0 ? fa : RandomFar(random);
    const integers a = Whole(fa), b = Whole(fb);
    SCOPED_TRACE(::testing::PrintToString(a) + " with " + ::testing::PrintToString(b));

    // The bitwise operations, part by part.
    const std::vector<integers> low = BitwiseByGmp(fa.low, fb.low);
    const std::vector<integers> high = BitwiseByGmp(fa.high, fb.high);
    const std::vector<integers> got = BitwiseBits(a, b);
    for (std::size_t op = 0; op < 4; ++op)
      ASSERT_EQ(got[op], Join(low[op], high[op], Base)) << "operation " << op;

    // The order: the high parts first.
    Number la, lb, ha, hb;
    SetBits(la, fa.low);
    SetBits(lb, fb.low);
    SetBits(ha, fa.high);
    SetBits(hb, fb.high);
    const int highSign = mpz_cmp(ha.z, hb.z);
    const int sign = highSign != 0 ? highSign : mpz_cmp(la.z, lb.z);
    ASSERT_EQ(Devedizu::CompareBits(a, b) < 0, sign < 0);
    ASSERT_EQ(Devedizu::CompareBits(a, b) == 0, sign == 0);

    // Shifts: down past the low part, down within it, and up to the top.
    const auto d = static_cast<std::uint64_t>(Uniform(random, 0, Span - 1));
    Number r, s;
    mpz_fdiv_q_2exp(r.z, ha.z, static_cast<mp_bitcnt_t>(d));
    ASSERT_EQ(Devedizu::ShiftDownBits(a, static_cast<std::uint64_t>(Base) + d), Bits(r));
    mpz_fdiv_q_2exp(r.z, la.z, static_cast<mp_bitcnt_t>(d));
    ASSERT_EQ(Devedizu::ShiftDownBits(a, d),
              Join(Bits(r), fa.high, Base - static_cast<std::int32_t>(d)));
    const integers up = Devedizu::ShiftUpBits(a, d);
    mpz_mul_2exp(r.z, la.z, static_cast<mp_bitcnt_t>(d));
    ASSERT_EQ(up, Join(Bits(r), fa.high, Base + static_cast<std::int32_t>(d)));
    ASSERT_EQ(Devedizu::ShiftDownBits(up, d), a) << "up then down";
    ASSERT_EQ(Devedizu::ShiftUpBits(fb.low, static_cast<std::uint64_t>(Base)),
              Join({}, fb.low, Base));

    // A product of a number at both ends and a small one: the low part's
    // product stays far below Base.
    const integers small = SparseBits(random, static_cast<int>(Uniform(random, 0, 12)), Span / 2);
    Number nsmall;
    SetBits(nsmall, small);
    mpz_mul(r.z, la.z, nsmall.z);
    mpz_mul(s.z, ha.z, nsmall.z);
    const integers expected = Join(Bits(r), Bits(s), Base);
    ASSERT_EQ(Devedizu::MultiplyBits(a, small), expected) << ::testing::PrintToString(small);
    ASSERT_EQ(Devedizu::MultiplyBits(small, a), expected) << ::testing::PrintToString(small);
  }
}

// ---- Hex and binary texts, the one-bit routines, powers ---------------------

std::string InBase(const integers& a, int base) {
  Number n;
  SetBits(n, a);
  return gmpref::InBase(n, base);
}

// An operand for the texts and the one-bit routines: mostly the shapes of
// RandomBits, and one in four sparse with positions up to 2^16, whose binary
// text is some ten thousand times as long as its list.
integers TextShape(Random& random) {
  if (Uniform(random, 0, 3) == 0)
    return SparseBits(random, static_cast<int>(Uniform(random, 1, 60)), std::int32_t{1} << 16);
  return RandomBits(random, RandomSize(random));
}

std::string UpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

TEST(Differential, HexAndBinaryTextsOfNumbersMatchGmp) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 14);
  for (int i = 0; i < 1500; ++i) {
    const integers a = TextShape(random);
    SCOPED_TRACE(Decimal(a));
    const std::string hex = Devedizu::BitsToHex(a);
    const std::string binary = Devedizu::BitsToBinary(a);
    ASSERT_EQ(hex, InBase(a, 16));
    ASSERT_EQ(binary, InBase(a, 2));
    integers back = {1, 2};
    ASSERT_EQ(Devedizu::ParseHexBits(hex, back).problem, Devedizu::flaw::none);
    ASSERT_EQ(back, a) << "hex and back";
    back = {1, 2};
    ASSERT_EQ(Devedizu::ParseHexBits(UpperCase(hex), back).problem, Devedizu::flaw::none);
    ASSERT_EQ(back, a) << "upper-case hex and back";
    back = {1, 2};
    ASSERT_EQ(Devedizu::ParseBinaryBits(binary, back).problem, Devedizu::flaw::none);
    ASSERT_EQ(back, a) << "binary and back";
  }
}

TEST(Differential, HexAndBinaryTextsReadAsGmpReadsThem) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 15);
  struct base {
    int radix;
    std::string_view digits;  // what RandomText draws from
    std::string others;       // characters that are no digit
    Devedizu::verdict (*parse)(std::string_view, integers&);
  };
  const std::string nondigits = std::string(" +-.,_xX/:@`gG\x7f\xff\t") + '\0';
  const base bases[] = {
      {16, "0123456789abcdefABCDEF", nondigits, Devedizu::ParseHexBits},
      {2, "01", nondigits + "29aAbB", Devedizu::ParseBinaryBits},
  };
  for (int i = 0; i < 3000; ++i) {
    const base& b = bases[i % 2];
    std::string text = RandomText(random, b.digits);
    SCOPED_TRACE("base " + std::to_string(b.radix) + ": " + text);
    const integers before = {3, 9};
    integers number = before;
    if (i % 4 >= 2) {
      // One or two characters that are not digits, anywhere.
      const auto other = [&] {
        return b.others[static_cast<std::size_t>(
            Uniform(random, 0, static_cast<std::int64_t>(b.others.size()) - 1))];
      };
      const auto at =
          static_cast<std::size_t>(Uniform(random, 0, static_cast<std::int64_t>(text.size())));
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), other());
      if (i % 8 >= 6) text.push_back(other());
      const Devedizu::verdict v = b.parse(text, number);
      ASSERT_EQ(v.problem, Devedizu::flaw::nondigit) << text;
      ASSERT_EQ(v.position, at) << text;
      ASSERT_EQ(number, before) << "the output changed although the text is not a number";
      continue;
    }
    const Devedizu::verdict v = b.parse(text, number);
    if (text.empty()) {
      ASSERT_EQ(v.problem, Devedizu::flaw::empty);
      ASSERT_EQ(number, before);
      continue;
    }
    Number n;
    ASSERT_EQ(mpz_set_str(n.z, text.c_str(), b.radix), 0);
    ASSERT_EQ(v.problem, Devedizu::flaw::none);
    ASSERT_EQ(v.position, text.size());
    ASSERT_EQ(number, Bits(n));
  }
}

TEST(Differential, OneBitRoutinesMatchGmp) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 16);
  for (int i = 0; i < 2000; ++i) {
    const integers a = TextShape(random);
    Number n;
    SetBits(n, a);
    SCOPED_TRACE(Decimal(a));
    ASSERT_EQ(Devedizu::BitLength(a), a.empty() ? 0u : mpz_sizeinbase(n.z, 2));
    ASSERT_EQ(Devedizu::CountOnes(a), mpz_popcount(n.z));
    // Positions on entries, next to them, below the lowest and past the
    // highest.
    std::vector<std::int64_t> positions = {0, 1};
    const std::int64_t top = a.empty() ? 0 : a.back();
    for (int j = 0; j < 6; ++j) {
      const std::int64_t p = a.empty() ? Uniform(random, 0, 70)
                                       : a[static_cast<std::size_t>(Uniform(
                                             random, 0, static_cast<std::int64_t>(a.size()) - 1))];
      positions.insert(positions.end(), {p, p + 1, std::max<std::int64_t>(p - 1, 0)});
    }
    positions.insert(positions.end(), {top + 1, top + Uniform(random, 2, 70)});
    for (const std::int64_t p : positions) {
      const auto position = static_cast<std::uint64_t>(p);
      const auto bit = static_cast<mp_bitcnt_t>(p);
      ASSERT_EQ(Devedizu::TestBit(a, position), mpz_tstbit(n.z, bit) == 1) << "bit " << p;
      Number changed;
      mpz_set(changed.z, n.z);
      mpz_setbit(changed.z, bit);
      ASSERT_EQ(Devedizu::SetBit(a, position), Bits(changed)) << "set bit " << p;
      mpz_set(changed.z, n.z);
      mpz_clrbit(changed.z, bit);
      ASSERT_EQ(Devedizu::ClearBit(a, position), Bits(changed)) << "cleared bit " << p;
    }
  }
}

// b^k by GMP.
integers PowerByGmp(const integers& b, unsigned long k) {
  Number nb, power;
  SetBits(nb, b);
  mpz_pow_ui(power.z, nb.z, k);
  return Bits(power);
}

TEST(Differential, PowerBitsMatchesGmpOnTheEdges) {
  // The base is b * 2^s, so that GMP works on b^k alone and the power is
  // that moved up by s * k; it fits exactly when its highest position does.
  constexpr std::int64_t M = Devedizu::MaxPosition;
  constexpr std::uint64_t all = ~std::uint64_t{0};
  struct row {
    integers b;
    std::int64_t s;
    std::uint64_t k;
  };
  const row rows[] = {
      {{}, 0, 0},  // 0^0 is 1
      {{}, 0, 1},
      {{}, 0, 7},
      {{}, 0, all},
      {{0}, 0, 0},  // 1^k
      {{0}, 0, 1},
      {{0}, 0, 1000},
      {{0}, 0, all},
      {{5}, 0, 0},  // a^0 is 1
      // Powers of two, up to the highest position and one past it.
      {{0}, 1, 40},
      {{0}, 65536, 32767},
      {{0}, 1, M},
      {{0}, 1, M + 1},
      {{0}, 2, M / 2},
      {{0}, 2, M / 2 + 1},
      {{0}, M, 1},
      {{0}, M, 2},
      // (2^a + 1)^k: terms apart, and terms that meet and carry.
      {{0, 1000}, 0, 16},
      {{0, 100000}, 0, 8},
      {{0, 7}, 0, 20},
      {{0, 3}, 0, 40},
      {{0, 1}, 0, 77},
      // Dense small bases.
      {{0, 1, 2}, 0, 50},
      {{1, 3}, 0, 300},  // 10^300
      {{0, 1, 2, 3, 4, 5, 6, 7}, 0, 64},
      {{0, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31}, 0, 33},
      // The edge. 9 * 2^(2s) has its highest bit at 2s + 3, one above what
      // the base's highest position, s + 1, makes certain; 81 * 2^(4s) ends
      // at 4s + 6; 27 * 2^(3s) at 3s + 4, again one above; 25 * 2^(2s) at
      // 2s + 4, which the highest position, s + 2, tells exactly.
      {{0, 1}, 1073741821, 2},  // MaxPosition - 1
      {{0, 1}, 1073741822, 2},  // MaxPosition + 1, found by the last product
      {{0, 1}, 536870910, 4},   // MaxPosition
      {{0, 1}, 536870911, 4},
      {{0, 1}, 715827880, 3},
      {{0, 1}, 715827881, 3},   // MaxPosition + 1, found by the last product
      {{0, 2}, 1073741821, 2},  // MaxPosition
      {{0, 2}, 1073741822, 2},
  };
  for (const row& r : rows) {
    const integers a = Devedizu::ShiftUpBits(r.b, static_cast<std::uint64_t>(r.s));
    SCOPED_TRACE(Decimal(r.b) + " * 2^" + std::to_string(r.s) + " to the power " +
                 std::to_string(r.k));
    // The power's positions, before and after the move by s * k; a power of
    // two needs no GMP (nor its 2^MaxPosition), and 0 and 1 to any k neither.
    std::vector<std::int64_t> positions;
    if (r.k == 0 || r.b == integers{0}) {
      positions = {r.k == 0 ? 0 : r.s * static_cast<std::int64_t>(r.k)};
    } else if (!r.b.empty()) {
      for (const std::int32_t e : PowerByGmp(r.b, static_cast<unsigned long>(r.k)))
        positions.push_back(e + r.s * static_cast<std::int64_t>(r.k));
    }
    if (!positions.empty() && positions.back() > M) {
      integers x = a;
      EXPECT_THROW(x = Devedizu::PowerBits(x, r.k), std::overflow_error);
      EXPECT_EQ(x, a) << "the operand changed although the call failed";
      continue;
    }
    EXPECT_EQ(Devedizu::PowerBits(a, r.k), integers(positions.begin(), positions.end()));
  }
}

TEST(Differential, PowerBitsMatchesGmpOnRandomBases) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 17);
  for (int i = 0; i < 300; ++i) {
    integers a;
    unsigned long k = 0;
    switch (i % 3) {
      case 0:  // dense and small, to a high power
        a = RandomBits(random, static_cast<int>(Uniform(random, 0, 40)));
        k = static_cast<unsigned long>(Uniform(random, 0, 60));
        break;
      case 1:  // sparse, far apart
        a = SparseBits(random, static_cast<int>(Uniform(random, 1, 4)), 1 << 16);
        k = static_cast<unsigned long>(Uniform(random, 0, 8));
        break;
      default:  // runs of ones and zeros, to a low power
        a = RandomBits(random, static_cast<int>(Uniform(random, 40, 200)));
        k = static_cast<unsigned long>(Uniform(random, 0, 6));
        break;
    }
    SCOPED_TRACE(Decimal(a) + " to the power " + std::to_string(k));
    const integers a0 = a;
    const integers expected = PowerByGmp(a, k);
    ASSERT_EQ(Devedizu::PowerBits(a, k), expected);
    ASSERT_EQ(a, a0) << "operand changed";
    integers x = a;
    x = Devedizu::PowerBits(x, k);
    ASSERT_EQ(x, expected) << "into the operand's own variable";
  }
}

}  // namespace
