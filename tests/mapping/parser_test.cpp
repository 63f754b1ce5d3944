/*
 * Checks how mapping reads a set text as a number, and what it writes while doing so. A set's
 * number has bit n set for each element numbered n, so {{},{{}}} with elements 0 and 1 is 3.
 * Handwritten cases fix the results, compile-time and run-time checks cover PowerOfTwo, and random
 * texts compare the parser with itself. The trace tests share the global TraceOn, which has to be
 * off again afterwards, or trace lines would mix into the output of later tests.
 */
#include "parser.hpp"

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture.hpp"
#include "int32_ends.hpp"

namespace {

using mappingtest::Lines;
using mappingtest::Written;

using mappingtest::Min;

// Set notations written out by hand.
const std::string Set3 = "{{},{{}}}";
// The one element is {{{}}}, which is 2, so the number is 2^2 = 4.
const std::string Set4 = "{{{{}}}}";
const std::string Set5 = "{{},{{{}}}}";
// Built from the sets above it, which must therefore stay declared first: strings in one file are
// initialized in order. Elements 0 to 4 give 1 + 2 + 4 + 8 + 16 = 31.
const std::string Set31 = "{{},{{}},{{{}}}," + Set3 + "," + Set4 + "}";  // elements 0 to 4
const std::string Set32 = "{" + Set5 + "}";                              // element 5
const std::string Set33 = "{{}," + Set5 + "}";                           // elements 0 and 5

struct TextCase {
  const char* name;
  std::string text;
  std::int32_t number;
};

// GoogleTest finds this overload by the argument's type and uses it to show the failing case by
// name and text instead of as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name << " \"" << c.text << "\"";
}

class SetToNumberOf : public ::testing::TestWithParam<TextCase> {};

TEST_P(SetToNumberOf, Text) {
  EXPECT_EQ(mapping::SetToNumber(GetParam().text), GetParam().number);
}

// The case 166 has the elements 1, 2, 5 and 7: 2 + 4 + 32 + 128. Elements combine as bits and not
// as a sum, so {{},{}} stays 1 where adding would give 2. An element beyond 31 counts by its low
// five bits: 33 sets bit 1 and gives 2.
INSTANTIATE_TEST_SUITE_P(
    InputForm, SetToNumberOf,
    ::testing::Values(TextCase{"Empty", "{}", 0}, TextCase{"One", "{{}}", 1},
                      TextCase{"Two", "{{{}}}", 2}, TextCase{"Three", Set3, 3},
                      TextCase{"Five", Set5, 5}, TextCase{"Six", "{{{}},{{{}}}}", 6},
                      TextCase{"Seven", "{{},{{}},{{{}}}}", 7},
                      TextCase{"OneSixtySix", "{{{}},{{{}}},{{},{{{}}}},{{},{{}},{{{}}}}}", 166},
                      TextCase{"ElementTwiceCountsOnce", "{{},{}}", 1},
                      TextCase{"ElementTwiceNested", "{{{}{}}}", 2},
                      TextCase{"OrderDoesNotMatter", "{{{}},{}}", 3},
                      TextCase{"NoCommas", "{{}{{}}}", 3}, TextCase{"Spaces", "{ {} }", 1},
                      TextCase{"OtherCharactersSkipped", "x{a{}b,c{{}}d}e", 3},
                      TextCase{"ThirtyOne", Set31, 31},
                      TextCase{"ElementThirtyOneIsTheSignBit", "{" + Set31 + "}", Min},
                      TextCase{"ElementThirtyTwoWrapsToZero", "{" + Set32 + "}", 1},
                      TextCase{"ElementThirtyThreeWrapsToOne", "{" + Set33 + "}", 2},
                      // The element {31} numbers INT32_MIN, whose low five bits are 0.
                      TextCase{"NegativeElementGivesItsLowFiveBits", "{{" + Set31 + "}}", 1},
                      TextCase{"NoBraces", "abc", 0}, TextCase{"OuterSetNeverClosed", "{{}", 0},
                      TextCase{"OnlyTheFirstSetCounts", "{}{{}}", 0},
                      TextCase{"TextAfterTheFirstSetIsRead", "{{}}{{{}}}{", 1},
                      // Outside the input form: defined results, nothing read outside the stack.
                      TextCase{"EmptyText", "", 0}, TextCase{"LoneClosingBrace", "}", 0},
                      TextCase{"ClosingBracesOnly", "}}}", 0},
                      TextCase{"StrayBraceBeforeTheSetIsIgnored", "}{{}}", 1},
                      TextCase{"StrayBraceAfterTheSetIsIgnored", "{{}}}", 1},
                      TextCase{"StrayBraceThenAnotherSet", "{}}{{}}", 0},
                      TextCase{"StrayBracesAroundASet", "}}{{}{{}}}}}", 3}),
    [](const auto& info) { return std::string(info.param.name); });

struct PowerCase {
  std::int32_t n, power;
};

// The low five bits of 33 are 1, giving 2; those of 63, -1 and the largest number are 31, giving
// the sign bit; those of 32 and Min are 0, giving 1.
constexpr PowerCase PowerCases[] = {{0, 1},
                                    {1, 2},
                                    {5, 32},
                                    {30, 1 << 30},
                                    {31, Min},
                                    {32, 1},
                                    {33, 2},
                                    {63, Min},
                                    {-1, Min},
                                    {Min, 1},
                                    {std::numeric_limits<std::int32_t>::max(), Min}};

