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
  console::Write(std::string(100, 'a'));
  EXPECT_EQ(Sent(), "");
  console::WriteLine(std::string(98, 'b'));  // 100 + 98 + 2 = 200 bytes
  EXPECT_EQ(Sent(), std::string(100, 'a') + std::string(28, 'b'));
  console::Flush();
  EXPECT_EQ(Sent(), std::string(70, 'b') + "\r\n");
  console::Write(std::string(256, 'c'));
  EXPECT_EQ(Sent().size(), 256u);  // exactly two full buffers, nothing kept back
  console::Flush();
  EXPECT_EQ(Sent(), "");
}

TEST_F(Piped, TerminalOutputGoesOutAtTheEndOfEveryStatement) {
  AttachConsole(true);
  console::Put("no statement end yet");
  EXPECT_EQ(Sent(), "");
  console::EndStatement();
  EXPECT_EQ(Sent(), "no statement end yet");
  console::WriteLine("x = ", 5);
  EXPECT_EQ(Sent(), "x = 5\r\n");
  const std::string longText(300, 'z');
  console::Write(longText);
  EXPECT_EQ(Sent(), longText);
}

// Attach starts the new output empty: an item put before it, whose
// statement never ended, belongs to the old output and goes nowhere.
TEST_F(Piped, AttachDropsTheItemsOfAnUnfinishedStatement) {
  for (const bool isTerminal : {true, false}) {
    console::Put("put before the attach");
    AttachConsole(isTerminal);
    console::WriteLine("after");
    console::Flush();
    EXPECT_EQ(Sent(), "after\r\n")
        << "an item put before Attach went to the output attached after it (attached as "
        << (isTerminal ? "a terminal" : "redirected output") << ")";
  }
}

TEST_F(Piped, FinishWritesWhatIsLeftAndSucceeds) {
  console::Write("tail");
  const int writer = TakeWriteEnd();  // Finish closes it
  EXPECT_EQ(console::Finish(), console::ExitOk);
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
  console::Flush();
  EXPECT_EQ(Sent(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Items, Formats,
    ::testing::Values(FormatCase{"FieldPadsOnTheLeft",
                                 [] {
                                   console::Write(console::Field{"valid", 7});
                                 },
                                 "  valid"},
                      FormatCase{"FieldNeverCuts",
                                 [] {
                                   console::Write(console::Field{"0201012", 5});
                                 },
                                 "0201012"},
                      FormatCase{"FieldOfNegativeWidth",
                                 [] {
                                   console::Write(console::Field{"ab", -3});
                                 },
                                 "ab"},
                      FormatCase{"FieldOfExactWidth",
                                 [] {
                                   console::Write(console::Field{"abc", 3});
                                 },
                                 "abc"},
                      FormatCase{"Zero", [] { console::Write(0); }, "0"},
                      FormatCase{"Negative", [] { console::Write(-42); }, "-42"},
                      FormatCase{"MostNegative", [] { console::Write(INT32_MIN); }, "-2147483648"},
                      FormatCase{"MostPositive", [] { console::Write(INT32_MAX); }, "2147483647"},
                      FormatCase{"Character", [] { console::Write('%'); }, "%"},
                      FormatCase{"LineEndIsCrLf", [] { console::WriteLine(); }, "\r\n"},
                      FormatCase{"ItemsInOrder", [] { console::WriteLine(1, '+', 2, " = ", "{}"); },
                                 "1+2 = {}\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Piped, ReadLineThrowsAwayOneLineAtATime) {
  Feed("first\nsecond\n\nlast");
  EndInput();
  EXPECT_TRUE(console::ReadLine());
  EXPECT_TRUE(console::ReadLine());
  EXPECT_TRUE(console::ReadLine());   // the empty line
  EXPECT_FALSE(console::ReadLine());  // "last" and then the end
  EXPECT_FALSE(console::ReadLine());
}

TEST_F(Piped, CharacterTwentySixEndsInputForGood) {
  Feed("one\nhalf\x1a line\nmore\n");
  EXPECT_TRUE(console::ReadLine());
  EXPECT_FALSE(console::ReadLine());
  Feed("later\n");  // never read again: the end is sticky
  EXPECT_FALSE(console::ReadLine());
}

TEST_F(Piped, AClosedInputDescriptorIsTheEndOfInput) {
  console::Attach(OutputWriteEnd(), 1000, false);  // a descriptor that is not open
  EXPECT_FALSE(console::ReadLine());
  EXPECT_FALSE(console::ReadLine());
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
        console::Write("x");
        console::Flush();
      },
      ::testing::ExitedWithCode(console::ExitOutputFailed),
      "^program: write error on standard output: Broken pipe\n$");
}

// A failure at close is output lost at the last moment: the console must
// report it, not end with success. The descriptor is closed behind the
// console's back, so its own close fails.
TEST_F(ConsoleDeathTest, AFailedCloseOfStandardOutputEndsWithAReport) {
  const int writer = TakeWriteEnd();
  testpipe::Close(writer);
  console::Attach(writer, 0, false);
  EXPECT_EXIT(console::Finish(), ::testing::ExitedWithCode(console::ExitOutputFailed),
              "^program: error closing standard output: Bad file descriptor\n$")
      << "a failed close of standard output must not end the program with success";
}

// Replaced writers: one that takes nothing, one that takes a byte at a time
// and is interrupted in between.
int writerCalls = 0;
const console::OutputWriter SystemWriter = console::WriteOutput;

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
    console::WriteOutput = saved_;
    Piped::TearDown();
  }
  const console::OutputWriter saved_ = console::WriteOutput;
};

using ReplacedWriterDeathTest = ReplacedWriter;

TEST_F(ReplacedWriterDeathTest, AWriteThatTakesNothingEndsWithAReportInsteadOfARetry) {
  console::WriteOutput = TakesNothing;
  console::Write("x");
  EXPECT_EXIT(console::Flush(), ::testing::ExitedWithCode(console::ExitOutputFailed),
              "^program: write error on standard output: nothing written\n$")
      << "a write that takes nothing must end the program, not be retried (status 99: retried)";
}

TEST_F(ReplacedWriter, AShortOrInterruptedWriteIsContinuedWithTheRest) {
  console::WriteOutput = TakesOneByteAndIsInterrupted;
  writerCalls = 0;
  console::WriteLine("partial writes");
  console::Flush();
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
        console::Start("program");
        ::operator delete(::operator new(impossible));
      },
      ::testing::ExitedWithCode(console::ExitOutOfMemory), "^program: out of memory\n$");
}

}  // namespace
