// The long division, DivideBits, and its steps: quotients and remainders worked out by hand,
// against GMP on every kernel of the addition's hot step that the processor runs (random
// operands, hard shapes, the battery's), against the one-by-one steps, in each layout of its
// working numbers, and each subtraction of a lined-up divisor against the plain subtraction.
// Divisions of arrays that break the invariant are among the broken arrays of
// robustness_test.cpp.
#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "arithmetic/divide.hpp"
#include "arithmetic/runs.hpp"
#include "arithmetic/subtract.hpp"
#include "core/arena.hpp"
#include "core/positions.hpp"
#include "gmp_bits.hpp"
#include "gmp_number.hpp"
#include "kernel_operands.hpp"
#include "kernels/choice.hpp"
#include "one_by_one.hpp"
#include "operands.hpp"
#include "run_lists.hpp"
#include "running_kernels.hpp"
#include "test_seed.hpp"

namespace {

using Devedizu::integers;
using Devedizu::MaxPosition;
namespace kernels = Devedizu::kernels;
namespace positions = Devedizu::positions;
using positions::layout;

using gmpref::Bits;
using gmpref::Decimal;
using gmpref::Number;
using gmpref::Operands;
using gmpref::SetBits;
using kerneloperands::shape;
using kerneloperands::Shapes;
using kerneloperands::Widest;
using testoperands::LowestOfBoth;
using testoperands::MovedBy;
using testoperands::RandomBits;
using testoperands::RandomSize;
using testoperands::RunShape;
using testoperands::Uniform;
using testseed::Seed;
using testseed::SeedNote;
using Random = std::mt19937_64;

// ---- Worked out by hand ------------------------------------------------------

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
    EXPECT_EQ(*quotient, c.quotient)
        << ::testing::PrintToString(c.a) << " / " << ::testing::PrintToString(c.b);
    EXPECT_EQ(*remainder, c.remainder)
        << ::testing::PrintToString(c.a) << " / " << ::testing::PrintToString(c.b);
  }
}

// ---- Against GMP, the one-by-one steps and the layouts, on each kernel -------

// DivideBits against mpz_tdiv_qr and against q * b + r = a with r < b, with
// the operands unchanged afterwards and, when asked, with the outputs in the
// operands' own variables.
::testing::AssertionResult Divides(const integers& a, const integers& b, bool aliased) {
  const integers a0 = a, b0 = b;
  integers q, r;
  Devedizu::DivideBits(a, b, q, r);
  if (a != a0 || b != b0)
    return ::testing::AssertionFailure() << "operand changed\n" << Operands(a0, b0);
  Number na, nb, nq, nr, check;
  SetBits(na, a);
  SetBits(nb, b);
  if (mpz_sgn(nb.z) != 0) mpz_tdiv_qr(nq.z, nr.z, na.z, nb.z);
  if (q != Bits(nq) || r != Bits(nr))
    return ::testing::AssertionFailure()
           << "quotient " << Decimal(q) << " rest " << Decimal(r) << "\nexpected " << Decimal(nq)
           << " rest " << Decimal(nr) << "\n"
           << Operands(a, b);
  if (mpz_sgn(nb.z) != 0) {
    SetBits(nq, q);
    SetBits(nr, r);
    mpz_mul(check.z, nq.z, nb.z);
    mpz_add(check.z, check.z, nr.z);
    if (mpz_cmp(check.z, na.z) != 0 || mpz_cmp(nr.z, nb.z) >= 0)
      return ::testing::AssertionFailure() << "q * b + r != a\n" << Operands(a, b);
  }
  if (aliased) {
    integers x = a, y = b;
    Devedizu::DivideBits(x, y, x, y);
    if (x != q || y != r)
      return ::testing::AssertionFailure() << "aliased outputs differ\n" << Operands(a, b);
  }
  return ::testing::AssertionSuccess();
}

// Each test runs once on each kernel of the addition's hot step that the build has, skipped for
// one that the processor does not run, and must reach that kernel and no other.
class DivisionOnEachKernel : public testkernels::OnEachKernelCounted<kernels::Calls> {};

TEST_P(DivisionOnEachKernel, AgreesWithGmpOnRandomOperands) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 4);
  for (int i = 0; i < 1500; ++i) {
    const int size = RandomSize(random);
    const integers a = RandomBits(random, size);
    // Mostly smaller than the dividend, sometimes larger, sometimes zero.
    const integers b = RandomBits(random, static_cast<int>(Uniform(random, 0, size + 8)));
    ASSERT_TRUE(Divides(a, b, i % 4 == 0));
  }
}

