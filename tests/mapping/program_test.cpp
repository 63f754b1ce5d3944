// The program as a shell starts it: its bytes and its exit status. How it
// ends when standard output cannot take them is in tests/failure.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "console.hpp"
#include "locations.hpp"
#include "process.hpp"

namespace {

using testprocess::Input;
using testprocess::Launch;
using testprocess::Outcome;
using testprocess::Output;

// A file that cannot be opened gives an empty string here rather than an error; the line counts in
// the next test then fail and point to the reference.
std::string Expected() {
  std::ifstream file(testlocations::ExpectedOutput, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

TEST(ExpectedOutput, HasOneHundredAndOneLinesEndedByCrLf) {
  // The reference itself, so that a damaged copy cannot pass for a match.
  const std::string expected = Expected();
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 101);
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '\r'), 101);
  // A line end followed by two empty lines: single blank lines may separate parts of the output,
  // but never two together.
  EXPECT_EQ(expected.find("\r\n\r\n\r\n"), std::string::npos);
  // The text must stop right after the line end of its last set, so a cut-off copy or an added
  // blank line fails.
  EXPECT_TRUE(expected.ends_with("}}}\r\n"));
}

struct Place {
  const char* name;
  Input input;
  Output output;
};

void PrintTo(const Place& place, std::ostream* os) {
  *os << place.name;
}

class Demonstration : public ::testing::TestWithParam<Place> {};

// The exit status and the empty standard error are checked along with the bytes, so correct output
// followed by a failure at the end does not pass.
TEST_P(Demonstration, WritesTheExpectedBytesAndExitsWithZero) {
#ifdef _WIN32
  if (GetParam().output == Output::Terminal)
    GTEST_SKIP() << "Windows has no pseudo-terminal to run a program on";
#endif
  Launch launch;
  launch.program = testlocations::Mapping;
  launch.input = GetParam().input;
  launch.output = GetParam().output;
  const Outcome outcome = testprocess::Run(launch);
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
  EXPECT_EQ(outcome.status, Devedizu::console::ExitOk);
  EXPECT_EQ(outcome.out, Expected());
  EXPECT_EQ(outcome.err, "");
}

// The same bytes are expected in all three places, so neither a terminal nor a missing standard
// input may change what is written.
INSTANTIATE_TEST_SUITE_P(Outputs, Demonstration,
                         ::testing::Values(Place{"Pipe", Input::Null, Output::Pipe},
                                           Place{"PipeWithoutInput", Input::Closed, Output::Pipe},
                                           Place{"Terminal", Input::Terminal, Output::Terminal}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
