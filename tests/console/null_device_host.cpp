// A program for the test of standard output on the null device, a character
// device that is no terminal: it counts through the writer seam how often
// the console's buffer goes out, and ends with 0 when that was once at the
// end of each of its two statements.
//   null_device_host start   Start chooses the flush rule
//   null_device_host first   the first item written chooses it
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "console.hpp"

namespace {

int writes = 0;
Devedizu::console::OutputWriter systemWriter = nullptr;

long CountsWrites(int fd, const char* data, std::size_t size) {
  ++writes;
  return systemWriter(fd, data, size);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string_view mode = argv[1];
  systemWriter = Devedizu::console::WriteOutput;
  Devedizu::console::WriteOutput = CountsWrites;
  if (mode == "start") Devedizu::console::Start("null_device_host");
  Devedizu::console::Write("a statement");
  const int afterFirst = writes;
  Devedizu::console::WriteLine("another", 2);
  const int afterSecond = writes;
  if (afterFirst == 1 && afterSecond == 2) return 0;
  std::fprintf(
      stderr, "the buffer had gone out %d time(s) after the first statement, %d after the second\n",
      afterFirst, afterSecond);
  return 1;
}
