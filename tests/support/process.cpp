#include "process.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace testprocess {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Throw(const std::string& what) {
  throw std::runtime_error(what + ": " + std::to_string(errno));
}

// The words that start `program`: the program itself, or, in a cross build
// tested under an emulator, the emulator followed by the program.
std::vector<std::string> Command(const std::string& program) {
#ifdef TEST_EMULATOR
  return {TEST_EMULATOR, program};
#else
  return {program};
#endif
}

// execv's view of `words`, which must outlive it.
std::vector<char*> Argv(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

void SetNonBlocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Reads what is there; returns false at the end of the stream.
bool Drain(int fd, std::string& into) {
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
      into.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    return false;  // 0 bytes, or EIO when a terminal's other side is gone
  }
}

// Child side: puts copies of in, out and err on 0, 1 and 2; a -1 closes the
// target. Every descriptor the parent made is close-on-exec, so only the
// placed copies reach the program. All sources are first copied to high
// descriptors, since a source may itself sit on 0, 1 or 2 (when the test runs
// without standard input, a pipe can get descriptor 0).
void PlaceStandard(int in, int out, int err) {
  int high[3] = {in, out, err};
  for (int& fd : high)
    if (fd >= 0) fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 100);
  for (int target = 0; target < 3; ++target) {
    if (high[target] < 0)
      ::close(target);
    else
      ::dup2(high[target], target);
  }
}

// A program on a terminal gets it as its standard input, output and error,
// not as its controlling terminal, and stays in the test's session. With a
// session of its own it would also get a scheduling group of its own (the
// kernel's autogroup): beside the suite's busy processes passing data through
// pipes, such a program was left runnable without the processor for more
// than ten seconds. The programs only ask whether a descriptor is a
// character device, and read and write it; a terminal serves that the same
// whether or not it is the controlling one.
void MakeQuietTerminal(int fd) {
  termios mode{};
  ::tcgetattr(fd, &mode);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  ::tcsetattr(fd, TCSANOW, &mode);
}

void Wait(int pid, Outcome& outcome) {
  int raw = 0;
  rusage usage{};
  while (::wait4(pid, &raw, 0, &usage) < 0 && errno == EINTR) {
  }
  outcome.peakRssKb = usage.ru_maxrss;
  if (WIFEXITED(raw)) {
    outcome.exited = true;
    outcome.status = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    outcome.signal = WTERMSIG(raw);
  }
}

// The input side of Run: what is left of the piece being written.
struct Feeder {
  int fd = -1;
  std::string piece;
  std::size_t at = 0;
  bool dataTaken = false;
};

// Gives the feeder its next piece: inputData first, then the stream's.
bool NextPiece(Feeder& feeder, const Launch& launch) {
  feeder.at = 0;
  feeder.piece.clear();
  if (!feeder.dataTaken) {
    feeder.dataTaken = true;
    feeder.piece = launch.inputData;
  }
  if (feeder.piece.empty() && launch.inputStream) feeder.piece = launch.inputStream();
  return !feeder.piece.empty();
}

// Makes one write of what the pipe takes now, so that reading the output
// gets its turn however fast the child reads; false once all is written or
// the reader is gone.
bool Feed(Feeder& feeder, const Launch& launch) {
  if (feeder.at == feeder.piece.size() && !NextPiece(feeder, launch)) return false;
  for (;;) {
    const ssize_t n =
        ::write(feeder.fd, feeder.piece.data() + feeder.at, feeder.piece.size() - feeder.at);
    if (n > 0) feeder.at += static_cast<std::size_t>(n);
    if (n < 0 && errno == EINTR) continue;
    return n > 0 || (n < 0 && errno == EAGAIN);
  }
}

// The child's VmRSS in kB; 0 once it has ended.
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
    status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

// False when the system shows the child doing anything but waiting in a read
// of its standard input: the system call it is in, from /proc. Quiet output
// alone does not tell a wait for input from a pass that a loaded machine
// holds up; where the system does not show the call, it is all there is to
// go on. Under an emulator the numbers /proc shows are the host's system
// calls, not those of the machine this test is built for, so there too.
bool MayWaitForInput([[maybe_unused]] pid_t pid) {
#ifdef TEST_EMULATOR
  return true;
#else
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  std::string number, fd;
  if (!(call >> number)) return true;
  if (number == "running" || !(call >> fd)) return false;
  return number == std::to_string(SYS_read) && std::strtoull(fd.c_str(), nullptr, 16) == 0;
#endif
}

}  // namespace

