// Every kernel of the set operations that this processor runs (the portable
// walk, and the AVX2 blocks and merge where they run), the plain walk and the
// galloping, against the one-by-one walk written here: one entry a step,
// the smaller head taken and both on a tie. The table holds every pair of
// lengths from 0 to beyond two vectors of 16 entries, equal operands,
// disjoint and nested ranges, entries that alternate, and positions near 0
// and near MaxPosition; the galloping table puts the entries of a short list
// at every distance around the powers of two from the last one found, in and
// between the long list's entries, with shorter lists of 0, 1 and many
// entries. Each kernel is reached through the library's seam, as the
// operations reach it, and must be the one that ran; the public routines
// must give the same on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "core/positions.hpp"
#include "kernel_operands.hpp"
#include "kernels/choice.hpp"
#include "kernels/set_operations.hpp"
#include "operands.hpp"
#include "running_kernels.hpp"

namespace {

using Devedizu::integers;
using Devedizu::MaxPosition;
using testoperands::Ascending;
namespace kernels = Devedizu::kernels;
using kernels::kernel;
using kernels::operation;

struct named {
  operation op;
  const char* name;
  integers (*routine)(const integers&, const integers&);
};

const named Operations[] = {
    {operation::either, "or", Devedizu::OrBits},
    {operation::both, "and", Devedizu::AndBits},
    {operation::onlyOne, "xor", Devedizu::XorBits},
    {operation::firstOnly, "and-not", Devedizu::AndNotBits},
};

// The walk one entry a step: which of the heads is smaller, or both, and
// what the operation keeps of it.
integers OneByOne(operation op, const integers& a, const integers& b) {
  const kernels::keeps keep = kernels::Keeps(op);
  integers out;
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (j == b.size() || (i < a.size() && a[i] < b[j])) {
      if (keep.onlyA) out.push_back(a[i]);
      ++i;
    } else if (i == a.size() || b[j] < a[i]) {
      if (keep.onlyB) out.push_back(b[j]);
      ++j;
    } else {
      if (keep.both) out.push_back(a[i]);
      ++i;
      ++j;
    }
  }
  return out;
}

// A routine of the set operations' contract (kernels::combination) on a and
// b: the result in an array with the room and the slack, the slack filled
// with a value that would show in a result that kept it.
integers Through(kernels::combination r, operation op, const integers& a, const integers& b) {
  const std::size_t room = kernels::Room(op, a.size(), b.size());
  integers out(room + Devedizu::positions::Slack, INT32_MIN);
  const std::size_t length = r(op, a, b, Devedizu::positions::working(out.data(), room));
  EXPECT_LE(length, kernels::Room(op, a.size(), b.size()));
  out.resize(std::min(length, out.size()));
  return out;
}

// The galloping counted first and then appended to an array of that room,
// as the returned routines make a galloping result: each entry written once,
// the array never grown.
integers CountedThenAppended(operation op, const integers& a, const integers& b) {
  integers out;
  out.reserve(kernels::GallopLength(op, a, b));
  const std::size_t room = out.capacity();
  kernels::GallopAppend(op, a, b, out);
  EXPECT_EQ(out.capacity(), room) << "the count was short";
  EXPECT_EQ(out.size(), room) << "the count was long";
  return out;
}

using kerneloperands::shape;
using kerneloperands::Shapes;
using kerneloperands::Widest;

// The galloping's table: a long list, every other position from `from`,
// and short lists whose entries lie at `distance` entries of the long list
// beyond the last one, on one of its entries or just above it, below it or
// beyond its end.
std::vector<std::pair<integers, integers>> GallopPairs() {
  std::vector<std::pair<integers, integers>> pairs;
  for (const std::int64_t from : std::initializer_list<std::int64_t>{0, MaxPosition - 4000}) {
    const integers along = Ascending(1500, from, [](std::size_t) { return std::int64_t{2}; });
    const auto at = [&](std::size_t index, std::int64_t by) {
      return static_cast<std::int32_t>(std::min<std::int64_t>(along[index] + by, MaxPosition));
    };
    pairs.push_back({{}, along});
    pairs.push_back({{along.front()}, along});
    pairs.push_back({{along.back()}, along});
    if (from > 0) pairs.push_back({{static_cast<std::int32_t>(from - 1)}, along});
    pairs.push_back({{at(along.size() - 1, 1)}, along});
    pairs.push_back({along, along});
    for (const std::size_t distance : {1,  2,  3,  4,  5,   7,   8,   9,   15,  16,  17,  31,  32,
                                       33, 63, 64, 65, 127, 128, 129, 255, 256, 257, 511, 512, 513})
      for (const std::int64_t by : {0, 1}) {
        integers s;
        for (std::size_t index = distance - 1; index < along.size(); index += distance)
          s.push_back(at(index, by));
        pairs.push_back({s, along});
        // The same short list with one entry beyond the long list's end,
        // and with its first entry dropped.
        s.push_back(at(along.size() - 1, 1));
        pairs.push_back({s, along});
        s.erase(s.begin());
        pairs.push_back({s, along});
      }
  }
  return pairs;
}

