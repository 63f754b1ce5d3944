// The console's shared part: the output buffer and its flush rule, the
// retried writes and reads, line input and the failure reports.
#include "console.hpp"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "platform.hpp"

namespace Devedizu::console {
namespace {

// The program's name for error reports; "program" until Start names it.
std::string_view programName = "program";

int outFd = 1;
int inFd = 0;
bool outIsTerminal = false;
// Whether Start or Attach has chosen the descriptors and the flush rule;
// otherwise the first item written does.
bool chosen = false;
// Whether the flush at normal exit is registered; done at the first item.
bool inUse = false;

std::mutex statementLock;

char buffer[BufferSize];
int used = 0;

// End of input is sticky: once seen, no read touches the descriptor again.
bool inputEnded = false;

// Bytes read past a line feed stay here for the next ReadLine, so that a
// reader that gets several lines in one read loses none of them.
char inBuffer[4096];
int inStart = 0;
int inEnd = 0;

constexpr char EndOfInputCharacter = 26;

// How a write of all the bytes came out.
enum class written {
  all,
  failed,   // a write failed, errno says why
  nothing,  // a write took nothing, which asking again would not change
};

// Writes all `size` bytes through `write`: a short write is continued with
// the rest, and a write interrupted by a signal before it took anything is
// made again. Every write of the console goes through here.
written WriteAll(OutputWriter write, int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const long n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return written::failed;
    if (n == 0) return written::nothing;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return written::all;
}

// Standard error without any buffering of ours; its own failure cannot be
// reported anywhere, so it is ignored.
void WriteError(std::string_view text) {
  WriteAll(platform::Write, 2, text.data(), text.size());
}

void WriteOut(const char* data, int size) {
  switch (WriteAll(WriteOutput, outFd, data, static_cast<std::size_t>(size))) {
    case written::all:
      return;
    case written::failed:
      Fail("write error on standard output", errno, ExitOutputFailed);
    case written::nothing:
      Fail("write error on standard output: nothing written", 0, ExitOutputFailed);
  }
}

// Writes out what the buffer holds for a program that is ending anyway; a
// failure here has nobody left to be reported to.
void FlushBeforeExit() {
  const int size = used;
  used = 0;
  WriteAll(WriteOutput, outFd, buffer, static_cast<std::size_t>(size));
}

void OutOfMemory() {
  Fail("out of memory", 0, ExitOutOfMemory);
}

// Writes what the buffer holds; the caller holds the statement lock.
void FlushBuffer() {
  const int size = used;
  used = 0;  // cleared first, so a failure's report cannot write the same bytes again
  WriteOut(buffer, size);
}

// What is pending goes out at normal exit, even in a program that never
// calls Finish; a failure then ends the program as any failed write does.
void FlushAtExit() {
  const std::lock_guard statement(statementLock);
  FlushBuffer();
}

// The first item written: registers the flush at exit and, unless Start or
// Attach has, chooses the flush rule by standard output's descriptor.
void FirstUse() {
  inUse = true;
  std::atexit(FlushAtExit);
  if (!chosen) {
    chosen = true;
    outIsTerminal = platform::IsCharacterDevice(1);
  }
}

}  // namespace

OutputWriter WriteOutput = platform::Write;

void Start(std::string_view name) {
  programName = name;
  platform::Prepare();
  std::set_new_handler(OutOfMemory);
  Attach(1, 0, platform::IsCharacterDevice(1));
}

void Attach(int out, int in, bool isTerminal) {
  const std::lock_guard statement(statementLock);
  chosen = true;
  outFd = out;
  inFd = in;
  outIsTerminal = isTerminal;
  used = 0;
  inputEnded = false;
  inStart = inEnd = 0;
}

std::mutex& StatementLock() {
  return statementLock;
}

void Put(std::string_view text) {
  if (!inUse) FirstUse();
  // Fill the buffer, write it out whenever it is full, keep the rest.
  while (!text.empty()) {
    const auto room = static_cast<std::size_t>(BufferSize - used);
    const std::size_t take = text.size() < room ? text.size() : room;
    std::memcpy(buffer + used, text.data(), take);
    used += static_cast<int>(take);
    text.remove_prefix(take);
    if (used == BufferSize) FlushBuffer();
  }
}

void Put(const char* text) {
  Put(std::string_view(text));
}

void Put(Field field) {
  for (auto pad = static_cast<long long>(field.width) - static_cast<long long>(field.text.size());
       pad > 0; --pad)
    Put(' ');
  Put(field.text);
}

void Put(std::int32_t number) {
  char digits[12];  // "-2147483648" and room to spare
  const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  Put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void Put(char character) {
  Put(std::string_view(&character, 1));
}

void PutLineEnd() {
  Put(std::string_view("\r\n", 2));
}

void EndStatement() {
  if (outIsTerminal) FlushBuffer();
}

void Flush() {
  const std::lock_guard statement(statementLock);
  FlushBuffer();
}

bool ReadLine() {
  while (!inputEnded) {
    if (inStart == inEnd) {
      long n = platform::Read(inFd, inBuffer, sizeof inBuffer);
      // A read interrupted by a signal before it got anything is made again,
      // as an interrupted write is.
      while (n < 0 && errno == EINTR)
        n = platform::Read(inFd, inBuffer, sizeof inBuffer);
      if (n < 0) Fail("read error on standard input", errno, ExitInputFailed);
      if (n == 0) {
        inputEnded = true;
        break;
      }
      inStart = 0;
      inEnd = static_cast<int>(n);
    }
    while (inStart < inEnd) {
      const char c = inBuffer[inStart++];
      if (c == EndOfInputCharacter) {
        inputEnded = true;
        return false;
      }
      if (c == '\n') return true;
    }
  }
  return false;
}

int Finish() {
  const std::lock_guard statement(statementLock);
  FlushBuffer();
  if (platform::Close(outFd) != 0) Fail("error closing standard output", errno, ExitOutputFailed);
  return ExitOk;
}

void Fail(std::string_view what, int err, int status) {
  // A redirected buffer goes out at program end, and a failed read or a
  // failed allocation ends the program: what was written before it is still
  // output. After a failed write there is nothing left to try.
  if (status != ExitOutputFailed) FlushBeforeExit();
  // Written in pieces rather than built as one text: the failure may be that
  // memory ran out. The pieces still form one line for a reader of stderr.
  WriteError(programName);
  WriteError(": ");
  WriteError(what);
  if (err != 0) {
    WriteError(": ");
    WriteError(std::strerror(err));
  }
  WriteError("\n");
  std::_Exit(status);
}

void Abandon(std::initializer_list<std::string_view> pieces) noexcept {
  for (const std::string_view piece : pieces)
    WriteError(piece);
  std::abort();
}

bool LocalTime(std::time_t calendar, std::tm& local) {
  return platform::LocalTime(calendar, local);
}

void AtThreadExit(void (*release)(void*), void* value) {
  platform::AtThreadExit(release, value);
}

}  // namespace Devedizu::console
