// Runs a program of this project as a child process, the way a shell would
// start it: standard input and output redirected, piped or on a terminal
// (which is not made its controlling terminal; see process.cpp).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testprocess {

// How long the tests wait on a program, in milliseconds, from the shortest to
// the longest. Each is far above what a case that is right takes in a
// sanitized build on a busy machine, under an emulator too; a program that
// waits where it should not never ends by itself, and its case fails here.
//
// Output that stops for this long, with the program in a read of its
// standard input where the system shows it, is waiting for input.
inline constexpr int QuietMs = 1500;
// A line that should come at once, such as a pass on a terminal or a report
// that is not held in a buffer; one that has not come by then is not coming
// by itself.
inline constexpr int SoonMs = 10000;
// A case that ends at its first write or within a few passes, or at its first
// unexpected byte when it is wrong.
inline constexpr int BoundMs = 30000;
// A run of many passes, or of a gigabyte through a pipe.
inline constexpr int PatienceMs = 240000;
// Thousands of passes, for the memory that a long run holds.
inline constexpr int LongRunMs = 800000;

enum class Input {
  Null,    // /dev/null
  Closed,  // no descriptor 0 at all
  Path,    // a file or directory opened for reading
  Data,    // a pipe that gets `inputData`, then `inputStream`, and is then closed
  // A pseudo-terminal at which nobody types: the output's own one when that
  // is a terminal too, otherwise one of its own.
  Terminal,
};

enum class Output {
  Pipe,      // a pipe that the test reads
  NoReader,  // a pipe whose reading end is closed before the program starts
  // A file opened for writing, such as /dev/full. When it is a regular file
  // it is read as it grows, like a pipe, and a stop kills the child.
  Path,
  Closed,    // no descriptor 1 at all
  Terminal,  // a pseudo-terminal that also serves as standard input
};

struct Launch {
  std::string program;
  std::vector<std::string> arguments;  // after the program's own name
  Input input = Input::Null;
  std::string inputPath;
  std::string inputData;
  // With Input::Data: after inputData, asked for the next piece whenever the
  // pipe can take more, until it gives an empty one. Input far larger than the
  // test could hold goes this way, written while the output is being read.
  std::function<std::string()> inputStream;
  // With Input::Data: the pipe stays open once all is written, so the program
  // waits for more rather than meeting the end of its input.
  bool holdInputOpen = false;
  Output output = Output::Pipe;
  std::string outputPath;
  // With a pipe: once this many line feeds are read, the test closes its end
  // of the pipe (the reader goes away) and waits for the child. 0 reads to
  // the end of the output.
  std::size_t stopAfterLines = 0;
  // Once output has come and then nothing more for this long, the program is
  // taken to wait (for input), and the test kills it. 0 never does.
  int quietMs = 0;
  // With a pipe: the child's resident memory is taken from /proc as soon as
  // this many line feeds have been read, for each count given.
  std::vector<std::size_t> rssAtLines;
  // The child is killed when it has not ended by then.
  int timeoutMs = BoundMs;
};

struct Outcome {
  std::string out;  // what came through the pipe or terminal
  std::string err;  // standard error
  bool exited = false;
  int status = -1;  // exit status when exited
  int signal = 0;   // the signal that ended it otherwise
  bool timedOut = false;
  bool wentQuiet = false;  // stopped after quietMs without output, in a read of its input
  // The child's peak resident memory, or -1 where the system gave no figure
  // for it (wine gives one only while the child runs).
  long peakRssKb = -1;
  std::vector<long> rssKbAtLines;  // VmRSS at each count of rssAtLines reached
};

// An input stream of `piece` given `times` times over.
inline std::function<std::string()> Repeated(std::string piece, std::size_t times) {
  return [piece = std::move(piece), times]() mutable {
    if (times == 0) return std::string();
    --times;
    return piece;
  };
}

// Starts the program, feeds and reads it as `launch` says and waits for it.
Outcome Run(const Launch& launch);

// A program running on a pseudo-terminal (standard input and output), for
// tests that type at it as a person would. The terminal does not echo and
// does not turn "\n" into "\r\n", so the bytes read are the program's own.
struct Session {
  int master = -1;
  int pid = -1;
  std::string out;  // everything read so far
};

Session StartOnTerminal(const std::string& program, const std::vector<std::string>& arguments = {});

// Reads until `out` holds at least `lines` line feeds or the time runs out;
// returns whether the count was reached.
bool ReadLines(Session& session, std::size_t lines, int timeoutMs);

// Reads whatever arrives within `timeoutMs`.
void ReadFor(Session& session, int timeoutMs);

// Types `keys` at the terminal; "\r" is the Enter key.
void Type(Session& session, const std::string& keys);

// What became of the program, for a failure's message: how it ended, or the
// state and the wait the system shows it in while it runs.
std::string State(Session& session);

// Kills the program and waits for it.
void Stop(Session& session);

}  // namespace testprocess
