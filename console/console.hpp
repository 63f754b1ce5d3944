// Console text output and input: what both programs and the library write
// and read through.
//
// It lives in the package's namespace, Devedizu::console, as the library
// does, so that a host program with a console layer of its own under a name
// such as console::Put links beside it and keeps its writes apart.
//
// Output goes through one 128-byte buffer. A write statement is one call of
// Write or WriteLine with any number of items; at its end the buffer goes out
// when standard output is a character device (a terminal), so a person sees
// each statement as it is made. Redirected output goes out only when the
// buffer is full, on Flush, and at Finish. The bytes are the same either way.
//
// Every failure of the console ends the program: one line on standard error
// naming the program and the failure, then the exit status below. No caller
// ever sees a failed write or read.
//
// A program that never calls Start still gets all of its output: the first
// item written decides between terminal and redirect by standard output's
// descriptor, and what the buffer holds goes out at normal exit (a return
// from main or exit). An ending by std::_Exit, a signal or Fail writes
// nothing more than Fail says.
//
// Write, WriteLine, Flush and Finish may be called from several threads at
// once: one lock keeps each write statement whole and in one piece of the
// output. The single items (Put, PutLineEnd, EndStatement) and ReadLine take
// no lock; a program that calls them directly calls them from one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <mutex>
#include <string_view>

namespace Devedizu::console {

// Exit statuses of both programs.
inline constexpr int ExitOk = 0;
inline constexpr int ExitOutputFailed = 1;  // a write, flush or close of standard output failed
inline constexpr int ExitInputFailed = 2;   // a read of standard input failed (not its end)
inline constexpr int ExitOutOfMemory = 3;   // an allocation failed

inline constexpr int BufferSize = 128;

// A text right-aligned in a field of width: preceded by width minus its
// length spaces when that is positive, never cut.
struct Field {
  std::string_view text;
  int width;
};

// Prepares the console for the program `name` (used in error reports):
// standard output on fd 1, standard input on fd 0, a closed pipe reported as
// a write error instead of a silent death by SIGPIPE, and an allocation
// failure reported as ExitOutOfMemory. Call once, first thing in main.
void Start(std::string_view name);

// Points the console at other descriptors; `isTerminal` decides the flush
// rule. Pending output is dropped and end of input is cleared. Tests use it to
// watch what the buffer writes and when. Neither Start nor Attach is needed
// before the first write: without them the console starts on descriptors 1
// and 0.
void Attach(int outFd, int inFd, bool isTerminal);

// The write that the buffer goes out through, given the descriptor, the
// bytes and their number; it returns what write(2) returns. Tests replace it
// to make a write take part of what it is given, or nothing at all.
using OutputWriter = long (*)(int fd, const char* data, std::size_t size);
extern OutputWriter WriteOutput;

// The items of one write statement. Writing them does not end the statement.
void Put(std::string_view text);
void Put(const char* text);
void Put(Field field);
void Put(std::int32_t number);
void Put(char character);
void PutLineEnd();  // carriage return and line feed

// Ends a write statement: the buffer goes out when the output is a terminal.
void EndStatement();

// The lock that a write statement holds from its first item to its end.
std::mutex& StatementLock();

// One write statement of all its items.
template <typename... Items>
void Write(const Items&... items) {
  const std::lock_guard statement(StatementLock());
  (Put(items), ...);
  EndStatement();
}

// One write statement of all its items followed by an end of line.
template <typename... Items>
void WriteLine(const Items&... items) {
  const std::lock_guard statement(StatementLock());
  (Put(items), ...);
  PutLineEnd();
  EndStatement();
}

// Writes out whatever the buffer holds, terminal or not.
void Flush();

// Reads up to and including the next line feed and throws it away, in bounded
// memory whatever the line's length. Returns false at end of input: a read of
// zero bytes, a closed pipe, a closed standard input, or the character 26. The end is sticky: from
// then on every call returns false at once without reading.
bool ReadLine();

// Flushes and closes standard output and returns ExitOk; a failure there ends
// the program like any other failed write. main returns what this returns.
int Finish();

// Reports a failure of the console on standard error and ends the program
// with `status`. `err` is an errno value, or 0 when there is none. Unless
// the failure is one of standard output, what the buffer holds is written out
// first, as at any program end.
[[noreturn]] void Fail(std::string_view what, int err, int status);

// Writes `pieces` on standard error at once, apart from the buffer, and ends
// the program abnormally, as std::abort does, without writing out what the
// buffer holds: for a broken requirement of the library's inner routines,
// after which nothing the program holds can be trusted.
[[noreturn]] void Abandon(std::initializer_list<std::string_view> pieces) noexcept;

// The local time of `calendar` as the system keeps it, for the library's
// time of day; false when the system cannot give one.
bool LocalTime(std::time_t calendar, std::tm& local);

// Calls release(value) when the calling thread ends, with the last value
// that the thread gave here (a null one calls nothing), for what a thread
// keeps until it ends: the library's working storage. The same release is
// given on every call. A thread_local object's destructor cannot do it on
// every system: under MinGW those destructors run after the thread's
// thread_local storage has been given back, so that one would read freed
// memory.
void AtThreadExit(void (*release)(void*), void* value);

}  // namespace Devedizu::console
