/*
 * Checks the conversion between 32-bit numbers and nested-brace sets, where bit k of a number puts
 * the set of k among the elements. A table fixes exact lines, while a wide sample is turned into
 * text and read back. A mistake shared by both directions would survive the round trip, so the
 * table and the comma checks are needed beside it. The range tests capture the printed output and
 * compare it with its line ends.
 */
#include "sets.hpp"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture.hpp"
#include "int32_ends.hpp"
#include "parser.hpp"

namespace {

using mappingtest::Lines;
using mappingtest::Written;

using mappingtest::Max;
using mappingtest::Min;

struct NumberLine {
  std::int32_t n;
  const char* line;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// NumberLine; without it a failure would show the struct's raw bytes.
void PrintTo(const NumberLine& c, std::ostream* os) {
  *os << c.n;
}

class ShowNumberLines : public ::testing::TestWithParam<NumberLine> {};

TEST_P(ShowNumberLines, WriteTheNumberAndItsSet) {
  EXPECT_EQ(Written([] { mapping::ShowNumber(GetParam().n); }), Lines({GetParam().line}));
}

// Elements stand in rising bit order: 24 is 8 + 16, bits 3 and 4, so its set holds the text of 3,
// {{},{{}}}, and then that of 4, {{{{}}}}.
INSTANTIATE_TEST_SUITE_P(
    Table, ShowNumberLines,
    ::testing::Values(NumberLine{0, "0 = {}"}, NumberLine{1, "1 = {{}}"},
                      NumberLine{2, "2 = {{{}}}"}, NumberLine{3, "3 = {{},{{}}}"},
                      NumberLine{4, "4 = {{{{}}}}"}, NumberLine{5, "5 = {{},{{{}}}}"},
                      NumberLine{6, "6 = {{{}},{{{}}}}"}, NumberLine{7, "7 = {{},{{}},{{{}}}}"},
                      NumberLine{8, "8 = {{{},{{}}}}"}, NumberLine{16, "16 = {{{{{}}}}}"},
                      NumberLine{24, "24 = {{{},{{}}},{{{{}}}}}"},
                      NumberLine{166, "166 = {{{}},{{{}}},{{},{{{}}}},{{},{{}},{{{}}}}}"},
                      // The sign bit is no element: the most negative number is empty.
                      NumberLine{Min, "-2147483648 = {}"}),
    [](const auto& info) {
      // A test name may not contain a minus sign. Negating Min needs the 64-bit type, since the
      // result does not fit in 32 bits.
      const std::int32_t n = info.param.n;
      return n < 0 ? "Minus" + std::to_string(-static_cast<std::int64_t>(n)) : std::to_string(n);
    });

TEST(NumberToSet, ZeroIsTheEmptySetWithNoElements) {
  EXPECT_EQ(mapping::SetElements(0), "");
  EXPECT_EQ(mapping::NumberToSet(0), "{}");
}

TEST(NumberToSet, MinusOneIsTheSetOfAllThirtyOneElements) {
  // The texts of 0 to 30 take 542 characters together; 30 commas and the two outer braces make
  // 574.
  const std::string all = mapping::NumberToSet(Max);
  EXPECT_EQ(all.size(), 574u);
  EXPECT_EQ(mapping::NumberToSet(-1), all);
  EXPECT_EQ(mapping::SetToNumber(all), Max);
}

// Numbers with long runs of ones and zeros, all single bits and their
// neighbours, the extremes, and a fixed pseudo-random sample.
std::vector<std::int32_t> SampleNumbers() {
  std::vector<std::int32_t> numbers;
  for (std::int32_t n = -300; n <= 4100; ++n)
    numbers.push_back(n);
  // Unsigned arithmetic keeps bit 31 well defined: there one is the pattern of Min and one - 1
  // that of Max.
  for (int bit = 0; bit < 32; ++bit) {
    const std::uint32_t one = std::uint32_t{1} << bit;
    for (const std::uint32_t u : {one, one - 1, one + 1, ~one, ~(one - 1)})
      numbers.push_back(static_cast<std::int32_t>(u));
  }
  for (const std::uint32_t u : {0x55555555u, 0xAAAAAAAAu, 0x33333333u, 0xCCCCCCCCu, 0x0F0F0F0Fu})
    numbers.push_back(static_cast<std::int32_t>(u));
  numbers.push_back(Min);
  numbers.push_back(Max);
  // The standard fixes this engine's output for a given seed, so a failing number turns up again
  // on every platform.
  std::mt19937 random(20240601);
  for (int k = 0; k < 2000; ++k)
    numbers.push_back(static_cast<std::int32_t>(random()));
  return numbers;
}

// Masking with Max clears bit 31 and keeps the rest: -1 comes back as Max, and -300 as 2147483348.
TEST(NumberToSet, ReadsBackAsTheNumberWithoutItsSignBit) {
  for (const std::int32_t n : SampleNumbers()) {
    const std::string set = mapping::NumberToSet(n);
    EXPECT_EQ(mapping::SetToNumber(set), n & Max) << "n = " << n << ", set " << set;
  }
}

TEST(NumberToSet, EveryListHasOneCommaBetweenNeighboursAndNoneAtItsEnds) {
  // What the shared comma flag must keep right on every level of nesting.
  for (const std::int32_t n : SampleNumbers()) {
    const std::string set = mapping::NumberToSet(n);
    for (const char* wrong : {",,", "{,", ",}", "}{"})
      EXPECT_EQ(set.find(wrong), std::string::npos) << "n = " << n << ", set " << set;
  }
}

TEST(ShowRange, WritesOneLinePerNumberFromZeroUp) {
  EXPECT_EQ(Written([] { mapping::ShowRange(0); }), Lines({"0 = {}"}));
  EXPECT_EQ(Written([] { mapping::ShowRange(3); }),
            Lines({"0 = {}", "1 = {{}}", "2 = {{{}}}", "3 = {{},{{}}}"}));
  const std::string lines = Written([] { mapping::ShowRange(24); });
  // Both ends of the range are written, so 0 to 24 gives 25 lines.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 25);
  EXPECT_TRUE(lines.starts_with("0 = {}\r\n1 = {{}}\r\n"));
  EXPECT_TRUE(lines.ends_with("\r\n24 = {{{},{{}}},{{{{}}}}}\r\n"));
}

TEST(ShowRange, WritesNothingBelowZero) {
  EXPECT_EQ(Written([] { mapping::ShowRange(-1); }), "");
  EXPECT_EQ(Written([] { mapping::ShowRange(Min); }), "");
}

}  // namespace
