// Arrays that break the invariant, and positions beyond the highest allowed,
// through every routine: each call must end, stay within its arrays and
// overflow nothing (the sanitizer build checks the last two). The results are
// defined but carry no meaning, so beyond a few shapes they are not checked;
// near the top of the range, the product and the shifts are held to what
// their headers say of such arrays: an overflow_error, or a result that no
// wrapped position stands in, and so are the one-bit routines, the power and
// the texts to what theirs define for such arrays. Where a layout or a
// kernel of canonical operands would take them, the subtraction and the
// division over spans wide enough for runs of 1-bits are held to the general
// path's steps one at a time, and the set operations at lengths far apart
// to the walk or the galloping that their lengths call for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "arithmetic/subtract.hpp"
#include "core/positions.hpp"
#include "kernels/choice.hpp"
#include "kernels/set_operations.hpp"
#include "one_by_one.hpp"
#include "running_kernels.hpp"

namespace {

using Devedizu::integers;

// The set operations in the form that gives a new array.
using setoperation = integers (*)(const integers&, const integers&);
const setoperation BitwiseOperations[] = {Devedizu::OrBits, Devedizu::AndBits, Devedizu::XorBits,
                                          Devedizu::AndNotBits};

constexpr std::int32_t Highest = INT32_MAX;
constexpr std::int32_t Lowest = INT32_MIN;

// Broken arrays of small magnitude: any two of them may meet in one call.
const std::vector<integers> Small = {
    {},        {0},          {5, 3},          {3, 1, 2},    {2, 2},       {7, 7, 7}, {-1},
    {-3, -2},  {-2, -1},     {0, -1},         {-5, 4},      {4, -5},      {1, 0},    {0, 0, 1},
    {9, 0, 9}, {-1, -1, -1}, {30, 20, 10, 0}, {0, 1, 2, 3}, {1, 3, 2, 4}, {-40, 40}, {40, -40},
};

// Positions at the top and bottom of the 32-bit range. Operands meet only
// within the same group, where the spans that a subtraction and a division
// walk stay short.
const std::vector<integers> High = {
    {Highest},     {Highest - 1, Highest}, {Highest, Highest},         {Highest, Highest - 1},
    {Highest - 2}, {Highest - 1},          {Highest - 3, Highest - 1}, {Highest - 1, Highest - 1},
};
const std::vector<integers> Low = {
    {Lowest}, {Lowest, Lowest + 1}, {Lowest + 1, Lowest}, {Lowest, Lowest}, {Lowest + 2},
};

// The product, or nothing when it throws for a position above the highest.
std::optional<integers> Product(const integers& a, const integers& b) {
  try {
    return Devedizu::MultiplyBits(a, b);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

// The positions the one-bit routines are given: small ones, the top, and
// above it, some of which a cut to 32 bits would bring back into range.
const std::vector<std::uint64_t> BitPositions = {
    0,
    1,
    5,
    40,
    Devedizu::MaxPosition - 1,
    Devedizu::MaxPosition,
    std::uint64_t{Highest},
    (std::uint64_t{1} << 32) + 5,
    ~std::uint64_t{0},
};

// True when `longer` is `shorter` with one entry equal to p put in somewhere.
bool OneMore(const integers& longer, const integers& shorter, std::int32_t p) {
  if (longer.size() != shorter.size() + 1) return false;
  for (std::size_t i = 0; i < longer.size(); ++i) {
    if (longer[i] != p) continue;
    integers without = longer;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
    if (without == shorter) return true;
  }
  return false;
}

// The number an array stands for in PowerBits and the texts: its entries
// from 0 up, each once, ascending.
integers EntriesFromZero(const integers& a) {
  integers set;
  for (const std::int32_t e : a)
    if (e >= 0) set.push_back(e);
  std::sort(set.begin(), set.end());
  set.erase(std::unique(set.begin(), set.end()), set.end());
  return set;
}

// The power, or nothing when it throws for a position above the highest.
std::optional<integers> Power(const integers& a, std::uint64_t k) {
  try {
    return Devedizu::PowerBits(a, k);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

// The one-bit routines, the power and (when `convert`) the texts on one
// array that may break the invariant, checked against what their contracts
// say of such arrays: TestBit, SetBit and ClearBit go by one search, so TestBit
// is true exactly when SetBit gives a copy and ClearBit takes an entry out;
// the power is that of the entries from 0 up, or throws; nothing is wrapped.
void ExerciseOneBitAndPower(const integers& a, bool convert) {
  const integers keep = a;
  for (const std::uint64_t position : BitPositions) {
    SCOPED_TRACE("position " + std::to_string(position));
    const bool test = Devedizu::TestBit(a, position);
    const integers cleared = Devedizu::ClearBit(a, position);
    if (position > static_cast<std::uint64_t>(Devedizu::MaxPosition)) {
      EXPECT_FALSE(test);
      EXPECT_EQ(cleared, a);
      EXPECT_THROW(Devedizu::SetBit(a, position), std::overflow_error);
      continue;
    }
    const auto p = static_cast<std::int32_t>(position);
    const integers set = Devedizu::SetBit(a, position);
    if (test) {
      EXPECT_NE(std::find(a.begin(), a.end(), p), a.end()) << "true for a position not held";
      EXPECT_EQ(set, a);
      EXPECT_TRUE(OneMore(a, cleared, p)) << ::testing::PrintToString(cleared);
    } else {
      EXPECT_TRUE(OneMore(set, a, p)) << ::testing::PrintToString(set);
      EXPECT_EQ(cleared, a);
    }
  }
  const std::uint64_t length = Devedizu::BitLength(a);
  EXPECT_EQ(length, a.empty() || a.back() < 0 ? 0 : std::uint64_t(std::int64_t{a.back()} + 1));
  EXPECT_EQ(Devedizu::CountOnes(a), a.size());
  const integers set = EntriesFromZero(a);
  for (const std::uint64_t k : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2},
                                std::uint64_t{3}, ~std::uint64_t{0}}) {
    SCOPED_TRACE("to the power " + std::to_string(k));
    const std::optional<integers> power = Power(a, k);
    if (k == 0) {
      EXPECT_EQ(power, integers{0});
    } else if (set.empty() || set == integers{0}) {
      EXPECT_EQ(power, set);
    } else if (set.back() > Devedizu::MaxPosition) {
      EXPECT_EQ(power, std::nullopt);
    }
    if (power) {
      EXPECT_TRUE(std::is_sorted(power->begin(), power->end()));
      EXPECT_TRUE(power->empty() || power->front() >= 0) << ::testing::PrintToString(*power);
      if (set.size() <= 3) {
        EXPECT_EQ(power, Power(set, k)) << "not the power of its entries";
      }
    }
  }
  if (convert) {
    const std::string hex = Devedizu::BitsToHex(a), binary = Devedizu::BitsToBinary(a);
    EXPECT_EQ(hex, Devedizu::BitsToHex(set));
    EXPECT_EQ(binary, Devedizu::BitsToBinary(set));
  }
  EXPECT_EQ(a, keep) << "an operand changed";
}

// Every routine on every array of the group and on every pair. What they
// give carries no meaning, but it is defined: the same call gives the same
// result twice, leaves its operands alone, and aliasing the outputs of a
// division with its operands changes nothing. The comparisons stay an order,
// and the subtraction, larger minus smaller, does not depend on the order of
// its operands.
void Exercise(const std::vector<integers>& group, bool convert) {
  for (const auto& a : group) {
    const integers keepA = a;
    integers reversed = a;
    Devedizu::ReverseBits(reversed);
    EXPECT_TRUE(std::equal(reversed.rbegin(), reversed.rend(), a.begin(), a.end()));
    EXPECT_EQ(Devedizu::CopyBits(a), a);
    for (const std::uint64_t count : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{40},
                                      std::uint64_t{Highest}, ~std::uint64_t{0}}) {
      const auto up = [&] {
        try {
          return std::optional(Devedizu::ShiftUpBits(a, count));
        } catch (const std::overflow_error&) {
          return std::optional<integers>();
        }
      };
      EXPECT_EQ(up(), up()) << "shifted up by " << count;
      const integers down = Devedizu::ShiftDownBits(a, count);
      EXPECT_LE(down.size(), a.size());
      EXPECT_EQ(Devedizu::ShiftDownBits(a, count), down) << "shifted down by " << count;
    }
    std::uint64_t value = 0;
    EXPECT_EQ(Devedizu::BitsToUint64(a, value), Devedizu::BitsToUint64(a, value));
    {
      SCOPED_TRACE(::testing::PrintToString(a));
      ExerciseOneBitAndPower(a, convert);
    }
    if (convert) {
      const std::string text = Devedizu::BitsToDecimal(a);
      EXPECT_EQ(Devedizu::BitsToDecimal(a), text) << ::testing::PrintToString(a);
      EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
      EXPECT_TRUE(text == "0" || text.front() != '0') << text;
    }
    for (const auto& b : group) {
      SCOPED_TRACE(::testing::PrintToString(a) + " with " + ::testing::PrintToString(b));
      const integers keepB = b;
      integers ma = a, mb = b;
      EXPECT_EQ(Devedizu::MergeBits(ma, mb).size(), a.size() + b.size());

      const integers sum = Devedizu::AddBits(a, b);
      EXPECT_LE(sum.size(), a.size() + b.size());
      EXPECT_EQ(Devedizu::AddBits(a, b), sum) << "the sum changed from one call to the next";

      const integers difference = Devedizu::SubtractBits(a, b);
      EXPECT_EQ(Devedizu::SubtractBits(a, b), difference)
          << "the difference changed from one call to the next";
      EXPECT_EQ(Devedizu::SubtractBits(b, a), difference) << "the difference depends on the order";

      const bool less = Devedizu::LessBits(a, b);
      const bool equal = Devedizu::EqualBits(a, b);
      EXPECT_EQ(equal, a == b);
      EXPECT_EQ(Devedizu::LessBits(b, a), !less && !equal) << "the comparison is no order";

      EXPECT_EQ(Devedizu::CompareBits(a, b) < 0, less);
      EXPECT_EQ(Devedizu::CompareBits(a, b) == 0, equal);
      EXPECT_EQ(Product(a, b), Product(a, b)) << "the product changed from one call to the next";
      for (const auto operation : BitwiseOperations) {
        const integers result = operation(a, b);
        EXPECT_LE(result.size(), a.size() + b.size());
        EXPECT_EQ(operation(a, b), result) << "a bitwise result changed from one call to the next";
      }

      integers q, r;
      Devedizu::DivideBits(a, b, q, r);
      integers q2 = {1}, r2 = {2};
      Devedizu::DivideBits(a, b, q2, r2);
      EXPECT_EQ(q2, q) << "the quotient changed from one call to the next";
      EXPECT_EQ(r2, r) << "the remainder changed from one call to the next";
      integers qa = a, rb = b;
      Devedizu::DivideBits(qa, rb, qa, rb);
      EXPECT_EQ(qa, q) << "the quotient into the dividend's own variable differs";
      EXPECT_EQ(rb, r) << "the remainder into the divisor's own variable differs";
      if (b.empty()) {
        EXPECT_TRUE(q.empty() && r.empty());
      }
      EXPECT_EQ(b, keepB) << "an operand changed";
    }
    EXPECT_EQ(a, keepA) << "an operand changed";
  }
}

TEST(BrokenArrays, EveryRoutineEndsSafely) {
  Exercise(Small, true);
}

TEST(BrokenArrays, PositionsAtTheTopOfTheRangeOverflowNothing) {
  // BitsToDecimal would need 2^31 doublings here; it is left out.
  Exercise(High, false);
}

TEST(BrokenArrays, PositionsAtTheBottomOfTheRangeOverflowNothing) {
  Exercise(Low, true);
}

// n entries counting up from above `from`, each 1 to `widest` above the
// one before.
integers RisingEntries(std::mt19937& random, std::size_t n, std::int32_t from,
                       std::uint32_t widest) {
  integers a;
  for (std::size_t i = 0; i < n; ++i)
    a.push_back(from += 1 + static_cast<std::int32_t>(random() % widest));
  return a;
}

TEST(BrokenArrays, SetOperationsOnLongArraysStayWithinTheirRoomOnEveryKernel) {
  // Long enough for the vector steps, or so much longer than the other that
  // the operation gallops: arrays that fall somewhere, repeat an entry, start
  // below 0 or end above MaxPosition, beside canonical ones. Each result is
  // no longer than the operation can keep, the same twice, and the same on
  // every kernel, since arrays that break the invariant never reach a
  // kernel's vector steps.
  std::mt19937 random(29);
  const auto ascending = [&](std::size_t n, std::int32_t from) {
    return RisingEntries(random, n, from, 3);
  };
  std::vector<integers> arrays;
  for (const std::size_t n : {1, 3, 17, 40, 130, 2000}) {
    arrays.push_back(ascending(n, -1));
    integers falls = ascending(n, -1);
    falls[n / 2] = falls.back() + 5;
    arrays.push_back(falls);
    integers repeats = ascending(n, -1);
    repeats[n / 2] = repeats[n / 2 - (n > 1 ? 1 : 0)];
    arrays.push_back(repeats);
    arrays.push_back(ascending(n, -5));
    integers high = ascending(n, Highest - static_cast<std::int32_t>(3 * n + 2));
    high.back() = Highest;
    arrays.push_back(high);
    integers any;
    for (std::size_t i = 0; i < n; ++i)
      any.push_back(static_cast<std::int32_t>(random()));
    arrays.push_back(any);
  }
  const auto& operations = BitwiseOperations;
  for (const integers& a : arrays)
    for (const integers& b : arrays) {
      const integers keepA = a, keepB = b;
      std::vector<integers> first;
      for (const Devedizu::kernels::kernel k : testkernels::Running()) {
        const testkernels::UseKernel use(k);
        std::vector<integers> results;
        for (const auto operation : operations) {
          results.push_back(operation(a, b));
          EXPECT_EQ(operation(a, b), results.back())
              << "a result changed from one call to the next";
        }
        EXPECT_LE(results[0].size(), a.size() + b.size());
        EXPECT_LE(results[1].size(), std::min(a.size(), b.size()));
        EXPECT_LE(results[2].size(), a.size() + b.size());
        EXPECT_LE(results[3].size(), a.size());
        if (first.empty())
          first = results;
        else
          EXPECT_EQ(results, first) << Devedizu::kernels::Name(k) << " differs";
      }
      ASSERT_TRUE(a == keepA && b == keepB) << "an operand changed";
    }
}

// A set operation through the kernels' seam, the plain walk or the
// galloping: the result in an array with the room and the slack.
integers SetOperationBy(Devedizu::kernels::combination way, Devedizu::kernels::operation op,
                        const integers& a, const integers& b) {
  const std::size_t room = Devedizu::kernels::Room(op, a.size(), b.size());
  integers out(room + Devedizu::positions::Slack);
  out.resize(way(op, a, b, Devedizu::positions::working(out.data(), room)));
  return out;
}

TEST(BrokenArrays, SetOperationsGallopOnlyFromTheHighestKernelsRatio) {
  // Between the two kernels' ratios, canonical operands gallop beside one
  // kernel and walk beside the other. Operands that break the invariant
  // take the plain walk there, whichever kernel is chosen, and gallop from
  // the higher ratio on, as every pair does: so what they give does not
  // depend on the kernel. On such arrays the galloping's search and the walk
  // give different lists, and each result shows the way it took. Lengths
  // from the lower ratio to one short of the higher, and the higher itself;
  // the longer array falls, repeats an entry or goes below 0, the shorter
  // one too, or holds any entries.
  namespace kernels = Devedizu::kernels;
  const std::size_t lower = std::min(kernels::GallopRatioPortable, kernels::GallopRatioAvx2);
  const std::size_t higher = std::max(kernels::GallopRatioPortable, kernels::GallopRatioAvx2);
  struct named {
    kernels::operation op;
    const char* name;
    integers (*routine)(const integers&, const integers&);
  };
  const named operations[] = {
      {kernels::operation::either, "or", Devedizu::OrBits},
      {kernels::operation::both, "and", Devedizu::AndBits},
      {kernels::operation::onlyOne, "xor", Devedizu::XorBits},
      {kernels::operation::firstOnly, "and-not", Devedizu::AndNotBits},
  };
  std::mt19937 random(37);
  const auto ascending = [&](std::size_t n, std::int32_t from) {
    return RisingEntries(random, n, from, 4);
  };
  std::size_t differing = 0;
  for (const std::size_t shorter : {1, 2, 5})
    for (const std::size_t longer : {lower * (shorter + 1), (lower + higher) / 2 * (shorter + 1),
                                     higher * (shorter + 1) - 1, higher * (shorter + 1)}) {
      std::vector<integers> longs, shorts;
      integers falls = ascending(longer, 0);
      falls[longer / 2] = falls.back() + 3;
      longs.push_back(falls);
      integers repeats = ascending(longer, 0);
      std::fill_n(repeats.begin() + static_cast<std::ptrdiff_t>(longer / 3), 4,
                  repeats[longer / 3]);
      longs.push_back(repeats);
      integers negative = ascending(longer, -2);
      negative[longer / 4] = -9;
      longs.push_back(negative);
      longs.push_back(ascending(longer, 0));
      integers anyShort;
      for (std::size_t i = 0; i < shorter; ++i)
        anyShort.push_back(static_cast<std::int32_t>(random() % (4 * longer)));
      shorts.push_back(anyShort);
      integers fallsShort = ascending(shorter, static_cast<std::int32_t>(longer));
      fallsShort.front() = fallsShort.back() + 1;
      shorts.push_back(fallsShort);
      shorts.push_back({falls[longer / 2]});
      shorts.push_back({falls[longer / 2 + 1]});
      const bool gallops = longer / higher > shorter;
      for (const integers& l : longs)
        for (const integers& s : shorts) {
          if (Devedizu::positions::BothCanonical(l, s)) continue;
          for (const bool swapped : {false, true}) {
            const integers& a = swapped ? l : s;
            const integers& b = swapped ? s : l;
            SCOPED_TRACE(::testing::PrintToString(a) + " and " + ::testing::PrintToString(b));
            for (const named& o : operations) {
              const integers walked = SetOperationBy(kernels::CombinePlain, o.op, a, b);
              const integers galloped = SetOperationBy(kernels::Gallop, o.op, a, b);
              if (!gallops && walked != galloped) ++differing;
              for (const kernels::kernel k : testkernels::Running()) {
                const testkernels::UseKernel use(k);
                EXPECT_EQ(o.routine(a, b), gallops ? galloped : walked)
                    << o.name << " on the " << kernels::Name(k) << " kernel, expected by "
                    << (gallops ? "galloping" : "the walk");
              }
            }
          }
        }
    }
  EXPECT_GT(differing, 0u) << "no row tells the walk from the galloping below the higher ratio";
}

TEST(BrokenArrays, NearTheTopTheProductsLargestEntriesDecide) {
  // Each row's product in either order: nothing where it throws, or what a
  // one-entry operand gives, the other with its entry added to each of the
  // other's entries where they stand. A check on the last entries in place of
  // the largest lets {MaxPosition, 0} * {5} through as {INT32_MAX, 5}.
  constexpr std::int32_t Max = Devedizu::MaxPosition;
  const std::optional<integers> throws;
  struct row {
    integers a, b;
    std::optional<integers> product;
  };
  const std::vector<row> rows = {
      {{Max, 0}, {5}, throws},
      {{Max, 0}, {1}, throws},
      {{Max, Max}, {1}, throws},
      {{5, Max, 0}, {1}, throws},
      {{Highest, 5}, {0}, throws},
      {{Highest, 0, 7}, {0}, throws},
      {{0, Highest}, {0}, throws},  // ascending, but above the highest position
      {{Highest, -5}, {0}, throws},
      {{Max, -5}, {1, 0}, throws},  // longer operands, the same check
      {{3, 1}, {Max - 2, Max}, throws},
      {{Highest, Lowest}, {0, 0}, throws},
      {{Max, 0}, {0}, integers{Max, 0}},
      {{Max - 5, 0}, {5}, integers{Max, 5}},
      {{5, Max - 1, 0}, {1}, integers{6, Max, 1}},
      {{0, 0}, {Max}, integers{Max, Max}},
      {{Max, -5}, {0}, integers{Max, -5}},
      {{-5, Max}, {-1}, integers{-6, Max - 1}},
      {{Highest, 0}, {-1}, integers{Max, -1}},  // the other's -1 brings the sum back
      {{Highest}, {Lowest}, integers{-1}},
      {{Lowest, Highest}, {-1}, integers{Lowest, Max}},  // held at INT32_MIN, not wrapped
      {{Lowest}, {Lowest}, integers{Lowest}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(r.a) + " * " + ::testing::PrintToString(r.b));
    EXPECT_EQ(Product(r.a, r.b), r.product);
    EXPECT_EQ(Product(r.b, r.a), r.product);
  }
}

TEST(BrokenArrays, NearTheTopNoProductHoldsAPositionAboveTheHighest) {
  // Operands of several entries each, whose largest entries add up to at
  // most MaxPosition: the product means nothing, but every partial sum is
  // looked at, so it either throws or stays at or below MaxPosition. In the
  // first rows a carry reaches MaxPosition + 1.
  constexpr std::int32_t Max = Devedizu::MaxPosition;
  const std::vector<std::pair<integers, integers>> rows = {
      {{Max - 1, Max - 1}, {0, 1}},
      {{Max, Max}, {0, 0}},
      {{0, Max - 1, Max - 1}, {0, 1, 0}},
      {{Max - 1, 0}, {1, 0}},
      {{0, Max - 1, 0}, {1, 0}},
      {{Max, 0}, {0, 0}},
      {{5, Max - 3, 0}, {2, 1}},
      {{Max, -1}, {0, -1}},
      {{-5, Max}, {0, -3}},
      {{Max - 2, 0, Max - 2}, {1, 0, 1}},
      {{Lowest, Max}, {0, Lowest}},
  };
  for (const auto& [a, b] : rows) {
    for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
      SCOPED_TRACE(::testing::PrintToString(x) + " * " + ::testing::PrintToString(y));
      const std::optional<integers> product = Product(x, y);
      if (product) {
        EXPECT_TRUE(std::all_of(product->begin(), product->end(), [](std::int32_t e) {
          return e <= Max;
        })) << ::testing::PrintToString(*product);
      }
      EXPECT_EQ(Product(x, y), product);
    }
  }
}

TEST(BrokenArrays, NearTheTopTheShiftsGiveWhatTheirHeaderSays) {
  // Up: nothing where it throws, because the largest entry, wherever it
  // stands, or the count alone goes above MaxPosition; otherwise the count
  // added to each entry where it stands. Down: the entries at or above the
  // count, less the count, where they stand. A check on the last entry in
  // place of the largest takes {MaxPosition, 0} up by 5 through a signed
  // overflow.
  constexpr std::int32_t Max = Devedizu::MaxPosition;
  const std::optional<integers> throws;
  struct row {
    integers a;
    std::uint64_t count;
    std::optional<integers> up;
    integers down;
  };
  const auto big = [](std::int64_t count) { return static_cast<std::uint64_t>(count); };
  const std::vector<row> rows = {
      {{Max, 0}, 5, throws, {Max - 5}},
      {{Max, 0}, 1, throws, {Max - 1}},
      {{Max, 0}, 0, integers{Max, 0}, {Max, 0}},
      {{Highest, 5}, 0, throws, {Highest, 5}},
      {{Highest, 5}, 5, throws, {Highest - 5, 0}},
      {{Highest, 0, 7}, 7, throws, {Highest - 7, 0}},
      {{5, Max, 0}, 1, throws, {4, Max - 1}},
      {{3, Highest, 3}, 3, throws, {0, Highest - 3, 0}},
      {{Highest, -5, Lowest, 0}, 0, throws, {Highest, 0}},
      {{Highest, Lowest}, big(Highest), throws, {0}},
      {{5, Max - 1, 0}, 1, integers{6, Max, 1}, {4, Max - 2}},
      {{Max - 5, 0}, 5, integers{Max, 5}, {Max - 10}},
      {{-5, 3}, big(Max - 3), integers{Max - 8, Max}, {}},
      {{Lowest, 0}, big(Max), integers{-2, Max}, {}},
      {{Lowest, -1}, big(Max), integers{-2, Max - 1}, {}},
      {{Lowest}, big(Max) + 1, throws, {}},  // a count above MaxPosition, whatever the entries
      {{-1, -2}, 0, integers{-1, -2}, {}},   // negative entries go down whatever the count
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(r.a) + " by " + std::to_string(r.count));
    try {
      EXPECT_EQ(std::optional(Devedizu::ShiftUpBits(r.a, r.count)), r.up);
    } catch (const std::overflow_error&) {
      EXPECT_EQ(std::nullopt, r.up) << "shifting up threw";
    }
    EXPECT_EQ(Devedizu::ShiftDownBits(r.a, r.count), r.down);
  }
}

