// The Windows side of process.hpp: CreateProcess with standard handles that
// are pipes, files, NUL or missing. There is no pseudo-terminal here, so the
// terminal routines refuse; tests that need one say so and are skipped.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>

#include "process.hpp"

namespace testprocess {
namespace {

[[noreturn]] void Throw(const std::string& what) {
  throw std::runtime_error(what + ": Windows error " + std::to_string(::GetLastError()));
}

// A handle that closes itself; `Release` hands it over.
struct Owned {
  HANDLE h = nullptr;
  Owned() = default;
  explicit Owned(HANDLE handle) : h(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() {
    Close();
  }
  void Close() {
    if (h != nullptr) ::CloseHandle(h);
    h = nullptr;
  }
};

// A pipe whose `child` end is inherited by the program and whose other end
// stays with the test.
struct Pipe {
  Owned read, write;
};

void MakePipe(Pipe& pipe, bool childReads) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE r = nullptr, w = nullptr;
  if (!::CreatePipe(&r, &w, &inherit, 0)) Throw("CreatePipe");
  pipe.read.h = r;
  pipe.write.h = w;
  // Only the child's end may be inherited, or the test's end would keep the
  // pipe open in the child and no end of it would ever be seen.
  ::SetHandleInformation(childReads ? w : r, HANDLE_FLAG_INHERIT, 0);
}

HANDLE OpenFile(const std::string& path, bool forWriting, bool inheritable = true) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, inheritable ? TRUE : FALSE};
  const HANDLE h =
      ::CreateFileA(path.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                    forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) Throw("CreateFile " + path);
  return h;
}

// One argument as the C runtime's command-line parser reads it back.
std::string Quoted(const std::string& argument) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') backslashes = backslashes * 2 + 1;
    quoted.append(backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + '"';
}

// The working set in KiB, or -1 when the system gives no figure. wine has
// one only while the process runs: once it has ended, the call succeeds with
// every counter 0, which no running process has.
long WorkingSetKb(HANDLE process, bool peak) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!::GetProcessMemoryInfo(process, &counters, sizeof counters)) return -1;
  const SIZE_T bytes = peak ? counters.PeakWorkingSetSize : counters.WorkingSetSize;
  return bytes == 0 ? -1 : static_cast<long>(bytes / 1024);
}

// Reads `from` to its end into `into`.
void ReadAll(HANDLE from, std::string& into) {
  char chunk[65536];
  DWORD n = 0;
  while (::ReadFile(from, chunk, sizeof chunk, &n, nullptr) && n > 0)
    into.append(chunk, n);
}

// Reads what `from` holds now into `into` without waiting; false once a
// pipe has ended. A file has no end until its writer has.
bool ReadWaiting(HANDLE from, bool isFile, std::string& into) {
  char chunk[65536];
  for (;;) {
    DWORD waiting = sizeof chunk;
    if (!isFile && !::PeekNamedPipe(from, nullptr, 0, nullptr, &waiting, nullptr)) return false;
    if (waiting == 0) return true;
    DWORD n = 0;
    const DWORD want = waiting < sizeof chunk ? waiting : DWORD{sizeof chunk};
    if (!::ReadFile(from, chunk, want, &n, nullptr)) return isFile;
    if (n == 0) return true;
    into.append(chunk, n);
  }
}

// Writes inputData, then the stream's pieces, until all is written or the
// program's end of the pipe is gone.
void FeedAll(HANDLE to, const Launch& launch) {
  auto write = [to](const std::string& piece) {
    for (std::size_t at = 0; at < piece.size();) {
      DWORD n = 0;
      const auto size = static_cast<DWORD>(std::min<std::size_t>(piece.size() - at, 1 << 20));
      if (!::WriteFile(to, piece.data() + at, size, &n, nullptr)) return false;
      at += n;
    }
    return true;
  };
  if (!write(launch.inputData)) return;
  if (!launch.inputStream) return;
  for (std::string piece = launch.inputStream(); !piece.empty(); piece = launch.inputStream())
    if (!write(piece)) return;
}

}  // namespace

