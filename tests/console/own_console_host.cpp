// A host program with a console layer of its own, in a namespace named
// `console` as a host's may well be, and with the same routines as the
// library's: both link into one program, and each write goes to the console
// it names. The host's console keeps its text and writes it to standard
// error at the end; the library's stopwatch writes its report to standard
// output through the library's console.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "Devedizu/stopwatch.hpp"

namespace console {

std::string held;

void Start(std::string_view name) {
  held.append(name).append(": ");
}

void Put(std::string_view text) {
  held.append(text);
}

void Put(const char* text) {
  Put(std::string_view(text));
}

void Flush() {
  std::fputs(held.c_str(), stderr);
  held.clear();
}

int Finish() {
  Flush();
  return 0;
}

}  // namespace console

int main() {
  console::Start("host");
  console::Put("the host's own console");
  Devedizu::TimingOn = true;
  Devedizu::ReadClock = [] { return std::int32_t{1000}; };
  Devedizu::StopWatch("");
  Devedizu::StopWatch("library");
  return console::Finish();
}