TEST(BrokenArrays, OneBitRoutinesAndPowersNearTheTopGiveWhatTheirContractsSay) {
  // Unsorted arrays with MaxPosition or INT32_MAX before or after a small
  // entry: each result as the contract defines it (the search's stop, the
  // last entry, the entries from 0 up), never a wrapped position.
  constexpr std::int32_t M = Devedizu::MaxPosition;
  constexpr auto P = [](std::int64_t p) { return static_cast<std::uint64_t>(p); };
  struct row {
    integers a;
    std::uint64_t length;
    std::uint64_t position;  // for the one-bit routines
    bool test;
    integers set, cleared;
    std::optional<integers> first, square;  // a^1 and a^2, nothing for a throw
  };
  const row rows[] = {
      // The search stops at 0 for position 0: a[0] is M, so the 0 is missed.
      {{M, 0}, 1, 0, false, {0, M, 0}, {M, 0}, integers{0, M}, std::nullopt},
      // And past the end for M, which it misses too.
      {{M, 0}, 1, P(M), false, {M, 0, M}, {M, 0}, integers{0, M}, std::nullopt},
      {{M, 0}, 1, 5, false, {M, 0, 5}, {M, 0}, integers{0, M}, std::nullopt},
      {{Highest, 5}, 6, 5, false, {5, Highest, 5}, {Highest, 5}, std::nullopt, std::nullopt},
      {{5, Highest}, P(Highest) + 1, 5, true, {5, Highest}, {Highest}, std::nullopt, std::nullopt},
      {{5, Highest},
       P(Highest) + 1,
       6,
       false,
       {5, 6, Highest},
       {5, Highest},
       std::nullopt,
       std::nullopt},
      {{Highest}, P(Highest) + 1, 0, false, {0, Highest}, {Highest}, std::nullopt, std::nullopt},
      {{M, M}, P(M) + 1, P(M), true, {M, M}, {M}, integers{M}, std::nullopt},
      {{Lowest, M}, P(M) + 1, P(M), true, {Lowest, M}, {Lowest}, integers{M}, std::nullopt},
      {{M, -1}, 0, P(M), false, {M, -1, M}, {M, -1}, integers{M}, std::nullopt},
      // Halving finds the 2 here, and takes out that one.
      {{3, 1, 2}, 3, 2, true, {3, 1, 2}, {3, 1}, integers{1, 2, 3}, integers{2, 6, 7}},
      {{3, 1, 2}, 3, 3, false, {3, 1, 2, 3}, {3, 1, 2}, integers{1, 2, 3}, integers{2, 6, 7}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(r.a) + " at " + std::to_string(r.position));
    EXPECT_EQ(Devedizu::BitLength(r.a), r.length);
    EXPECT_EQ(Devedizu::CountOnes(r.a), r.a.size());
    EXPECT_EQ(Devedizu::TestBit(r.a, r.position), r.test);
    EXPECT_EQ(Devedizu::SetBit(r.a, r.position), r.set);
    EXPECT_EQ(Devedizu::ClearBit(r.a, r.position), r.cleared);
    EXPECT_EQ(Power(r.a, 0), integers{0});
    EXPECT_EQ(Power(r.a, 1), r.first);
    EXPECT_EQ(Power(r.a, 2), r.square);
    // Above MaxPosition: no bit to test or clear, none to set.
    EXPECT_FALSE(Devedizu::TestBit(r.a, P(Highest)));
    EXPECT_EQ(Devedizu::ClearBit(r.a, P(Highest)), r.a);
    EXPECT_THROW(Devedizu::SetBit(r.a, P(Highest)), std::overflow_error);
  }
}