std::string Pair(const integers& a, const integers& b) {
  return ::testing::PrintToString(a) + " and " + ::testing::PrintToString(b);
}

class SetsOnEachKernel : public testkernels::OnKernel {};

TEST_P(SetsOnEachKernel, GiveWhatTheOneByOneWalkGives) {
  const testkernels::UseKernel use(GetParam());
  ASSERT_EQ(kernels::Chosen(), GetParam());
  const testkernels::KernelCalls calls(kernels::SetCalls);
  std::mt19937 random(23);
  std::size_t cases = 0;
  for (const shape& s : Shapes)
    for (std::size_t m = 0; m <= Widest; ++m)
      for (std::size_t n = 0; n <= Widest; ++n) {
        const auto [a, b] = s.make(m, n, random);
        const integers a0 = a, b0 = b;
        for (const named& o : Operations) {
          const integers expected = OneByOne(o.op, a, b);
          const std::string where = std::string(s.name) + ", " + o.name + " of " + Pair(a, b);
          ASSERT_EQ(Through(kernels::Combine, o.op, a, b), expected) << where << ", the kernel";
          ASSERT_EQ(Through(kernels::CombinePlain, o.op, a, b), expected) << where << ", the walk";
          ASSERT_EQ(Through(kernels::Gallop, o.op, a, b), expected) << where << ", galloping";
          ASSERT_EQ(CountedThenAppended(o.op, a, b), expected) << where << ", counted";
          ASSERT_EQ(o.routine(a, b), expected) << where << ", the routine";
        }
        ASSERT_TRUE(a == a0 && b == b0) << s.name << ": an operand changed";
        ++cases;
      }
  EXPECT_EQ(cases, std::size(Shapes) * (Widest + 1) * (Widest + 1));
  testkernels::ExpectOnly(kernels::SetKernelFor(GetParam()), calls);
}

TEST_P(SetsOnEachKernel, GallopingGivesWhatTheOneByOneWalkGives) {
  const testkernels::UseKernel use(GetParam());
  for (const auto& [s, l] : GallopPairs())
    for (const named& o : Operations)
      for (const bool swapped : {false, true}) {
        const integers& a = swapped ? l : s;
        const integers& b = swapped ? s : l;
        const integers expected = OneByOne(o.op, a, b);
        const std::string where = std::string(o.name) + " of " + Pair(a, b);
        ASSERT_EQ(Through(kernels::Gallop, o.op, a, b), expected) << where << ", galloping";
        ASSERT_EQ(CountedThenAppended(o.op, a, b), expected) << where << ", counted";
        ASSERT_EQ(Through(kernels::CombinePlain, o.op, a, b), expected) << where << ", the walk";
        ASSERT_EQ(o.routine(a, b), expected) << where << ", the routine";
      }
}

TEST(GallopingInPlace, GivesTheUnionTheOneByOneWalkGivesIntoEitherList) {
  // x | y from the top down in x's own room, x the shorter list or the
  // longer, on the galloping's table and on runs, dense lists and lists with
  // every entry shared.
  std::vector<std::pair<integers, integers>> pairs = GallopPairs();
  std::mt19937 random(29);
  for (const shape& s : Shapes)
    for (const std::size_t m : {1, 2, 5, 40})
      pairs.push_back(s.make(m, 60 * m, random));
  for (const auto& [s, l] : pairs)
    for (const bool intoLonger : {false, true}) {
      const integers& x0 = intoLonger ? l : s;
      const integers& y = intoLonger ? s : l;
      const integers expected = OneByOne(operation::either, x0, y);
      const std::size_t length = kernels::GallopLength(operation::either, x0, y);
      ASSERT_EQ(length, expected.size()) << Pair(x0, y);
      integers x = x0;
      x.resize(length);
      kernels::GallopEitherInPlace(x.data(), x0.size(), y.data(), y.size(), length);
      ASSERT_EQ(x, expected) << "into " << (intoLonger ? "the longer" : "the shorter") << " of "
                             << Pair(x0, y);
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, SetsOnEachKernel,
                         ::testing::ValuesIn(testkernels::BuiltSetKernels()), testkernels::Name);

}  // namespace
