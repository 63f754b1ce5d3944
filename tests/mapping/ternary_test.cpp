/*
 * Tests small stack programs whose instructions are the base-3 digits of a number. As the tables
 * show, 0 opens a new level holding {}, 2 wraps the top level's text in braces, 1 appends the top
 * level to the one below, and the end wraps the remaining text once more. ToTernary supplies the
 * digits, StackDepth the validity and the slots needed, RunProgram the text, and SetToNumber its
 * value. The printing routines are checked against the same rows as the functions, so a changed
 * row affects both.
 */
#include "ternary.hpp"

#include <cstdint>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "capture.hpp"
#include "int32_ends.hpp"
#include "parser.hpp"

namespace {

using mappingtest::Lines;
using mappingtest::Written;

using mappingtest::Max;
using mappingtest::Min;

// 100 is 1 + 2*9 + 1*81, which reads 10201 from the lowest digit up. Zero still has one digit,
// while a negative number gives the empty text, which StackDepth accepts as a valid program of
// depth 1.
TEST(ToTernary, GivesTheDigitsLeastSignificantFirst) {
  struct Case {
    std::int32_t n;
    const char* digits;
  };
  for (const Case c : {Case{0, "0"}, Case{1, "1"}, Case{2, "2"}, Case{3, "01"}, Case{5, "21"},
                       Case{9, "001"}, Case{27, "0001"}, Case{100, "10201"},
                       Case{Max, "10120201121222121121"}, Case{-1, ""}, Case{Min, ""}})
    EXPECT_EQ(mapping::ToTernary(c.n), c.digits) << "n = " << c.n;
}

// The level starts at 0, rises on 0, falls on 1 and must end at 0 without ever going below it.
// 0011 peaks at level 2 and so needs 3 slots. Even the empty program needs one slot, which leaves
// 0 free to mean invalid. Other characters, such as the x in 0x1, do not move the level.
TEST(StackDepth, IsTheDeepestLevelPlusOneOrZeroWhenNotValid) {
  struct Case {
    const char* program;
    std::int32_t depth;
  };
  for (const Case c :
       {Case{"", 1}, Case{"2", 1}, Case{"01", 2}, Case{"0101", 2}, Case{"0011", 3},
        Case{"0202211", 3}, Case{"0x1", 2}, Case{"abc", 1}, Case{"0", 0},  // ends above zero
        Case{"1", 0},                                                      // goes below zero
        Case{"10", 0},  // goes below zero, although it ends at zero
        Case{"0110", 0}, Case{"001", 0}})
    EXPECT_EQ(mapping::StackDepth(c.program), c.depth) << "program \"" << c.program << '"';
}

// In 0202211 the levels before the two joins hold {}, {{}} and {{{}}}. The first 1 joins the upper
// two, the second joins the result to {}, and the closing wrap gives {{}{{}}{{{}}}}.
TEST(RunProgram, BuildsTheTextOfAValidProgram) {
  struct Case {
    const char* program;
    std::int32_t depth;
    const char* built;
  };
  // Depth Max must cost no more than the depth really needed: an array of that many strings would
  // take many gigabytes.
  for (const Case c : {Case{"2", 1, "{{{}}}"}, Case{"01", 2, "{{}{}}"}, Case{"", 1, "{{}}"},
                       Case{"0202211", 3, "{{}{{}}{{{}}}}"}, Case{"0x1", 2, "{{}{}}"},
                       // More slots than needed change nothing, however many.
                       Case{"2", 7, "{{{}}}"}, Case{"0202211", Max, "{{}{{}}{{{}}}}"}})
    EXPECT_EQ(mapping::RunProgram(c.program, c.depth), c.built)
        << "program \"" << c.program << "\", depth " << c.depth;
}

// Either cause is enough for a refusal: 01 is valid but needs two slots, while 0 and 1 stay
// invalid however many slots they get. A valid program never builds the empty text, so that result
// is unambiguous.
TEST(RunProgram, RefusesWhatWouldLeaveItsSlotsWithTheEmptyText) {
  struct Case {
    const char* program;
    std::int32_t depth;
  };
  for (const Case c :
       {Case{"1", 1}, Case{"0", 5}, Case{"10", 2}, Case{"01", 1}, Case{"0011", 2},
        Case{"0202211", 2}, Case{"2", 0}, Case{"2", -1}, Case{"", Min}, Case{"1", Max}})
    EXPECT_EQ(mapping::RunProgram(c.program, c.depth), "")
        << "program \"" << c.program << "\", depth " << c.depth;
}

// The numbers from 0 to 100 whose digit text is a valid program, with what
// the program builds and that text's number in canonical form.
struct ProgramRow {
  std::int32_t n;
  const char* digits;
  const char* listing;  // the row of the listing of valid programs
  std::int32_t depth;
  const char* built;
  // A repeated element counts once, so {{}{}} has the number 1, just as {{}} does.
  std::int32_t number;
  const char* canonical;
};

// A listing puts the digits between a leading 0 and a closing 2, right-aligned to seven
// characters: 201 becomes 02012, followed by its depth.
constexpr ProgramRow ValidRows[] = {
    {2, "2", "    022 : 1", 1, "{{{}}}", 2, "{{{}}}"},
    {3, "01", "   0012 : 2", 2, "{{}{}}", 1, "{{}}"},
    {8, "22", "   0222 : 1", 1, "{{{{}}}}", 4, "{{{{}}}}"},
    {11, "201", "  02012 : 2", 2, "{{{}}{}}", 3, "{{},{{}}}"},
    {15, "021", "  00212 : 2", 2, "{{}{{}}}", 3, "{{},{{}}}"},
    {21, "012", "  00122 : 2", 2, "{{{}{}}}", 2, "{{{}}}"},
    {26, "222", "  02222 : 1", 1, "{{{{{}}}}}", 16, "{{{{{}}}}}"},
    {30, "0101", " 001012 : 2", 2, "{{}{}{}}", 1, "{{}}"},
    {35, "2201", " 022012 : 2", 2, "{{{{}}}{}}", 5, "{{},{{{}}}}"},
    {36, "0011", " 000112 : 3", 3, "{{}{}{}}", 1, "{{}}"},
    {47, "2021", " 020212 : 2", 2, "{{{}}{{}}}", 2, "{{{}}}"},
    {51, "0221", " 002212 : 2", 2, "{{}{{{}}}}", 5, "{{},{{{}}}}"},
    {65, "2012", " 020122 : 2", 2, "{{{{}}{}}}", 8, "{{{},{{}}}}"},
    {69, "0212", " 002122 : 2", 2, "{{{}{{}}}}", 8, "{{{},{{}}}}"},
    {75, "0122", " 001222 : 2", 2, "{{{{}{}}}}", 4, "{{{{}}}}"},
    {80, "2222", " 022222 : 1", 1, "{{{{{{}}}}}}", 65536, "{{{{{{}}}}}}"},
    {92, "20101", "0201012 : 2", 2, "{{{}}{}{}}", 3, "{{},{{}}}"},
    {96, "02101", "0021012 : 2", 2, "{{}{{}}{}}", 3, "{{},{{}}}"},
};

void PrintTo(const ProgramRow& row, std::ostream* os) {
  *os << row.n;
}

class ValidProgram : public ::testing::TestWithParam<ProgramRow> {};

// Each stage is fed from the row or the previous result, using exactly the depth StackDepth should
// report, so the test also shows that this many slots suffice.
TEST_P(ValidProgram, BuildsItsText) {
  const ProgramRow& row = GetParam();
  EXPECT_EQ(mapping::ToTernary(row.n), row.digits);
  EXPECT_EQ(mapping::StackDepth(row.digits), row.depth);
  const std::string built = mapping::RunProgram(row.digits, row.depth);
  EXPECT_EQ(built, row.built);
  EXPECT_EQ(mapping::SetToNumber(built), row.number);
}

INSTANTIATE_TEST_SUITE_P(ZeroToHundred, ValidProgram, ::testing::ValuesIn(ValidRows),
                         [](const auto& info) { return std::to_string(info.param.n); });

TEST(StackDepth, RejectsEveryOtherNumberUpToHundred) {
  std::set<std::int32_t> valid;
  for (const ProgramRow& row : ValidRows)
    valid.insert(row.n);
  // The 83 numbers without a row must all be refused; this guards against a missing row as well as
  // against a check that is too lenient.
  for (std::int32_t n = 0; n <= 100; ++n) {
    if (valid.count(n) != 0) continue;
    EXPECT_EQ(mapping::StackDepth(mapping::ToTernary(n)), 0) << n;
  }
}

TEST(ShowProgram, WritesTheBuiltTextAndItsCanonicalForm) {
  // The built text has the elements 0, 1 and 2, so its number is 1 + 2 + 4 = 7. The second line
  // writes 7 afresh, with commas.
  EXPECT_EQ(Written([] { mapping::ShowProgram("0202211"); }),
            Lines({"{{}{{}}{{{}}}} = 7", "7 = {{},{{}},{{{}}}}"}));
  EXPECT_EQ(Written([] { mapping::ShowProgram("01"); }), Lines({"{{}{}} = 1", "1 = {{}}"}));
}

TEST(ShowProgram, WritesNothingForAProgramThatIsNotValid) {
  for (const char* program : {"1", "0", "10", "0111"})
    EXPECT_EQ(Written([&] { mapping::ShowProgram(program); }), "") << program;
}

TEST(ShowValidPrograms, ListsTheValidProgramsUpToHundred) {
  std::string expected = "  valid stack\r\n";
  for (const ProgramRow& row : ValidRows)
    expected += std::string(row.listing) + "\r\n";
  EXPECT_EQ(Written(mapping::ShowValidPrograms), expected);
}

TEST(ShowAllPrograms, WritesTwoLinesPerValidProgram) {
  std::string expected;
  for (const ProgramRow& row : ValidRows) {
    const std::string number = std::to_string(row.number);
    // The parentheses make the first addition one of a std::string; two C strings cannot be added.
    expected += Lines({row.built + (" = " + number), number + " = " + row.canonical});
  }
  EXPECT_EQ(Written(mapping::ShowAllPrograms), expected);
}

}  // namespace
