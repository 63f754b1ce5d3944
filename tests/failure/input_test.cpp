// Doderavu with every kind of standard input: at its end from the start (the
// null device, an empty file, an empty pipe, no descriptor at all), ended by
// the character 26 in the middle of a line or in a file, binary bytes, one
// line of 1 GiB, and input that cannot be read. At the end of input the passes follow without
// pause; the test reads a few lines, leaves, and expects the program to notice at its next write.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "battery_lines.hpp"
#include "console.hpp"
#include "locations.hpp"
#include "process.hpp"
#include "temp_path.hpp"

namespace {

using failuretest::CompleteLines;
using failuretest::ReferenceLines;
using testprocess::Input;
using testprocess::Launch;
using testprocess::Outcome;
using testprocess::Output;

const char* const ReaderLeft = "Doderavu: write error on standard output: Broken pipe\n";

// Expects the first `lines` lines of the battery, then the end that a reader
// leaving after them brings.
void ExpectPassesThenBrokenPipe(const Outcome& outcome, std::size_t lines) {
  ASSERT_FALSE(outcome.timedOut) << "it waited for input or hung";
  const auto got = CompleteLines(outcome.out);
  const auto expected = ReferenceLines(lines);
  ASSERT_GE(got.size(), lines);
  for (std::size_t i = 0; i < lines; ++i)
    EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
  EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
  EXPECT_EQ(outcome.status, Devedizu::console::ExitOutputFailed);
  EXPECT_EQ(outcome.err, ReaderLeft);
}

// Every byte value but the line feed and the end character, then a line feed.
std::string BinaryLine() {
  std::string line;
  for (int b = 0; b < 256; ++b)
    if (b != '\n' && b != 26) line += static_cast<char>(b);
  return line + '\n';
}

struct Feeding {
  const char* name;
  Input input;
  std::string data;  // through the pipe, or the file's bytes with Input::Path
  // The pipe stays open after the data: only what was written can end the
  // input.
  bool holdOpen;
  std::size_t lines;
};

void PrintTo(const Feeding& c, std::ostream* os) {
  *os << c.name;
}

class StandardInput : public ::testing::TestWithParam<Feeding> {};

TEST_P(StandardInput, EndsOnlyWhereTheInputEndsAndThenRunsWithoutPause) {
  Launch launch;
  launch.program = testlocations::Doderavu;
  launch.input = GetParam().input;
  std::optional<testtemp::File> file;
  if (GetParam().input == Input::Path) {
    file.emplace("doderavu-input", GetParam().data);
    launch.inputPath = file->path.string();
  } else {
    launch.inputData = GetParam().data;
  }
  launch.holdInputOpen = GetParam().holdOpen;
  launch.output = Output::Pipe;
  launch.stopAfterLines = GetParam().lines;
  launch.timeoutMs = testprocess::PatienceMs;
  ExpectPassesThenBrokenPipe(testprocess::Run(launch), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Doderavu, StandardInput,
    ::testing::Values(Feeding{"EmptyFile", Input::Null, "", false, 3},
                      Feeding{"EmptyFileOnDisk", Input::Path, "", false, 3},
                      Feeding{"EndCharacterInAFile", Input::Path, "\x1a", false, 3},
                      Feeding{"EndCharacterThenLinesInAFile", Input::Path, "\n\x1a\n\n\n", false,
                              6},
                      Feeding{"EmptyPipe", Input::Data, "", false, 3},
                      Feeding{"Closed", Input::Closed, "", false, 3},
                      // Two line feeds before the end character and one after it:
                      // were it not the end, the program would wait after its fourth
                      // pass on the pipe that stays open.
                      Feeding{"EndCharacterInTheMiddleOfALine", Input::Data,
                              "\nhalf a line \x1a and the rest\nmore\n", true, 6},
                      Feeding{"BinaryBytes", Input::Data,
                              BinaryLine() + BinaryLine() + std::string("\xff\0", 2), false, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnusualInput, AGibibyteLineWithoutALineFeedIsReadInBoundedMemory) {
  // Streamed in 64 KiB pieces while the output is read: the test holds no
  // more of it than the program may.
  constexpr std::size_t Piece = 64 * 1024;
  constexpr std::size_t Gibibyte = std::size_t{1} << 30;
  Launch launch;
  launch.program = testlocations::Doderavu;
  launch.input = Input::Data;
  launch.output = Output::Pipe;
  launch.stopAfterLines = 2;
  launch.timeoutMs = testprocess::PatienceMs;
  // The same passes after an empty input, for the memory the program needs
  // anyway; under the sanitizers that alone is over a hundred MiB.
  const Outcome empty = testprocess::Run(launch);
  ExpectPassesThenBrokenPipe(empty, 2);

  launch.inputStream = testprocess::Repeated(std::string(Piece, 'x'), Gibibyte / Piece);
  const Outcome outcome = testprocess::Run(launch);
  ExpectPassesThenBrokenPipe(outcome, 2);
  std::printf("peak resident memory after an empty input: %ld KiB, after a 1 GiB line: %ld KiB\n",
              empty.peakRssKb, outcome.peakRssKb);
  if (empty.peakRssKb < 0 || outcome.peakRssKb < 0)
    GTEST_SKIP() << "the system gave no peak resident memory for the program";
  // A line held whole would take 1024 MiB more.
  EXPECT_GT(empty.peakRssKb, 0);
  EXPECT_LT(outcome.peakRssKb, empty.peakRssKb + 64 * 1024) << "peak resident memory in KiB";
}

TEST(UnusualInput, AReadErrorEndsWithStatusTwoAfterTheLineBeforeIt) {
#ifdef _WIN32
  GTEST_SKIP() << "only POSIX opens a directory for reading, the way to make every read fail";
#endif
  // A directory opens for reading, and every read of it fails.
  Launch launch;
  launch.program = testlocations::Doderavu;
  launch.input = Input::Path;
  launch.inputPath = "/";
  launch.output = Output::Pipe;
  launch.timeoutMs = testprocess::PatienceMs;
  const Outcome outcome = testprocess::Run(launch);
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
  EXPECT_EQ(outcome.status, Devedizu::console::ExitInputFailed);
  EXPECT_EQ(outcome.err, "Doderavu: read error on standard input: Is a directory\n");
  // The first pass is complete before the read that fails.
  EXPECT_EQ(outcome.out, ReferenceLines(1)[0]);
}

}  // namespace