TEST(BrokenArrays, TextsOfAnArrayAreTheTextsOfItsEntriesFromZero) {
  const std::pair<integers, std::pair<const char*, const char*>> cases[] = {
      {{-1}, {"0", "0"}},         {{5, 3, 5, -1}, {"28", "101000"}},
      {{3, 1, 2}, {"e", "1110"}}, {{0, 0}, {"1", "1"}},
      {{Lowest}, {"0", "0"}},     {{4, -40, 0}, {"11", "10001"}},
  };
  for (const auto& [a, texts] : cases) {
    EXPECT_EQ(Devedizu::BitsToHex(a), texts.first) << ::testing::PrintToString(a);
    EXPECT_EQ(Devedizu::BitsToBinary(a), texts.second) << ::testing::PrintToString(a);
  }
}

TEST(BrokenArrays, ANegativeSmallerOperandDoesNotWalkPastTheEndMarker) {
  // The complement walk meets -1 only for a smaller operand that holds
  // negative positions in ascending order ending below -1. The walk ends
  // there, and the difference stays within the span of the operands.
  for (const integers& smaller : {integers{-3, -2}, integers{-4, -3, -2}, integers{-2}}) {
    SCOPED_TRACE(::testing::PrintToString(smaller));
    const integers difference = Devedizu::SubtractBits({5}, smaller);
    EXPECT_EQ(Devedizu::SubtractBits(smaller, {5}), difference);
    EXPECT_EQ(Devedizu::SubtractBits({5}, smaller), difference);
    EXPECT_FALSE(difference.empty());
    EXPECT_TRUE(std::all_of(difference.begin(), difference.end(),
                            [&](std::int32_t p) { return p >= smaller.front() && p <= 5; }))
        << ::testing::PrintToString(difference) << " leaves the span of the operands";
  }
}