Outcome Run(const Launch& launch) {
  Outcome outcome;
  if (launch.output == Output::Terminal) throw std::runtime_error("no pseudo-terminal on Windows");

  Pipe err, out, in;
  MakePipe(err, false);
  Owned outFile, outFileRead, inFile;
  STARTUPINFOA start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdError = err.write.h;
  switch (launch.output) {
    case Output::Pipe:
    case Output::NoReader:
      MakePipe(out, false);
      start.hStdOutput = out.write.h;
      if (launch.output == Output::NoReader) out.read.Close();
      break;
    case Output::Path:
      outFile.h = OpenFile(launch.outputPath, true);
      start.hStdOutput = outFile.h;
      // A file on disk is read as it grows, like a pipe.
      if (::GetFileType(outFile.h) == FILE_TYPE_DISK)
        outFileRead.h = OpenFile(launch.outputPath, false, false);
      break;
    case Output::Closed:
    case Output::Terminal:
      break;
  }
  switch (launch.input) {
    case Input::Null:
      inFile.h = OpenFile("NUL", false);
      start.hStdInput = inFile.h;
      break;
    case Input::Closed:
      break;
    case Input::Terminal:
      throw std::runtime_error("no pseudo-terminal on Windows");
    case Input::Path:
      inFile.h = OpenFile(launch.inputPath, false);
      start.hStdInput = inFile.h;
      break;
    case Input::Data:
      MakePipe(in, true);
      start.hStdInput = in.read.h;
      break;
  }

  std::string commandLine = Quoted(launch.program);
  for (const std::string& argument : launch.arguments)
    commandLine += ' ' + Quoted(argument);
  PROCESS_INFORMATION started{};
  if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &start, &started))
    Throw("CreateProcess " + launch.program);
  Owned process(started.hProcess);
  ::CloseHandle(started.hThread);
  // The program holds its own copies now; ours would keep the pipes open.
  err.write.Close();
  out.write.Close();
  in.read.Close();
  outFile.Close();
  inFile.Close();

  // The time limit: past it the program is ended, which closes its pipes
  // and so ends every read below. Meanwhile the peak working set is taken
  // as it grows. wine has no figure for a program that has ended, and a
  // short run can end before the first of these: the stop after some lines
  // below takes one more while the program still runs.
  std::thread watchdog([&] {
    const auto deadline = ::GetTickCount64() + static_cast<ULONGLONG>(launch.timeoutMs);
    while (::WaitForSingleObject(process.h, 20) == WAIT_TIMEOUT) {
      outcome.peakRssKb = std::max(outcome.peakRssKb, WorkingSetKb(process.h, true));
      if (::GetTickCount64() >= deadline) {
        outcome.timedOut = true;
        ::TerminateProcess(process.h, 255);
        break;
      }
    }
  });
  std::thread errReader([&] { ReadAll(err.read.h, outcome.err); });
  std::thread feeder;
  if (in.write.h != nullptr) {
    feeder = std::thread([&] {
      FeedAll(in.write.h, launch);
      if (!launch.holdInputOpen) in.write.Close();
    });
  }

  // The output is read as it comes, without blocking, so that the time
  // limit, a quiet program and a stop after some lines are all seen in time.
  std::size_t lines = 0;
  std::size_t samples = 0;
  long peakAtStop = -1;  // the watchdog has the outcome's figure to itself
  auto lastOutput = std::chrono::steady_clock::now();
  const HANDLE outRead = out.read.h != nullptr ? out.read.h : outFileRead.h;
  const bool fromFile = outRead == outFileRead.h;
  for (bool open = outRead != nullptr; open;) {
    const std::size_t before = outcome.out.size();
    const bool ended = ::WaitForSingleObject(process.h, 0) == WAIT_OBJECT_0;
    open = ReadWaiting(outRead, fromFile, outcome.out) && !(fromFile && ended);
    if (fromFile && ended) ReadWaiting(outRead, fromFile, outcome.out);  // all it wrote
    const std::size_t got = outcome.out.size() - before;
    if (got == 0) {
      if (open) ::Sleep(5);
    } else {
      lastOutput = std::chrono::steady_clock::now();
      lines += static_cast<std::size_t>(std::count(
          outcome.out.begin() + static_cast<std::ptrdiff_t>(before), outcome.out.end(), '\n'));
    }
    for (; samples < launch.rssAtLines.size() && lines >= launch.rssAtLines[samples]; ++samples)
      outcome.rssKbAtLines.push_back(WorkingSetKb(process.h, false));
    if (!open) break;
    if (launch.quietMs > 0 && !outcome.out.empty() &&
        std::chrono::steady_clock::now() - lastOutput >=
            std::chrono::milliseconds(launch.quietMs)) {
      outcome.wentQuiet = true;
      ::TerminateProcess(process.h, 255);
      break;
    }
    if (launch.stopAfterLines > 0 && lines >= launch.stopAfterLines) {
      // A program that goes on writing is still running here: it cannot end
      // before it meets the reader's going away.
      peakAtStop = WorkingSetKb(process.h, true);
      // A file has no reader to lose: the program is stopped instead.
      if (fromFile) ::TerminateProcess(process.h, 255);
      break;
    }
  }
  out.read.Close();  // the reader goes away; the program must notice and end
  outFileRead.Close();

  ::WaitForSingleObject(process.h, INFINITE);
  watchdog.join();
  errReader.join();
  if (feeder.joinable()) feeder.join();
  in.write.Close();
  DWORD code = 0;
  ::GetExitCodeProcess(process.h, &code);
  outcome.exited = !outcome.timedOut;
  outcome.status = static_cast<int>(code);
  outcome.peakRssKb = std::max({outcome.peakRssKb, peakAtStop, WorkingSetKb(process.h, true)});
  return outcome;
}

Session StartOnTerminal(const std::string&, const std::vector<std::string>&) {
  throw std::runtime_error("no pseudo-terminal on Windows");
}

bool ReadLines(Session&, std::size_t, int) {
  return false;
}

void ReadFor(Session&, int) {}

void Type(Session&, const std::string&) {}

std::string State(Session&) {
  return "";
}

void Stop(Session&) {}

}  // namespace testprocess
