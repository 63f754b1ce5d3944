// Both programs with a standard output that takes nothing: a full device, no
// descriptor at all, a pipe with no reader, a reader that leaves after the
// first line. Each must end promptly, with status 1 and exactly one line on
// standard error.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "console.hpp"
#include "locations.hpp"
#include "process.hpp"

namespace {

using testprocess::Input;
using testprocess::Launch;
using testprocess::Outcome;
using testprocess::Output;

struct Unwritable {
  const char* name;
  const char* program;
  Output output;
  const char* outputPath;
  // With a pipe: the reader leaves after this many lines.
  std::size_t readerLines;
  const char* report;
};

void PrintTo(const Unwritable& c, std::ostream* os) {
  *os << c.name;
}

class UnwritableOutput : public ::testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableOutput, EndsWithStatusOneAndOneLineOnStandardError) {
  Launch launch;
  launch.program = GetParam().program;
  launch.input = Input::Null;  // Doderavu then runs its passes without waiting
  launch.output = GetParam().output;
  launch.outputPath = GetParam().outputPath;
  launch.stopAfterLines = GetParam().readerLines;
  launch.timeoutMs = testprocess::BoundMs;
  const Outcome outcome = testprocess::Run(launch);
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
  EXPECT_EQ(outcome.status, Devedizu::console::ExitOutputFailed);
  EXPECT_EQ(outcome.err, GetParam().report);
}

// mapping has no row for a reader that leaves after a line: its whole output
// fits in a pipe, so it may rightly have written everything and succeeded by
// then. A pipe that has no reader from the start fails it every time.
INSTANTIATE_TEST_SUITE_P(
    Programs, UnwritableOutput,
    ::testing::Values(
        Unwritable{"MappingFullDevice", testlocations::Mapping, Output::Path, "/dev/full", 0,
                   "mapping: write error on standard output: No space left on device\n"},
        Unwritable{"MappingClosed", testlocations::Mapping, Output::Closed, "", 0,
                   "mapping: write error on standard output: Bad file descriptor\n"},
        Unwritable{"MappingNoReader", testlocations::Mapping, Output::NoReader, "", 0,
                   "mapping: write error on standard output: Broken pipe\n"},
        Unwritable{"DoderavuFullDevice", testlocations::Doderavu, Output::Path, "/dev/full", 0,
                   "Doderavu: write error on standard output: No space left on device\n"},
        Unwritable{"DoderavuClosed", testlocations::Doderavu, Output::Closed, "", 0,
                   "Doderavu: write error on standard output: Bad file descriptor\n"},
        Unwritable{"DoderavuNoReader", testlocations::Doderavu, Output::NoReader, "", 0,
                   "Doderavu: write error on standard output: Broken pipe\n"},
        Unwritable{"DoderavuReaderLeavesAfterOneLine", testlocations::Doderavu, Output::Pipe, "", 1,
                   "Doderavu: write error on standard output: Broken pipe\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