Outcome Run(const Launch& launch) {
  Outcome outcome;
  int errPipe[2];
  if (::pipe2(errPipe, O_CLOEXEC) != 0) Throw("pipe");
  int outRead = -1, outWrite = -1;
  if (launch.output == Output::Pipe || launch.output == Output::NoReader) {
    int p[2];
    if (::pipe2(p, O_CLOEXEC) != 0) Throw("pipe");
    outRead = p[0];
    outWrite = p[1];
    if (launch.output == Output::NoReader) {
      ::close(outRead);
      outRead = -1;
    }
  } else if (launch.output == Output::Terminal) {
    if (::openpty(&outRead, &outWrite, nullptr, nullptr, nullptr) != 0) Throw("openpty");
    ::fcntl(outRead, F_SETFD, FD_CLOEXEC);
    ::fcntl(outWrite, F_SETFD, FD_CLOEXEC);
    MakeQuietTerminal(outWrite);
  } else if (launch.output == Output::Path) {
    // Made here, so that the test can read it from the start as it grows.
    const int made =
        ::open(launch.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    struct stat info {};
    if (made >= 0 && ::fstat(made, &info) == 0 && S_ISREG(info.st_mode))
      outRead = ::open(launch.outputPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (made >= 0) ::close(made);
  }
  // The terminal that is standard input only; the test holds its other side
  // open, so that the program waits on it as on a person who types nothing.
  int termMaster = -1, termSlave = -1;
  if (launch.input == Input::Terminal && launch.output != Output::Terminal) {
    if (::openpty(&termMaster, &termSlave, nullptr, nullptr, nullptr) != 0) Throw("openpty");
    ::fcntl(termMaster, F_SETFD, FD_CLOEXEC);
    ::fcntl(termSlave, F_SETFD, FD_CLOEXEC);
    MakeQuietTerminal(termSlave);
  }
  int inRead = -1, inWrite = -1;
  if (launch.input == Input::Data) {
    int p[2];
    if (::pipe2(p, O_CLOEXEC) != 0) Throw("pipe");
    inRead = p[0];
    inWrite = p[1];
  }

  // Made before the fork: the child only places descriptors and execs.
  std::vector<std::string> command = Command(launch.program);
  command.insert(command.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<char*> argv = Argv(command);

  const pid_t pid = ::fork();
  if (pid < 0) Throw("fork");
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    int in = -1;
    switch (launch.input) {
      case Input::Null:
        in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        break;
      case Input::Closed:
        break;
      case Input::Path:
        in = ::open(launch.inputPath.c_str(), O_RDONLY | O_CLOEXEC);
        break;
      case Input::Data:
        in = inRead;
        break;
      case Input::Terminal:
        if (termSlave >= 0) in = termSlave;
        break;
    }
    int out = -1;
    switch (launch.output) {
      case Output::Pipe:
      case Output::NoReader:
        out = outWrite;
        break;
      case Output::Path:
        out = ::open(launch.outputPath.c_str(), O_WRONLY | O_CLOEXEC);
        break;
      case Output::Closed:
        break;
      case Output::Terminal:
        if (launch.input == Input::Terminal) in = outWrite;
        out = outWrite;
        break;
    }
    PlaceStandard(in, out, errPipe[1]);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }

  ::close(errPipe[1]);
  if (outWrite >= 0) ::close(outWrite);
  if (inRead >= 0) ::close(inRead);
  if (termSlave >= 0) ::close(termSlave);
  // The input is written in the same loop that reads the output: a program
  // that writes while it reads would otherwise block on a full output pipe
  // while the test blocks on a full input pipe.
  Feeder feeder;
  feeder.fd = inWrite;
  bool feeding = inWrite >= 0;
  if (feeding) {
    ::signal(SIGPIPE, SIG_IGN);  // a reader that stops early gives EPIPE instead
    SetNonBlocking(inWrite);
  }

  SetNonBlocking(errPipe[0]);
  if (outRead >= 0) SetNonBlocking(outRead);
  // A regular file is always readable: it is read every round instead, and
  // its end is only where the child has got to.
  const bool outFile = launch.output == Output::Path && outRead >= 0;
  auto lastOutput = Clock::now();
  const auto deadline = Clock::now() + std::chrono::milliseconds(launch.timeoutMs);
  std::size_t lines = 0;
  std::size_t samples = 0;  // how many counts of rssAtLines are taken
  bool outOpen = outRead >= 0, errOpen = true;
  while (outOpen || errOpen) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      outcome.timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd fds[3] = {{outOpen && !outFile ? outRead : -1, POLLIN, 0},
                     {errOpen ? errPipe[0] : -1, POLLIN, 0},
                     {feeding ? inWrite : -1, POLLOUT, 0}};
    if (::poll(fds, 3, static_cast<int>(std::min<long long>(left.count(), 100))) < 0 &&
        errno != EINTR)
      Throw("poll");
    if (feeding && fds[2].revents != 0 && !Feed(feeder, launch)) {
      feeding = false;
      if (!launch.holdInputOpen) {
        ::close(inWrite);
        inWrite = -1;
      }
    }
    if (outOpen && (fds[0].revents != 0 || outFile)) {
      const std::size_t before = outcome.out.size();
      outOpen = Drain(outRead, outcome.out) || outFile;
      lines += static_cast<std::size_t>(std::count(
          outcome.out.begin() + static_cast<std::ptrdiff_t>(before), outcome.out.end(), '\n'));
      if (outcome.out.size() != before) lastOutput = Clock::now();
    }
    if (errOpen && fds[1].revents != 0) errOpen = Drain(errPipe[0], outcome.err);
    if (outFile && !errOpen) {  // the child has ended: the file holds all it wrote
      Drain(outRead, outcome.out);
      ::close(outRead);
      outOpen = false;
    }
    for (; samples < launch.rssAtLines.size() && lines >= launch.rssAtLines[samples]; ++samples)
      outcome.rssKbAtLines.push_back(ResidentKb(pid));
    if (outOpen && launch.quietMs > 0 && !outcome.out.empty() &&
        Clock::now() - lastOutput >= std::chrono::milliseconds(launch.quietMs) &&
        MayWaitForInput(pid)) {
      outcome.wentQuiet = true;
      ::kill(pid, SIGKILL);
      break;
    }
    if (outFile && outOpen && launch.stopAfterLines > 0 && lines >= launch.stopAfterLines) {
      ::kill(pid, SIGKILL);
      break;
    }
    if (outOpen && launch.stopAfterLines > 0 && lines >= launch.stopAfterLines) {
      ::close(outRead);  // the reader goes away; the child must notice and end
      outOpen = false;
    }
    if (!outOpen && launch.output == Output::Terminal) break;
  }
  if (outOpen) ::close(outRead);
  if (launch.output == Output::Terminal) ::kill(pid, SIGKILL);
  Wait(pid, outcome);
  if (inWrite >= 0) ::close(inWrite);
  if (termMaster >= 0) ::close(termMaster);
  Drain(errPipe[0], outcome.err);
  ::close(errPipe[0]);
  return outcome;
}

Session StartOnTerminal(const std::string& program, const std::vector<std::string>& arguments) {
  Session session;
  int slave = -1;
  if (::openpty(&session.master, &slave, nullptr, nullptr, nullptr) != 0) Throw("openpty");
  ::fcntl(session.master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  MakeQuietTerminal(slave);
  std::vector<std::string> command = Command(program);
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = Argv(command);
  const pid_t pid = ::fork();
  if (pid < 0) Throw("fork");
  if (pid == 0) {
    PlaceStandard(slave, slave, slave);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(slave);
  SetNonBlocking(session.master);
  session.pid = pid;
  return session;
}

bool ReadLines(Session& session, std::size_t lines, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto count = [&] {
    return static_cast<std::size_t>(std::count(session.out.begin(), session.out.end(), '\n'));
  };
  while (count() < lines) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{session.master, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(left.count())) > 0 && !Drain(session.master, session.out))
      break;
  }
  return count() >= lines;
}

void ReadFor(Session& session, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    pollfd fd{session.master, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(left.count())) > 0 && !Drain(session.master, session.out))
      return;
  }
}

