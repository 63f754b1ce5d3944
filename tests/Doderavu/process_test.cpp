// Doderavu as a process: its lines against the battery worked out with GMP,
// on a pipe and on a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gmp_battery.hpp"
#include "locations.hpp"
#include "process.hpp"

namespace {

// Every call starts again from FirstState and hands the same state on from line to line, so a
// shorter list is always the beginning of a longer one.
std::vector<std::string> ReferenceLines(int count) {
  std::vector<std::string> lines;
  std::uint32_t state = gmpbattery::FirstState;
  for (int i = 0; i < count; ++i)
    lines.push_back(gmpbattery::NextLine(state));
  return lines;
}

struct LineFields {
  std::string dividend, divisor, quotient, remainder;
};

// Cuts a line at its marks; 3, 3 and 6 are the lengths of " / ", " = " and " rest ". In "7 / 2 = 3
// rest 1" the marks stand at 1, 5 and 9, so the divisor is 5 - 1 - 3 = 1 character from position
// 4. The positions are not checked: the line must hold all the marks and end in CR LF.
LineFields Split(const std::string& line) {
  LineFields p;
  const auto slash = line.find(" / ");
  const auto equals = line.find(" = ");
  const auto rest = line.find(" rest ");
  const auto end = line.find("\r\n");
  p.dividend = line.substr(0, slash);
  p.divisor = line.substr(slash + 3, equals - slash - 3);
  p.quotient = line.substr(equals + 3, rest - equals - 3);
  p.remainder = line.substr(rest + 6, end - rest - 6);
  return p;
}

TEST(DoderavuOnAPipe, PrintsTheReferenceLinesAndEndsWhenTheReaderGoes) {
  testprocess::Launch launch;
  launch.program = testlocations::Doderavu;
  launch.input = testprocess::Input::Null;  // at its end: no waiting between passes
  launch.output = testprocess::Output::Pipe;
  // With its input at the end the program doesn't pause between passes, so it is the reader's
  // leaving that ends it, through a failed write.
  launch.stopAfterLines = 50;
  launch.timeoutMs = testprocess::PatienceMs;
  const testprocess::Outcome outcome = testprocess::Run(launch);
  ASSERT_FALSE(outcome.timedOut);

  const auto expected = ReferenceLines(50);
  std::size_t at = 0;
  for (int i = 0; i < 50; ++i) {
    const auto end = outcome.out.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "line " << i + 1 << " missing";
    // The piece includes its line feed, so the line end is compared along with the digits.
    ASSERT_EQ(outcome.out.substr(at, end + 1 - at), expected[static_cast<std::size_t>(i)])
        << "line " << i + 1;
    at = end + 1;
  }

  // An exit with a status, not death by a signal: the failed write has to come back to the program
  // for it to report.
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "Doderavu: write error on standard output: Broken pipe\n");
}

// Fixed digits catch a change in the reference itself, which a comparison of program and reference
// would miss if both changed alike.
TEST(DoderavuOnAPipe, TheFirstLinesCarryTheKnownDigits) {
  // Checked on the reference, which the test above holds the program to.
  const auto lines = ReferenceLines(3);
  const LineFields first = Split(lines[0]);
  EXPECT_EQ(first.dividend.size(), 998u);
  EXPECT_EQ(first.dividend.substr(0, 30), "923732441518139483787323528351");
  EXPECT_EQ(first.divisor.size(), 100u);
  EXPECT_EQ(first.divisor.substr(0, 30), "581162079811909010300112384870");
  EXPECT_EQ(first.quotient.size(), 899u);
  EXPECT_EQ(first.quotient.substr(0, 30), "158945752588865075800825578717");
  EXPECT_EQ(first.remainder.size(), 100u);
  EXPECT_EQ(first.remainder.substr(0, 30), "564266306394772311400599975232");
  const LineFields second = Split(lines[1]);
  EXPECT_EQ(second.dividend.size(), 1000u);
  EXPECT_EQ(second.dividend.substr(0, 30), "370643950543110736321179613936");
  EXPECT_EQ(second.divisor.size(), 100u);
  EXPECT_EQ(second.divisor.substr(0, 30), "989459537765892674126287682475");
  EXPECT_EQ(second.quotient.size(), 900u);
  const LineFields third = Split(lines[2]);
  EXPECT_EQ(third.divisor.size(), 99u);
  EXPECT_EQ(third.divisor.substr(0, 30), "906504855778217938857501869674");
}

// Stops the program however the test ends.
struct OnTerminal {
  testprocess::Session session;
  ~OnTerminal() {
    // A failed ASSERT returns from the test body at once and would skip a Stop written at its end.
    testprocess::Stop(session);
  }
};

TEST(DoderavuOnATerminal, WaitsForEnterBetweenPasses) {
#ifdef _WIN32
  // The skip returns here, so the rest is compiled but not run.
  GTEST_SKIP() << "Windows has no pseudo-terminal to run a program on";
#endif
  OnTerminal run{testprocess::StartOnTerminal(testlocations::Doderavu)};
  const auto expected = ReferenceLines(4);
  ASSERT_TRUE(testprocess::ReadLines(run.session, 1, testprocess::SoonMs))
      << "the first line did not show whole on the terminal; got " << run.session.out.size()
      << " bytes; " << testprocess::State(run.session);
  EXPECT_EQ(run.session.out, expected[0]);

  // That nothing more comes can only be seen by waiting a while; a pass that came later than this
  // would go unnoticed.
  testprocess::ReadFor(run.session, 300);
  EXPECT_EQ(run.session.out, expected[0]) << "went on without Enter";

  testprocess::Type(run.session, "\r");
  ASSERT_TRUE(testprocess::ReadLines(run.session, 2, testprocess::SoonMs))
      << "one Enter must give one more pass";
  // Two Enters at once: a pass for each, and then the wait again.
  testprocess::Type(run.session, "\r\r");
  // The count is of all lines since the start: one unasked, one for the first Enter, two for the
  // pair.
  ASSERT_TRUE(testprocess::ReadLines(run.session, 4, testprocess::SoonMs))
      << "each Enter must give one pass";
  testprocess::ReadFor(run.session, 300);
  // Compared whole, so an echo of the typed Enters would fail here too.
  EXPECT_EQ(run.session.out, expected[0] + expected[1] + expected[2] + expected[3])
      << "one Enter must give one pass, no more";
}

TEST(DoderavuOnATerminal, AfterCtrlDThePassesFollowWithoutEnter) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no pseudo-terminal to run a program on";
#endif
  OnTerminal run{testprocess::StartOnTerminal(testlocations::Doderavu)};
  ASSERT_TRUE(testprocess::ReadLines(run.session, 1, testprocess::SoonMs))
      << "the first line did not show on the terminal; " << testprocess::State(run.session);
  // Ctrl-D at the start of a line: the terminal gives a read of zero bytes
  // once, and waits again at the next read. The end must stay seen.
  testprocess::Type(run.session, "\x04");
  // Five passes beyond the first, with no Enter typed; a program that forgot the end would stop at
  // its next read.
  ASSERT_TRUE(testprocess::ReadLines(run.session, 6, testprocess::SoonMs))
      << "after Ctrl-D the passes must follow without waiting for Enter";
  const auto expected = ReferenceLines(6);
  std::string first6;
  for (const auto& line : expected)
    first6 += line;
  // Only the beginning is compared, since the passes keep coming and more than six lines may have
  // been read.
  EXPECT_EQ(run.session.out.substr(0, first6.size()), first6);
}

}  // namespace
