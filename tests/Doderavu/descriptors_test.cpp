// Doderavu with each kind of standard input against each kind of standard
// output. Input that waits (a terminal nobody types at, a pipe that stays
// open and empty) must stop the battery after its first pass; input at its
// end must not. At the pause a terminal shows the whole first line, while
// redirected output has gone out only in full buffers. Each kind is decided
// by its own descriptor: the flush rule by standard output's, the waiting by
// standard input's.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>

#include "battery_lines.hpp"
#include "console.hpp"
#include "locations.hpp"
#include "process.hpp"
#include "temp_path.hpp"

namespace {

using testprocess::Input;
using testprocess::Launch;
using testprocess::Outcome;
using testprocess::Output;

enum class Waits { ForInput, Never };

struct Kinds {
  const char* name;
  Input input;
  Output output;
  Waits waits;
};

void PrintTo(const Kinds& c, std::ostream* os) {
  *os << c.name;
}

class Descriptors : public ::testing::TestWithParam<Kinds> {
 protected:
  static void SetUpTestSuite() {
    // Two empty lines and the end: two passes without waiting, then no more.
    std::ofstream(InputFile()) << "\n\n";
  }
  static void TearDownTestSuite() {
    std::remove(InputFile().c_str());
    std::remove(OutputFile().c_str());
  }
  static std::string InputFile() {
    static const std::string path = testtemp::FreshPath("doderavu_input").string();
    return path;
  }
  static std::string OutputFile() {
    static const std::string path = testtemp::FreshPath("doderavu_output").string();
    return path;
  }
};

TEST_P(Descriptors, PauseOnlyForInputAndFlushByTheOutputsKind) {
  const Kinds& kinds = GetParam();
#ifdef _WIN32
  if (kinds.input == Input::Terminal || kinds.output == Output::Terminal)
    GTEST_SKIP() << "Windows has no pseudo-terminal to run a program on";
#endif
  Launch launch;
  launch.program = testlocations::Doderavu;
  launch.input = kinds.input;
  launch.inputPath = InputFile();
  launch.holdInputOpen = true;  // a pipe stays open and empty
  launch.output = kinds.output;
  launch.outputPath = OutputFile();
  launch.quietMs = testprocess::QuietMs;
  launch.timeoutMs = testprocess::BoundMs;
  // A second line means that the battery went on.
  launch.stopAfterLines = kinds.waits == Waits::ForInput ? 2 : 5;
  const Outcome outcome = testprocess::Run(launch);
  ASSERT_FALSE(outcome.timedOut) << "neither paused nor went on";

  const bool terminal = kinds.output == Output::Terminal;
  const std::string first = failuretest::ReferenceLines(1)[0];
  if (kinds.waits == Waits::ForInput) {
    ASSERT_TRUE(outcome.wentQuiet) << "the battery went on without input; got "
                                   << failuretest::CompleteLines(outcome.out).size() << " lines";
    // The operands are flushed before the work on them. After them,
    // redirected output goes out only in full buffers, so the tail of the
    // line waits in the buffer; a terminal gets every statement as it ends.
    const std::size_t operands = first.find(" = ") + 3;
    const std::size_t rest = first.size() - operands;
    const std::size_t shown =
        terminal ? first.size()
                 : operands + rest / Devedizu::console::BufferSize * Devedizu::console::BufferSize;
    EXPECT_EQ(outcome.out.size(), shown)
        << (terminal ? "a terminal must show the whole line before the wait for input"
                     : "redirected output must go out in full buffers only");
    EXPECT_TRUE(first.starts_with(outcome.out)) << "the bytes shown are not the first line's";
  } else {
    EXPECT_FALSE(outcome.wentQuiet) << "with input at its end the passes must follow without pause";
    const auto got = failuretest::CompleteLines(outcome.out);
    const auto expected = failuretest::ReferenceLines(5);
    ASSERT_GE(got.size(), 5u) << "with input at its end the passes must follow without pause";
    for (std::size_t i = 0; i < 5; ++i)
      EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Doderavu, Descriptors,
    ::testing::Values(Kinds{"TerminalToTerminal", Input::Terminal, Output::Terminal,
                            Waits::ForInput},
                      Kinds{"TerminalToPipe", Input::Terminal, Output::Pipe, Waits::ForInput},
                      Kinds{"TerminalToFile", Input::Terminal, Output::Path, Waits::ForInput},
                      Kinds{"PipeToTerminal", Input::Data, Output::Terminal, Waits::ForInput},
                      Kinds{"PipeToPipe", Input::Data, Output::Pipe, Waits::ForInput},
                      Kinds{"PipeToFile", Input::Data, Output::Path, Waits::ForInput},
                      Kinds{"FileToTerminal", Input::Path, Output::Terminal, Waits::Never},
                      Kinds{"FileToPipe", Input::Path, Output::Pipe, Waits::Never},
                      Kinds{"FileToFile", Input::Path, Output::Path, Waits::Never},
                      Kinds{"NullToTerminal", Input::Null, Output::Terminal, Waits::Never},
                      Kinds{"NullToPipe", Input::Null, Output::Pipe, Waits::Never},
                      Kinds{"NullToFile", Input::Null, Output::Path, Waits::Never}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