void Type(Session& session, const std::string& keys) {
  if (::write(session.master, keys.data(), keys.size()) < 0) Throw("write to terminal");
}

std::string State(Session& session) {
  if (session.pid <= 0) return "the program has ended";
  int raw = 0;
  if (::waitpid(session.pid, &raw, WNOHANG) == session.pid) {
    session.pid = -1;
    if (WIFEXITED(raw)) return "the program ended with status " + std::to_string(WEXITSTATUS(raw));
    return "the program ended by signal " + std::to_string(WTERMSIG(raw));
  }
  // The field after the name in parentheses is the state: R runs or waits for
  // a processor, S sleeps, T is stopped.
  const std::string proc = "/proc/" + std::to_string(session.pid);
  std::string stat, wchan, call;
  std::getline(std::ifstream(proc + "/stat"), stat);
  std::getline(std::ifstream(proc + "/wchan"), wchan);
  std::getline(std::ifstream(proc + "/syscall"), call);
  const auto name = stat.rfind(") ");
  const std::string state = name == std::string::npos ? "?" : stat.substr(name + 2, 1);
  return "the program runs, in state " + state + ", waiting in '" + wchan + "', system call '" +
         call + "'";
}

void Stop(Session& session) {
  if (session.pid > 0) {
    ::kill(session.pid, SIGKILL);
    Outcome ignored;
    Wait(session.pid, ignored);
    session.pid = -1;
  }
  if (session.master >= 0) {
    ::close(session.master);
    session.master = -1;
  }
}

}  // namespace testprocess