TEST(BrokenArrays, DivisionEndsWhenTheRemainderNeverShrinks) {
  // Unsorted and repeated positions, so that a subtraction need not lower the
  // working remainder; the loop is bounded by the quotient's room.
  const std::vector<std::pair<integers, integers>> cases = {
      {{9, 0, 9}, {9}},  {{7, 7, 7}, {7}},       {{5, 3}, {3}},       {{0, 40}, {-40, 40}},
      {{40}, {40, -40}}, {{30, 20, 10, 0}, {0}}, {{3, 1, 2}, {1, 0}}, {{12}, {-1, -1, -1}},
  };
  for (const auto& [a, b] : cases) {
    integers q, r;
    Devedizu::DivideBits(a, b, q, r);
    const std::int64_t room = std::max<std::int64_t>(0, std::int64_t{a.back()} - b.back() + 1);
    EXPECT_LE(static_cast<std::int64_t>(q.size()), room);
  }
}

// Arrays that break the invariant and spread over thousands of positions
// with a few entries: as wide as a subtraction of canonical operands takes
// runs of 1-bits for (RunsPay), which assume ascending entries. Arrays that
// break the invariant are held as entries whatever their span, so each
// result is the general path's, worked out one step at a time
// (onebyone::Subtract). In each row the larger operand's falls and repeats
// lie where both inputs of its addition still have entries, above the
// smaller operand's first entry and below its own last, which is its
// largest: there the one-by-one merge and carry pass give what the
// library's give.
struct widerow {
  const char* shape;
  integers a, b;
};

