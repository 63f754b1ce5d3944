// The division battery's lines worked out with GMP: the same generator, the
// same line format with CR LF, so that its output can be compared byte for
// byte with Doderavu's and its time per pass set beside Doderavu's.
//
//   gmp_battery_peer [count]
//
// With a count it prints that many lines and exits with status 0; without
// one it runs on, like Doderavu with its input at an end, until the reader
// goes away. A failed write ends it with status 1, as it ends Doderavu.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gmp_battery.hpp"

namespace {

[[noreturn]] void WriteFailed() {
  std::fputs("gmp_battery_peer: write error on standard output\n", stderr);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  long long count = -1;
  if (argc > 1) {
    char* end = nullptr;
    count = std::strtoll(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || count < 0) {
      std::fputs("usage: gmp_battery_peer [count]\n", stderr);
      return 2;
    }
  }
  // A reader that goes away shows as a failed write, not as a silent death.
  std::signal(SIGPIPE, SIG_IGN);

  std::uint32_t state = gmpbattery::FirstState;
  for (long long pass = 0; count < 0 || pass < count; ++pass) {
    const std::string line = gmpbattery::NextLine(state);
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) WriteFailed();
  }
  if (std::fflush(stdout) != 0) WriteFailed();
  return 0;
}