constexpr bool EveryPowerShiftsByTheLowFiveBits() {
  for (const PowerCase c : PowerCases)
    if (mapping::PowerOfTwo(c.n) != c.power) return false;
  return true;
}

// Evaluated by the compiler, for which a shift by 32 or more is an error. At
// run time the machine masks the count itself and an unmasked shift would
// give the same bits, so only here does a count that is not cut to its low
// five bits fail, in every build.
static_assert(EveryPowerShiftsByTheLowFiveBits(),
              "PowerOfTwo must shift by the low five bits of its count");

TEST(PowerOfTwo, ShiftsByTheLowFiveBits) {
  for (const PowerCase c : PowerCases)
    EXPECT_EQ(mapping::PowerOfTwo(c.n), c.power) << "n = " << c.n;
}

// No expected number is worked out here. Each text must give the same number as its braces alone,
// which holds for malformed texts too.
TEST(SetToNumber, IgnoresEverythingButBracesInAnyText) {
  // Random texts, well formed or not: skipping the other characters must not
  // change the number, and no text may take the parser outside its stack.
  std::mt19937 random(7);
  // Six of the nine characters are braces, so that many texts nest while others still fall between
  // the braces.
  const std::string alphabet = "{{{}}}, x";
  // The fixed seed and plain remainders, rather than a library distribution, give the same texts
  // on every system. Lengths run from 0 to 39, so the empty text can occur.
  for (int k = 0; k < 5000; ++k) {
    std::string text, braces;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) {
      const char c = alphabet[random() % alphabet.size()];
      text += c;
      if (c == '{' || c == '}') braces += c;
    }
    EXPECT_EQ(mapping::SetToNumber(text), mapping::SetToNumber(braces)) << "text \"" << text << '"';
  }
}

// The text is written back as it was given, without adding commas or dropping the repeated
// element, and the number is signed: element 31 alone prints as -2147483648.
TEST(ShowSet, WritesTheTextAndItsNumber) {
  EXPECT_EQ(Written([] { mapping::ShowSet("{{}{}}"); }), Lines({"{{}{}} = 1"}));
  EXPECT_EQ(Written([] { mapping::ShowSet("{" + Set31 + "}"); }),
            Lines({"{" + Set31 + "} = -2147483648"}));
}

TEST(ShowSamples, WritesTheEightSamplesWithTheirNumbers) {
  EXPECT_EQ(Written(mapping::ShowSamples),
            Lines({"{} = 0", "{{}} = 1", "{{{}}} = 2", "{{},{{}}} = 3", "{{},{{{}}}} = 5",
                   "{{{}},{{{}}}} = 6", "{{},{{}},{{{}}}} = 7",
                   "{{{}},{{{}}},{{},{{{}}}},{{},{{}},{{{}}}}} = 166"}));
}

// Starts with the trace on. Exactly eight line ends, one for each sample, show that it was turned
// off before the first sample was parsed and not just at the end.
TEST(ShowSamples, TurnsTheTraceOff) {
  mapping::TraceOn = true;
  const std::string lines = Written(mapping::ShowSamples);
  EXPECT_FALSE(mapping::TraceOn);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 8);
}

// Stack lines show the top first, an open brace as itself and a finished set as its number. A
// closing brace replaces everything down to its open brace by one number: at the last one, 1 | 0 |
// { becomes 3, from 2^1 + 2^0.
TEST(Trace, WritesEachCharacterAndTheStackAfterIt) {
  mapping::TraceOn = true;
  // Starts at a value the text cannot give, so a parse that never ran would show.
  std::int32_t number = -1;
  const std::string trace = Written([&] { number = mapping::SetToNumber("{{},{{}}}"); });
  mapping::TraceOn = false;
  EXPECT_EQ(number, 3);
  // A comma is written but changes nothing, so no stack line follows it.
  EXPECT_EQ(trace,
            Lines({"{", "{ | ", "{", "{ | { | ", "}", "0 | { | ", ",", "{", "{ | 0 | { | ", "{",
                   "{ | { | 0 | { | ", "}", "0 | { | 0 | { | ", "}", "1 | 0 | { | ", "}", "3 | "}));
}

// The last item is the top and is written first. A count above the size stops at the two items
// present, and a zero or negative count, or an empty stack, writes only the line end.
TEST(DumpStack, ShowsOnlySlotsThatExist) {
  const std::vector<mapping::item> stack = {{"G", 5}, {"{", 0}};
  EXPECT_EQ(Written([&] { mapping::DumpStack(stack, 2); }), Lines({"{ | 5 | "}));
  EXPECT_EQ(Written([&] { mapping::DumpStack(stack, 9); }), Lines({"{ | 5 | "}));
  EXPECT_EQ(Written([&] { mapping::DumpStack(stack, 0); }), Lines({""}));
  EXPECT_EQ(Written([&] { mapping::DumpStack(stack, -4); }), Lines({""}));
  EXPECT_EQ(Written([] { mapping::DumpStack({}, 3); }), Lines({""}));
}

}  // namespace