// True when a subtraction of canonical operands from `lowest` to `highest`
// with `entries` entries between them takes runs.
bool RunsWouldPay(std::int32_t lowest, std::int32_t highest, std::size_t entries) {
  const std::int64_t span = std::int64_t{highest} - lowest + 1;
  return span > 0 && Devedizu::positions::RunsPay(static_cast<std::size_t>(span), entries);
}

TEST(BrokenArrays, WideSubtractionsGiveTheGeneralPathsSteps) {
  const widerow rows[] = {
      {"a fall in the smaller, which ends its walk", {68, 3, 80}, {107}},
      {"a fall in the smaller, further on", {100, 900, 400, 1000}, {150, 5000}},
      {"a repeat in the smaller", {10, 10, 3000}, {20, 40, 9000}},
      {"negative entries in the smaller", {-50, -20, 700}, {0, 6000}},
      {"the smaller below 0 to its end", {-3000, -2000, -1500}, {4, 2000}},
      {"the smaller falls below the larger's first", {900, 2, 3000}, {1000, 1001, 7000}},
      {"a fall in the larger", {300, 200, 250, 8000}, {5, 7000}},
      {"a repeat in the larger", {400, 400, 9000}, {3, 100}},
      {"a negative entry inside the larger", {500, -7, 9000}, {-40, 20}},
      {"falls in both", {2000, 1000, 6000}, {2500, 2100, 4000, 9000}},
  };
  for (const widerow& r : rows) {
    SCOPED_TRACE(std::string(r.shape) + ": " + ::testing::PrintToString(r.a) + " and " +
                 ::testing::PrintToString(r.b));
    // The complement runs from the smaller operand's first entry to the
    // larger's last.
    const bool aIsLarger = Devedizu::LessBits(r.b, r.a);
    ASSERT_TRUE(RunsWouldPay((aIsLarger ? r.b : r.a).front(), (aIsLarger ? r.a : r.b).back(),
                             r.a.size() + r.b.size()));
    const integers expected = onebyone::Subtract(r.a, r.b);
    EXPECT_EQ(Devedizu::SubtractBits(r.a, r.b), expected);
    EXPECT_EQ(Devedizu::SubtractBits(r.b, r.a), expected);
  }
}