TEST_P(DivisionOnEachKernel, AgreesWithGmpOnHardShapes) {
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 5);
  const int sizes[] = {1, 2, 3, 31, 32, 33, 63, 64, 65, 100, 333, 1000, 3322};
  for (const int k : sizes) {
    for (const int j : sizes) {
      if (j > k) continue;
      Number n, d, m;
      // 2^k, 2^k - 1, 2^k + 1 over 2^j, 2^j - 1, 2^j + 1.
      for (const int dn : {-1, 0, 1}) {
        for (const int dd : {-1, 0, 1}) {
          mpz_set_ui(n.z, 0);
          mpz_setbit(n.z, static_cast<mp_bitcnt_t>(k));
          mpz_set_ui(d.z, 0);
          mpz_setbit(d.z, static_cast<mp_bitcnt_t>(j));
          if (dn < 0) mpz_sub_ui(n.z, n.z, 1);
          if (dn > 0) mpz_add_ui(n.z, n.z, 1);
          if (dd < 0) mpz_sub_ui(d.z, d.z, 1);
          if (dd > 0) mpz_add_ui(d.z, d.z, 1);
          ASSERT_TRUE(Divides(Bits(n), Bits(d), false));
        }
      }
      // Built as q * d + c, so the remainder is known to be c: zero, the
      // largest possible, and anything in between.
      const integers q = RandomBits(random, k - j + 1);
      const integers dBits = RandomBits(random, j);
      SetBits(n, q);
      SetBits(d, dBits);
      for (const int which : {0, 1, 2}) {
        mpz_mul(m.z, n.z, d.z);
        if (which == 1) {
          mpz_add(m.z, m.z, d.z);
          mpz_sub_ui(m.z, m.z, 1);
        }
        if (which == 2) {
          Number c;
          SetBits(c, RandomBits(random, j));
          mpz_mod(c.z, c.z, d.z);
          mpz_add(m.z, m.z, c.z);
        }
        ASSERT_TRUE(Divides(Bits(m), dBits, which == 0));
      }
    }
  }
  // A divisor of 1, the dividend itself, and one more and one less than it.
  for (int i = 0; i < 60; ++i) {
    const integers a = RandomBits(random, RandomSize(random) + 1);
    Number n, d;
    SetBits(n, a);
    ASSERT_TRUE(Divides(a, integers{0}, i % 2 == 0));
    ASSERT_TRUE(Divides(a, a, i % 2 == 0));
    mpz_add_ui(d.z, n.z, 1);
    ASSERT_TRUE(Divides(a, Bits(d), false));
    mpz_sub_ui(d.z, n.z, 1);
    ASSERT_TRUE(Divides(a, Bits(d), false));
    ASSERT_TRUE(Divides(Bits(d), a, false));
  }
}

TEST_P(DivisionOnEachKernel, AgreesWithGmpOnTheBatteryShape) {
  // A 1000-digit text over a 100-digit text, through both conversions.
  const auto seed = Seed();
  SCOPED_TRACE(SeedNote(seed));
  Random random(seed + 6);
  for (int i = 0; i < 12; ++i) {
    std::string dividend, divisor;
    for (int k = 0; k < 1000; ++k)
      dividend.push_back(static_cast<char>('0' + Uniform(random, 0, 9)));
    for (int k = 0; k < 100; ++k)
      divisor.push_back(static_cast<char>('0' + Uniform(random, 0, 9)));
    const integers a = Devedizu::DecimalToBits(dividend);
    const integers b = Devedizu::DecimalToBits(divisor);
    ASSERT_TRUE(Divides(a, b, i % 3 == 0));
    integers q, r;
    Devedizu::DivideBits(a, b, q, r);
    Number n, d, nq, nr;
    mpz_set_str(n.z, dividend.c_str(), 10);
    mpz_set_str(d.z, divisor.c_str(), 10);
    mpz_tdiv_qr(nq.z, nr.z, n.z, d.z);
    ASSERT_EQ(Devedizu::BitsToDecimal(q), Decimal(nq)) << dividend << " / " << divisor;
    ASSERT_EQ(Devedizu::BitsToDecimal(r), Decimal(nr)) << dividend << " / " << divisor;
  }
}

