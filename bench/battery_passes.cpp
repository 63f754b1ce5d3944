// A fixed number of the battery's passes, the same calls as Doderavu makes,
// for profilers: callgrind's instruction counts and perf's samples then
// belong to a known amount of work.
//
//   battery_passes [count]      (default 20; output goes to standard output)
#include <cstdlib>
#include <string>

#include "Devedizu/Devedizu.hpp"
#include "battery.hpp"
#include "console.hpp"

int main(int argc, char** argv) {
  Devedizu::console::Start("battery_passes");
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20;
  for (long pass = 0; pass < count; ++pass) {
    const std::string dividend = Devedizu::RandomDecimal(1000);
    const std::string divisor = Devedizu::RandomDecimal(100);
    Doderavu::TestDivision(dividend, divisor);
  }
  return Devedizu::console::Finish();
}