TEST(BrokenArrays, WideDivisionsGiveTheGeneralPathsSteps) {
  // Canonical dividends over divisors that break the invariant, whose
  // remainders stay canonical, and dividends that break it over divisors
  // whose last entry is theirs, which take one subtraction: each step is the
  // general subtraction over as wide a span as the runs pay for. The
  // quotients have a few bits, each a step over the whole span.
  const widerow rows[] = {
      {"a fall in the divisor", {0, 3000, 9000}, {6, 4000, 2000, 8990}},
      {"a fall just after the divisor's first entry", {100, 9000}, {3000, 600, 8999}},
      {"a repeat in the divisor", {5, 700, 6000, 9000}, {20, 20, 8995}},
      {"a negative entry in the divisor", {0, 1, 9000}, {-40, 300, 8980}},
      {"a fall in the dividend", {50, 3000, 2000, 9000}, {7, 9000}},
      {"a repeat in the dividend", {68, 300, 300, 5000}, {10, 5000}},
      {"a negative entry in the dividend", {30, -9, 6000}, {-200, 6000}},
  };
  for (const widerow& r : rows) {
    SCOPED_TRACE(std::string(r.shape) + ": " + ::testing::PrintToString(r.a) + " / " +
                 ::testing::PrintToString(r.b));
    // The first step's divisor, lined up under the dividend's last entry,
    // spans as the divisor does.
    ASSERT_TRUE(RunsWouldPay(r.b.front(), r.b.back(), r.a.size() + r.b.size()));
    integers q, rest, expectedQ, expectedRest;
    onebyone::Divide(r.a, r.b, expectedQ, expectedRest);
    Devedizu::DivideBits(r.a, r.b, q, rest);
    EXPECT_EQ(q, expectedQ);
    EXPECT_EQ(rest, expectedRest);
  }
}

