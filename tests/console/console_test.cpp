#include "console.hpp"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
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

// A failure at close is output lost at the last moment: the console must
// report it, not end with success. The descriptor is closed behind the
// console's back, so its own close fails.
TEST_F(ConsoleDeathTest, AFailedCloseOfStandardOutputEndsWithAReport) {
  const int writer = TakeWriteEnd();
  ::close(writer);
  console::Attach(writer, 0, false);
  EXPECT_EXIT(console::Finish(), ::testing::ExitedWithCode(console::ExitOutputFailed),
              "^program: error closing standard output: Bad file descriptor\n$")
      << "a failed close of standard output must not end the program with success";
}

// Replaced writers: one that takes nothing, one that takes a byte at a time
// and is interrupted in between.
int writerCalls = 0;

long TakesNothing(int, const char*, std::size_t) {
  // Without a report the console would ask again for ever; after a few
  // hundred asks the test ends the child itself with a status of its own.
  if (++writerCalls > 300) ::_exit(99);
  return 0;
}

long TakesOneByteAndIsInterrupted(int fd, const char* data, std::size_t) {
  if (++writerCalls % 2 == 0) {
    errno = EINTR;
    return -1;
  }
  return ::write(fd, data, 1);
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

// End of input is sticky on every kind of device and for every kind of end:
// after it, input that comes later is never read. A terminal is where this
// shows: after Ctrl-D a read waits for the next line again, where a pipe or
// a file at its end would just give 0 once more.
enum class Device { Terminal, Pipe, File, Closed };

struct EndCase {
  const char* name;
  Device device;
  const char* before;  // the input up to and including its end
  int lines;           // the lines read before the end
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class EndOfInput : public Piped, public ::testing::WithParamInterface<EndCase> {
 protected:
  // Opens the input device, attaches the console to it and writes `before`.
  void Open() {
    switch (GetParam().device) {
      case Device::Terminal:
        ASSERT_EQ(::openpty(&feed_, &read_, nullptr, nullptr, nullptr), 0);
        break;
      case Device::Pipe: {
        int p[2];
        ASSERT_EQ(::pipe(p), 0);
        read_ = p[0];
        feed_ = p[1];
        break;
      }
      case Device::File: {
        char path[] = "/tmp/end_of_input_XXXXXX";
        feed_ = ::mkstemp(path);
        ASSERT_GE(feed_, 0);
        read_ = ::open(path, O_RDONLY);
        ::unlink(path);
        break;
      }
      case Device::Closed:
        read_ = 1000;  // not open until later input arrives on it
        break;
    }
    console::Attach(OutputWriteEnd(), read_, false);
    Write(GetParam().before);
  }
  // Input that comes after the end.
  void Later() {
    if (GetParam().device != Device::Closed) return Write("later\n");
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    ASSERT_EQ(::dup2(p[0], read_), read_);
    ::close(p[0]);
    feed_ = p[1];
    Write("later\n");
  }
  void TearDown() override {
    for (int fd : {read_, feed_})
      if (fd >= 0) ::close(fd);
    Piped::TearDown();
  }

 private:
  void Write(const std::string& bytes) {
    if (bytes.empty()) return;
    ASSERT_EQ(::write(feed_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int read_ = -1;
  int feed_ = -1;
};

TEST_P(EndOfInput, IsStickyAndLaterInputIsNeverRead) {
  Open();
  for (int i = 0; i < GetParam().lines; ++i)
    ASSERT_TRUE(console::ReadLine()) << "line " << i + 1 << " before the end";
  EXPECT_FALSE(console::ReadLine()) << "the end of input was not seen";
  Later();
  EXPECT_FALSE(console::ReadLine()) << "end of input is not sticky: a later line was read";
  EXPECT_FALSE(console::ReadLine()) << "end of input is not sticky: a later line was read";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EndOfInput,
    ::testing::Values(EndCase{"TerminalCtrlD", Device::Terminal, "one\n\x04", 1},
                      EndCase{"PipeCharacter26", Device::Pipe, "one\nhalf \x1a line\n", 1},
                      EndCase{"FileAtItsEnd", Device::File, "one\n", 1},
                      EndCase{"FileCharacter26", Device::File, "one\nhalf \x1a line\n", 1},
                      EndCase{"ClosedDescriptor", Device::Closed, "", 0}),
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