TEST_P(DivisionOnEachKernel, GivesWhatTheOneByOneStepsGive) {
  // The division's subtraction works on its remainder in place, from the
  // divisor's complement shifted; its quotient and remainder must be those of
  // the one-by-one steps, here checked as q * b + r = a with r < b, the
  // product made by the one-by-one additions.
  std::mt19937 random(19);
  for (const shape& s : Shapes)
    for (std::size_t m = 1; m <= Widest; m += 3)
      for (std::size_t n = 1; n <= Widest; n += 3) {
        auto [a, b] = s.make(m * 4, n, random);
        integers q, r;
        Devedizu::DivideBits(a, b, q, r);
        integers product;
        for (const std::int32_t bit : q) {
          integers shifted = b;
          for (std::int32_t& e : shifted)
            e += bit;
          product = onebyone::Carry(onebyone::Merge(product, shifted));
        }
        ASSERT_EQ(onebyone::Carry(onebyone::Merge(product, r)), a)
            << s.name << ", lengths " << m * 4 << " and " << n;
        ASSERT_TRUE(Devedizu::LessBits(r, b)) << s.name << ", lengths " << m * 4 << " and " << n;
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

TEST(DivideBits, OfSparseNumbersTakesAStepPerQuotientBit) {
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

TEST_P(DivisionOnEachKernel, GivesTheSameInEveryLayout) {
  // Divisors sparse and dense, dividends whose remainders stay sparse and
  // ones that fill in, so that the chosen layout starts over runs and goes
  // on over entries.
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

INSTANTIATE_TEST_SUITE_P(Kernels, DivisionOnEachKernel, ::testing::ValuesIn(testkernels::Built()),
                         testkernels::Name);

// ---- Each subtraction of a lined-up divisor ----------------------------------

// R - D worked out by GMP, for R >= D, both moved down by the lower of their lowest positions.
integers GmpDifference(const integers& r, const integers& d) {
  const std::int32_t low = LowestOfBoth(r, d);
  Number x, y;
  SetBits(x, MovedBy(r, -low));
  SetBits(y, MovedBy(d, -low));
  mpz_sub(x.z, x.z, y.z);
  return MovedBy(Bits(x), low);
}

// The shift of the division's next step for the remainder r >= b (D4, D5): the divisor lined up
// under the remainder's top, one position lower when that is above the remainder.
std::int64_t NextShift(const integers& r, const integers& b) {
  std::int64_t shift = std::int64_t{r.back()} - b.back();
  if (Devedizu::LessBits(r, MovedBy(b, shift))) --shift;
  return shift;
}

// Up to `steps` of the division of a by b over entries, each subtraction of the lined-up divisor
// in the working remainder held to GMP's R - D, and the entries it leaves below D's lowest
// position, which the next step starts from, counted. The working numbers are made as the
// subtraction's contract asks: the divisor's lowest position in front of its complement over its
// own span and one above it, and the remainder of a division of a by b.
void StepOverEntries(const integers& a, const integers& b, int steps) {
  Devedizu::arena::frame f;
  const positions::working divisor = positions::CopyInto(f, b);
  divisor[b.size()] = positions::EndMarker;
  const auto span = static_cast<std::size_t>(b.back() - b.front()) + 2;
  const positions::working twos = positions::Working(f, 1 + span);
  twos[0] = b.front();
  const std::size_t zeros =
      positions::ComplementInto(divisor, b.front(), b.back() + 1, twos.from(1));
  positions::remainder rest = positions::RemainderFor(f, a, b);
  for (int step = 0; step < steps; ++step) {
    const integers r = positions::RemainderEntries(rest);
    if (Devedizu::LessBits(r, b)) return;
    const std::int64_t shift = NextShift(r, b);
    const integers d = MovedBy(b, shift);
    positions::SubtractLinedUp(f, rest,
                               {divisor, twos.first(1 + zeros), static_cast<std::int32_t>(shift)});
    const integers expected = GmpDifference(r, d);
    ASSERT_EQ(positions::RemainderEntries(rest), expected) << "entries, step " << step;
    const auto below = static_cast<std::size_t>(std::count_if(
        expected.begin(), expected.end(), [&](std::int32_t p) { return p < d.front(); }));
    ASSERT_EQ(rest.below, below) << "entries, step " << step;
  }
}

// The same over runs, the remainder's runs in room for what a step may make of them: the runs of
// GMP's R - D, each apart from the next.
void StepOverRuns(const integers& a, const integers& b, int steps) {
  Devedizu::arena::frame f;
  const runlists::runlist divisor = runlists::RunsOfList(b);
  runlists::runlist gaps(divisor.size());
  gaps.resize(Devedizu::runs::Gaps(divisor, gaps.data()));
  runlists::runlist rest = runlists::RunsOfList(a);
  for (int step = 0; step < steps; ++step) {
    const integers r = runlists::EntriesOfRuns(rest);
    if (Devedizu::LessBits(r, b)) return;
    const std::int64_t shift = NextShift(r, b);
    const integers d = MovedBy(b, shift);
    const runlists::runlist lined = runlists::RunsOfList(d);
    const std::size_t count = rest.size();
    rest.resize(positions::RunRemainderRoom(count, divisor.size()));
    positions::runremainder held = {rest.data(), count, rest.size()};
    positions::SubtractRunsLinedUp(f, held, {lined, gaps, static_cast<std::int32_t>(shift)});
    rest.resize(held.count);
    ASSERT_EQ(rest, runlists::RunsOfList(GmpDifference(r, d))) << "runs, step " << step;
  }
}

TEST(DivisionSteps, EachLinedUpSubtractionGivesTheDifferenceAtItsEdges) {
  // One step each, in both layouts: the shift at 0, a divisor lined up one position down, tops
  // equal all the way (R = D) or but for the lowest entry, a remainder whose every entry lies
  // from lo up and one whose part from lo up becomes empty, a carry that runs through a long run
  // of the remainder, and positions up to MaxPosition.
  struct edge {
    const char* name;
    integers r, b;
  };
  const edge edges[] = {
      {"the shift at 0", {0, 1, 3}, {0, 3}},
      {"the divisor one position down", {5}, {0, 1}},
      {"the divisor one position down, then the shift at 0", {1}, {0}},
      {"R = D", {2, 5, 9}, {0, 3, 7}},
      {"R = D at the shift 0", {0, 3, 7}, {0, 3, 7}},
      {"equal but for D's lowest entry", {3, 7, 9}, {1, 7}},
      {"every entry of R from lo up", {4, 6, 9}, {0, 2, 4}},
      {"nothing of R - D from lo up", {0, 1, 5, 6}, {0, 1}},
      {"a carry through a run of R", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 30}, {0, 19}},
      {"a run of D", {40, 41, 42, 43, 44}, {0, 1, 2, 3, 4, 5}},
      {"at MaxPosition", {MaxPosition - 1, MaxPosition}, {0, 1}},
      {"at MaxPosition, one position down", {3, MaxPosition}, {0, 1}},
  };
  for (const edge& e : edges) {
    SCOPED_TRACE(e.name);
    ASSERT_NO_FATAL_FAILURE(StepOverEntries(e.r, e.b, 1));
    ASSERT_NO_FATAL_FAILURE(StepOverRuns(e.r, e.b, 1));
  }
  // Quotients with a long gap: after the step of 2^1000 the next shift is hundreds of positions
  // lower, and the part of the remainder from its lowest position up takes in hundreds of the
  // dividend's entries at once, more than the room left before it: into a part left empty
  // (b * (2^1000 + 1), plus 1 or less 1), and in front of one entry left at 2^1000, which the
  // part's buffer must move up for them.
  Random random(47);
  integers dense(300), run;
  for (std::size_t k = 0; k < dense.size(); ++k)
    dense[k] = static_cast<std::int32_t>(k);
  for (std::int32_t k = 300; k < 1000; ++k)
    run.push_back(k);
  for (int i = 0; i < 6; ++i) {
    const integers b = i == 0 ? dense : testoperands::CoinTosses(random, 600);
    const integers a = Devedizu::AddBits(Devedizu::ShiftUpBits(b, 1000), b);
    SCOPED_TRACE("a divisor of " + std::to_string(b.size()) + " entries");
    ASSERT_NO_FATAL_FAILURE(StepOverEntries(a, b, 4));
    ASSERT_NO_FATAL_FAILURE(StepOverEntries(Devedizu::AddBits(a, {0}), b, 4));
    ASSERT_NO_FATAL_FAILURE(StepOverEntries(Devedizu::SubtractBits(a, {0}), b, 4));
    if (i > 0) {
      const integers ahead = Devedizu::AddBits(Devedizu::ShiftUpBits(b, 1000), {1000});
      ASSERT_NO_FATAL_FAILURE(StepOverEntries(Devedizu::AddBits(ahead, run), b, 4));
    }
  }
}

TEST(DivisionSteps, EachLinedUpSubtractionGivesTheDifference) {
  // Remainders and divisors sparse and dense, divisors whose lined-up copy goes one position
  // down, remainders equal to it, and dividends that are multiples of the divisor, whose
  // remainders fill in below its top.
  Random random(43);
  std::size_t overEntries = 0, overRuns = 0;
  for (int i = 0; i < 800; ++i) {
    integers a = RunShape(random), b = RunShape(random);
    if (Devedizu::LessBits(a, b)) std::swap(a, b);
    if (i % 4 == 1 && std::int64_t{a.back()} + b.back() < MaxPosition)
      a = Devedizu::AddBits(Devedizu::MultiplyBits(a, b), {0});
    // GMP's time grows with the highest position, ours not.
    if (a.back() - LowestOfBoth(a, b) > 400000) continue;
    SCOPED_TRACE(::testing::PrintToString(a) + " / " + ::testing::PrintToString(b));
    ASSERT_NO_FATAL_FAILURE(StepOverRuns(a, b, 8));
    ++overRuns;
    // Over entries a step lists the divisor's span.
    if (b.back() - b.front() <= 20000) {
      ASSERT_NO_FATAL_FAILURE(StepOverEntries(a, b, 8));
      ++overEntries;
    }
  }
  // Most pairs are held both ways: the skips are fewer.
  EXPECT_GT(overRuns, 400u);
  EXPECT_GT(overEntries, 400u);
}

}  // namespace
