#include "console.hpp"

#include <csignal>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console_pipe.hpp"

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

TEST_F(Piped, FinishWritesWhatIsLeftAndSucceeds) {
  console::Write("tail");
  const int writer = TakeWriteEnd();  // Finish closes it
  EXPECT_EQ(console::Finish(), console::ExitOk);
  EXPECT_EQ(Sent(), "tail");
  EXPECT_EQ(::fcntl(writer, F_GETFD), -1);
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

TEST_F(Piped, ALongLineIsReadInBoundedPieces) {
  // Larger than any buffer of ours; fed from a child so the pipe never blocks us.
  const std::string line(1 << 20, 'x');
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::size_t at = 0;
    while (at < line.size())
      at += ::write(InputWriteEnd(), line.data() + at, line.size() - at);
    ::write(InputWriteEnd(), "\nnext\n", 6);
    ::_exit(0);
  }
  EndInput();
  EXPECT_TRUE(console::ReadLine());
  EXPECT_TRUE(console::ReadLine());
  EXPECT_FALSE(console::ReadLine());
  ::waitpid(child, nullptr, 0);
}

TEST_F(Piped, AClosedInputDescriptorIsTheEndOfInput) {
  console::Attach(OutputWriteEnd(), 1000, false);  // a descriptor that is not open
  EXPECT_FALSE(console::ReadLine());
  EXPECT_FALSE(console::ReadLine());
}

using ConsoleDeathTest = Piped;

TEST_F(ConsoleDeathTest, AWriteToAVanishedReaderEndsWithAReport) {
  CloseReadEnd();
  EXPECT_EXIT(
      {
        std::signal(SIGPIPE, SIG_IGN);
        console::Write("x");
        console::Flush();
      },
      ::testing::ExitedWithCode(console::ExitOutputFailed),
      "^program: write error on standard output: Broken pipe\n$");
}

TEST_F(ConsoleDeathTest, AReadErrorFirstWritesOutWhatIsPending) {
  const int directory = ::open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  console::Attach(OutputWriteEnd(), directory, false);
  console::WriteLine("the line before the read");
  EXPECT_EXIT(console::ReadLine(), ::testing::ExitedWithCode(console::ExitInputFailed),
              "^program: read error on standard input: Is a directory\n$");
  EXPECT_EQ(Sent(), "the line before the read\r\n");
  ::close(directory);
}

struct PendingCase {
  const char* name;
  int status;
  const char* sent;
};

void PrintTo(const PendingCase& c, std::ostream* os) {
  *os << c.name;
}

class PendingAtFailureDeathTest : public Piped,
                                  public ::testing::WithParamInterface<PendingCase> {};

TEST_P(PendingAtFailureDeathTest, GoesOutUnlessTheOutputItselfFailed) {
  console::Write("pending");
  EXPECT_EXIT(console::Fail("failure", 0, GetParam().status),
              ::testing::ExitedWithCode(GetParam().status), "^program: failure\n$");
  EXPECT_EQ(Sent(), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, PendingAtFailureDeathTest,
    ::testing::Values(PendingCase{"InputFailed", console::ExitInputFailed, "pending"},
                      PendingCase{"OutOfMemory", console::ExitOutOfMemory, "pending"},
                      PendingCase{"OutputFailed", console::ExitOutputFailed, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleFailure, AFullDeviceEndsWithAReport) {
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  console::Attach(full, 0, true);
  EXPECT_EXIT(console::WriteLine("x"), ::testing::ExitedWithCode(console::ExitOutputFailed),
              "write error on standard output: No space left on device");
  ::close(full);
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

TEST(ConsoleFailure, AReadErrorEndsWithAReport) {
  const int directory = ::open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  console::Attach(1, directory, false);
  EXPECT_EXIT(console::ReadLine(), ::testing::ExitedWithCode(console::ExitInputFailed),
              "read error on standard input: Is a directory");
  ::close(directory);
}

}  // namespace
