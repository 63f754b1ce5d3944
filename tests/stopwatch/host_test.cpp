// The stopwatch in a program of its own that never starts or finishes the
// console: every report arrives, whole and in order, through a pipe and on
// a terminal, and from several threads at once.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>

#include "console.hpp"
#include "locations.hpp"
#include "process.hpp"

namespace {

using testprocess::Input;
using testprocess::Launch;
using testprocess::Outcome;
using testprocess::Output;

// Expected output for the reports from `from` up to but not including `to`. The time is 0 because
// the host's clock stands still and each report follows a reset.
std::string Passes(int from, int to) {
  std::string lines;
  for (int i = from; i < to; ++i)
    lines += "[ pass" + std::to_string(i) + " : 0 ms ]\r\n";
  return lines;
}

// Runs the host to its end or to the time limit, with no input to wait for. The path matters for
// Output::Path, where it names the file that takes standard output.
Outcome RunHost(const std::vector<std::string>& arguments, Output output = Output::Pipe,
                const char* outputPath = "") {
  Launch launch;
  launch.program = testlocations::Host;
  launch.arguments = arguments;
  launch.input = Input::Null;
  launch.output = output;
  launch.outputPath = outputPath;
  launch.timeoutMs = testprocess::BoundMs;
  return testprocess::Run(launch);
}

class ThroughAPipe : public ::testing::TestWithParam<int> {};

// The host returns from main without flushing anything itself, so the last reports arrive only if
// the normal exit path writes them out.
TEST_P(ThroughAPipe, EveryReportArrivesInOrderBeforeTheProgramEnds) {
  const int count = GetParam();
  const Outcome outcome = RunHost({"reports", std::to_string(count)});
  // After a timeout the status and output say nothing about a normal exit, so the test stops here.
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  const std::string expected = Passes(0, count);
  EXPECT_EQ(outcome.out.size(), expected.size())
      << "reports pending at the program's end must go out at its normal exit";
  EXPECT_EQ(outcome.out, expected);
}

// Four reports fit in one buffer, twenty fill it a few times and leave a
// rest, a thousand fill it many times.
INSTANTIATE_TEST_SUITE_P(Counts, ThroughAPipe, ::testing::Values(1, 4, 20, 1000));

TEST(OnATerminal, EachReportGoesOutAtOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no pseudo-terminal to run a program on";
#endif
  testprocess::Session session =
      testprocess::StartOnTerminal(testlocations::Host, {"stepwise", std::to_string(12)});
  // The host blocks for a byte after each report, so report i must show up before anything is
  // typed. A report held back in a buffer would leave both sides waiting until ReadLines gives up.
  for (int i = 0; i < 12; ++i) {
    const bool arrived =
        testprocess::ReadLines(session, static_cast<std::size_t>(i + 1), testprocess::SoonMs);
    EXPECT_TRUE(arrived) << "report " << i << " did not go out on its own on a terminal; "
                         << testprocess::State(session);
    EXPECT_EQ(session.out, Passes(0, i + 1));
    // Leaving the loop rather than the test still lets Stop end the session.
    if (!arrived) break;
    testprocess::Type(session, "\r");  // the host goes on to the next report
  }
  testprocess::Stop(session);
}

TEST(FromSeveralThreads, EveryReportArrivesWhole) {
  // Keep this at ten or fewer: the 20-byte length and the single digit at index 8 both depend on
  // one-digit labels. 8 * 5000 * 20 gives 800000 bytes.
  constexpr int Threads = 8;
  constexpr int Each = 5000;
  const Outcome outcome = RunHost({"threads", std::to_string(Threads), std::to_string(Each)});
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
  EXPECT_EQ(outcome.status, 0);
  // "[ threadT : 7 ms ]\r\n" is 20 bytes for a one-digit T.
  EXPECT_EQ(outcome.out.size(), std::size_t{Threads} * Each * 20)
      << "bytes lost or written twice by concurrent reports";
  std::map<int, int> perThread;
  std::size_t garbled = 0;
  for (std::size_t at = 0; at < outcome.out.size();) {
    const auto end = outcome.out.find('\n', at);
    const std::string line =
        outcome.out.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    // The length is tested first, so that line[8] exists when it is read.
    const bool whole = line.size() == 20 && line.starts_with("[ thread") &&
                       line.ends_with(" : 7 ms ]\r\n") && line[8] >= '0' && line[8] <= '9';
    if (whole)
      ++perThread[line[8] - '0'];
    else
      ++garbled;
    // A piece without a line feed has been counted as garbled by now. Going on would add 1 to
    // npos, which wraps to 0 and starts the scan over.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  EXPECT_EQ(garbled, 0u) << "lines garbled by concurrent reports";
  // The total size alone could hide a report lost by one thread and doubled by another; the count
  // per thread shows it.
  for (int t = 0; t < Threads; ++t)
    EXPECT_EQ(perThread[t], Each) << "reports of thread " << t;
}

// Writes to /dev/full fail with "No space left on device". Three reports fit in the buffer, so the
// failure comes up at exit, where it must replace the 0 that main returned.
TEST(ThroughTheConsole, AFailedWriteEndsTheHostWithTheConsolesReport) {
  const Outcome outcome = RunHost({"reports", "3"}, Output::Path, "/dev/full");
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
  EXPECT_EQ(outcome.status, Devedizu::console::ExitOutputFailed);
  EXPECT_EQ(outcome.err, "program: write error on standard output: No space left on device\n");
}

}  // namespace
