// The console through pipes: its flush rules, its formats, line input,
// its failures and replaced writers.
#include "console.hpp"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console_pipe.hpp"
#include "pipe_ends.hpp"

namespace {

// Each test starts with the console attached to pipes as redirected output.
using Piped = testconsole::PipedConsole;

TEST_F(Piped, RedirectedOutputGoesOutInFullBuffersOnly) {
  Devedizu::console::Write(std::string(100, 'a'));
  EXPECT_EQ(Sent(), "");
  Devedizu::console::WriteLine(std::string(98, 'b'));  // 100 + 98 + 2 = 200 bytes
  EXPECT_EQ(Sent(), std::string(100, 'a') + std::string(28, 'b'));
  Devedizu::console::Flush();
  EXPECT_EQ(Sent(), std::string(70, 'b') + "\r\n");
  Devedizu::console::Write(std::string(256, 'c'));
  EXPECT_EQ(Sent().size(), 256u);  // exactly two full buffers, nothing kept back
  Devedizu::console::Flush();
  EXPECT_EQ(Sent(), "");
}

TEST_F(Piped, TerminalOutputGoesOutAtTheEndOfEveryStatement) {
  AttachConsole(true);
  Devedizu::console::Put("no statement end yet");
  EXPECT_EQ(Sent(), "");
  Devedizu::console::EndStatement();
  EXPECT_EQ(Sent(), "no statement end yet");
  Devedizu::console::WriteLine("x = ", 5);
  EXPECT_EQ(Sent(), "x = 5\r\n");
  const std::string longText(300, 'z');
  Devedizu::console::Write(longText);
  EXPECT_EQ(Sent(), longText);
}

// Attach starts the new output empty: an item put before it, whose
// statement never ended, belongs to the old output and goes nowhere.
TEST_F(Piped, AttachDropsTheItemsOfAnUnfinishedStatement) {
  for (const bool isTerminal : {true, false}) {
    Devedizu::console::Put("put before the attach");
    AttachConsole(isTerminal);
    Devedizu::console::WriteLine("after");
    Devedizu::console::Flush();
    EXPECT_EQ(Sent(), "after\r\n")
        << "an item put before Attach went to the output attached after it (attached as "
        << (isTerminal ? "a terminal" : "redirected output") << ")";
  }
}

TEST_F(Piped, FinishWritesWhatIsLeftAndSucceeds) {
  Devedizu::console::Write("tail");
  const int writer = TakeWriteEnd();  // Finish closes it
  EXPECT_EQ(Devedizu::console::Finish(), Devedizu::console::ExitOk);
  EXPECT_EQ(Sent(), "tail");
  EXPECT_FALSE(testpipe::IsOpen(writer));
}

struct FormatCase {
  const char* name;
  void (*write)();
  const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

class Formats : public Piped, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(Formats, WriteTheExactBytes) {
  GetParam().write();
  Devedizu::console::Flush();
  EXPECT_EQ(Sent(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Items, Formats,
    ::testing::Values(
        FormatCase{"FieldPadsOnTheLeft",
                   [] {
                     Devedizu::console::Write(Devedizu::console::Field{"valid", 7});
                   },
                   "  valid"},
        FormatCase{"FieldNeverCuts",
                   [] {
                     Devedizu::console::Write(Devedizu::console::Field{"0201012", 5});
                   },
                   "0201012"},
        FormatCase{"FieldOfNegativeWidth",
                   [] {
                     Devedizu::console::Write(Devedizu::console::Field{"ab", -3});
                   },
                   "ab"},
        FormatCase{"FieldOfExactWidth",
                   [] {
                     Devedizu::console::Write(Devedizu::console::Field{"abc", 3});
                   },
                   "abc"},
        FormatCase{"Zero", [] { Devedizu::console::Write(0); }, "0"},
        FormatCase{"Negative", [] { Devedizu::console::Write(-42); }, "-42"},
        FormatCase{"MostNegative", [] { Devedizu::console::Write(INT32_MIN); }, "-2147483648"},
        FormatCase{"MostPositive", [] { Devedizu::console::Write(INT32_MAX); }, "2147483647"},
        FormatCase{"Character", [] { Devedizu::console::Write('%'); }, "%"},
        FormatCase{"LineEndIsCrLf", [] { Devedizu::console::WriteLine(); }, "\r\n"},
        FormatCase{"ItemsInOrder", [] { Devedizu::console::WriteLine(1, '+', 2, " = ", "{}"); },
                   "1+2 = {}\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Piped, ReadLineThrowsAwayOneLineAtATime) {
  Feed("first\nsecond\n\nlast");
  EndInput();
  EXPECT_TRUE(Devedizu::console::ReadLine());
  EXPECT_TRUE(Devedizu::console::ReadLine());
  EXPECT_TRUE(Devedizu::console::ReadLine());   // the empty line
  EXPECT_FALSE(Devedizu::console::ReadLine());  // "last" and then the end
  EXPECT_FALSE(Devedizu::console::ReadLine());
}

TEST_F(Piped, CharacterTwentySixEndsInputForGood) {
  Feed("one\nhalf\x1a line\nmore\n");
  EXPECT_TRUE(Devedizu::console::ReadLine());
  EXPECT_FALSE(Devedizu::console::ReadLine());
  Feed("later\n");  // never read again: the end is sticky
  EXPECT_FALSE(Devedizu::console::ReadLine());
}

TEST_F(Piped, AClosedInputDescriptorIsTheEndOfInput) {
  Devedizu::console::Attach(OutputWriteEnd(), 1000, false);  // a descriptor that is not open
  EXPECT_FALSE(Devedizu::console::ReadLine());
  EXPECT_FALSE(Devedizu::console::ReadLine());
}

using ConsoleDeathTest = Piped;

// What Start does for a program: a write to a pipe without a reader then
// fails instead of killing it. Windows has no such signal to ignore.
void IgnoreBrokenPipeSignal() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

TEST_F(ConsoleDeathTest, AWriteToAVanishedReaderEndsWithAReport) {
  CloseReadEnd();
  EXPECT_EXIT(
      {
        IgnoreBrokenPipeSignal();
        Devedizu::console::Write("x");
        Devedizu::console::Flush();
      },
      ::testing::ExitedWithCode(Devedizu::console::ExitOutputFailed),
      "^program: write error on standard output: Broken pipe\n$");
}

// A failure at close is output lost at the last moment: the console must
// report it, not end with success. The descriptor is closed behind the
// console's back, so its own close fails.
TEST_F(ConsoleDeathTest, AFailedCloseOfStandardOutputEndsWithAReport) {
  const int writer = TakeWriteEnd();
  testpipe::Close(writer);
  Devedizu::console::Attach(writer, 0, false);
  EXPECT_EXIT(Devedizu::console::Finish(),
              ::testing::ExitedWithCode(Devedizu::console::ExitOutputFailed),
              "^program: error closing standard output: Bad file descriptor\n$")
      << "a failed close of standard output must not end the program with success";
}

// Replaced writers: one that takes nothing, one that takes a byte at a time
// and is interrupted in between.
int writerCalls = 0;
const Devedizu::console::OutputWriter SystemWriter = Devedizu::console::WriteOutput;

long TakesNothing(int, const char*, std::size_t) {
  // Without a report the console would ask again for ever; after a few
  // hundred asks the test ends the child itself with a status of its own.
  if (++writerCalls > 300) std::_Exit(99);
  return 0;
}

long TakesOneByteAndIsInterrupted(int fd, const char* data, std::size_t) {
  if (++writerCalls % 2 == 0) {
    errno = EINTR;
    return -1;
  }
  return SystemWriter(fd, data, 1);
}

class ReplacedWriter : public Piped {
 protected:
  void TearDown() override {
    Devedizu::console::WriteOutput = saved_;
    Piped::TearDown();
  }
  const Devedizu::console::OutputWriter saved_ = Devedizu::console::WriteOutput;
};

using ReplacedWriterDeathTest = ReplacedWriter;

TEST_F(ReplacedWriterDeathTest, AWriteThatTakesNothingEndsWithAReportInsteadOfARetry) {
  Devedizu::console::WriteOutput = TakesNothing;
  Devedizu::console::Write("x");
  EXPECT_EXIT(Devedizu::console::Flush(),
              ::testing::ExitedWithCode(Devedizu::console::ExitOutputFailed),
              "^program: write error on standard output: nothing written\n$")
      << "a write that takes nothing must end the program, not be retried (status 99: retried)";
}

TEST_F(ReplacedWriter, AShortOrInterruptedWriteIsContinuedWithTheRest) {
  Devedizu::console::WriteOutput = TakesOneByteAndIsInterrupted;
  writerCalls = 0;
  Devedizu::console::WriteLine("partial writes");
  Devedizu::console::Flush();
  EXPECT_EQ(Sent(), "partial writes\r\n") << "bytes lost or repeated across short writes";
}

TEST(ConsoleFailure, AnAllocationThatCannotBeMadeEndsWithAReport) {
#ifdef UNDER_SANITIZERS
  GTEST_SKIP() << "the sanitizers end the program themselves on an impossible allocation";
#endif
  // More than any address space holds, so it fails on every machine.
  volatile std::size_t impossible = std::size_t{1} << 62;
  EXPECT_EXIT(
      {
        Devedizu::console::Start("program");
        ::operator delete(::operator new(impossible));
      },
      ::testing::ExitedWithCode(Devedizu::console::ExitOutOfMemory), "^program: out of memory\n$");
}

}  // namespace
