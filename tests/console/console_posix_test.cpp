// The console on devices and descriptors that only POSIX systems have, or
// that only they make this way: a child process that feeds a pipe, a
// directory opened for reading, a pseudo-terminal, /dev/full, and a
// descriptor number that is opened later. Also what a failure writes into
// the test's own pipe: on Windows a death test starts the test program anew,
// with pipes of its own. The rest is in console_test.cpp.
#include "console.hpp"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console_pipe.hpp"

namespace {

using Piped = testconsole::PipedConsole;
using ConsoleDeathTest = Piped;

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
  EXPECT_TRUE(Devedizu::console::ReadLine());
  EXPECT_TRUE(Devedizu::console::ReadLine());
  EXPECT_FALSE(Devedizu::console::ReadLine());
  ::waitpid(child, nullptr, 0);
}

TEST_F(ConsoleDeathTest, AReadErrorFirstWritesOutWhatIsPending) {
  const int directory = ::open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  Devedizu::console::Attach(OutputWriteEnd(), directory, false);
  Devedizu::console::WriteLine("the line before the read");
  EXPECT_EXIT(Devedizu::console::ReadLine(),
              ::testing::ExitedWithCode(Devedizu::console::ExitInputFailed),
              "^program: read error on standard input: Is a directory\n$");
  EXPECT_EQ(Sent(), "the line before the read\r\n");
  ::close(directory);
}

// A signal whose handler was installed without SA_RESTART makes a waiting
// read fail with EINTR. That is no failure of the input: the console reads
// again. A timer interrupts the read many times over before its handler
// sends the line that the read waits for.
volatile std::sig_atomic_t interruptions = 0;
int lineWriteEnd = -1;
constexpr int InterruptionsBeforeTheLine = 20;

void Interrupt(int) {
  interruptions = interruptions + 1;
  if (interruptions == InterruptionsBeforeTheLine) {
    const char lineFeed = '\n';
    (void)!::write(lineWriteEnd, &lineFeed, 1);
  }
}

// Ends the child: 0 when the line was read after all the interruptions.
[[noreturn]] void ReadWhileATimerInterrupts() {
  struct sigaction action {};
  action.sa_handler = Interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the read itself returns EINTR
  ::sigaction(SIGALRM, &action, nullptr);
  const itimerval every5ms{{0, 5000}, {0, 5000}};
  ::setitimer(ITIMER_REAL, &every5ms, nullptr);
  const bool line = Devedizu::console::ReadLine();
  std::_Exit(line && interruptions >= InterruptionsBeforeTheLine ? 0 : 12);
}

TEST_F(ConsoleDeathTest, AReadInterruptedByASignalIsMadeAgain) {
  lineWriteEnd = InputWriteEnd();
  EXPECT_EXIT(ReadWhileATimerInterrupts(), ::testing::ExitedWithCode(0), "")
      << "a read interrupted by a signal must be made again, not end the program (status 2: "
         "ended as a read error; 12: the line was not read)";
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
    Devedizu::console::Attach(OutputWriteEnd(), read_, false);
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
    ASSERT_TRUE(Devedizu::console::ReadLine()) << "line " << i + 1 << " before the end";
  EXPECT_FALSE(Devedizu::console::ReadLine()) << "the end of input was not seen";
  Later();
  EXPECT_FALSE(Devedizu::console::ReadLine())
      << "end of input is not sticky: a later line was read";
  EXPECT_FALSE(Devedizu::console::ReadLine())
      << "end of input is not sticky: a later line was read";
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
  Devedizu::console::Attach(full, 0, true);
  EXPECT_EXIT(Devedizu::console::WriteLine("x"),
              ::testing::ExitedWithCode(Devedizu::console::ExitOutputFailed),
              "write error on standard output: No space left on device");
  ::close(full);
}

TEST(ConsoleFailure, AReadErrorEndsWithAReport) {
  const int directory = ::open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  Devedizu::console::Attach(1, directory, false);
  EXPECT_EXIT(Devedizu::console::ReadLine(),
              ::testing::ExitedWithCode(Devedizu::console::ExitInputFailed),
              "read error on standard input: Is a directory");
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
  Devedizu::console::Write("pending");
  EXPECT_EXIT(Devedizu::console::Fail("failure", 0, GetParam().status),
              ::testing::ExitedWithCode(GetParam().status), "^program: failure\n$");
  EXPECT_EQ(Sent(), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, PendingAtFailureDeathTest,
    ::testing::Values(PendingCase{"InputFailed", Devedizu::console::ExitInputFailed, "pending"},
                      PendingCase{"OutOfMemory", Devedizu::console::ExitOutOfMemory, "pending"},
                      PendingCase{"OutputFailed", Devedizu::console::ExitOutputFailed, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