TEST(BrokenArrays, BitsToDecimalCountsFromTheTopUntilTheFirstBrokenEntry) {
  // From the last entry down, each entry counts while it is not negative and
  // lies below the one counted before it; the first that is not ends the
  // count, with every entry before it.
  const std::pair<integers, const char*> cases[] = {
      {{-1}, "0"},      {{5, -1}, "0"}, {{3, -1}, "0"},       {{-3, -2}, "0"},
      {{3, 3}, "8"},    {{5, 3}, "8"},  {{3, 1, 2}, "6"},     {{0, -1, 4}, "16"},
      {{0, 5, 3}, "8"}, {{1, 0}, "1"},  {{0, 2, 1, 3}, "10"}, {{0, 1, 2, 2}, "4"},
  };
  for (const auto& [a, text] : cases)
    EXPECT_EQ(Devedizu::BitsToDecimal(a), text) << ::testing::PrintToString(a);
}

TEST(BrokenArrays, DecimalTextOfAnyBytesKeepsTheInvariant) {
  std::string bytes;
  for (int c = 0; c < 256; ++c)
    bytes.push_back(static_cast<char>(c));
  const integers bits = Devedizu::DecimalToBits(bytes);
  for (std::size_t i = 1; i < bits.size(); ++i)
    ASSERT_LT(bits[i - 1], bits[i]);
  // Only the ten digits count, each where it stands, the rest as zeros.
  std::string digitsOnly;
  for (const char c : bytes)
    digitsOnly.push_back(c >= '0' && c <= '9' ? c : '0');
  EXPECT_EQ(bits, Devedizu::DecimalToBits(digitsOnly));
}

}  // namespace
