// A program of its own that uses the stopwatch and nothing else: it never
// starts or finishes the console, and it ends by returning from main.
//
//   stopwatch_host reports N       N reports, "[ passI : 0 ms ]" for I = 0..N-1
//   stopwatch_host stepwise N      the same, waiting for a byte of input
//                                  after each report
//   stopwatch_host threads T M     T threads at once, each M reports
//                                  "[ threadI : 7 ms ]" for its I
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

#include "Devedizu/bits.hpp"

namespace {

void Reports(int count, bool stepwise) {
  for (int i = 0; i < count; ++i) {
    Devedizu::StopWatch("");
    Devedizu::StopWatch("pass" + std::to_string(i));
    char key;
    if (stepwise && ::read(0, &key, 1) != 1) return;
  }
}

void Threads(int threads, int each) {
  std::vector<std::thread> running;
  for (int t = 0; t < threads; ++t)
    running.emplace_back([t, each] {
      const std::string label = "thread" + std::to_string(t);
      for (int i = 0; i < each; ++i)
        Devedizu::StopWatch(label);
    });
  for (auto& thread : running)
    thread.join();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  Devedizu::TimingOn = true;
  Devedizu::ReadClock = [] { return std::int32_t{7}; };
  Devedizu::TimingStart = 0;
  const std::string_view mode = argv[1];
  const int n = std::atoi(argv[2]);
  if (mode == "reports" || mode == "stepwise") {
    Reports(n, mode == "stepwise");
  } else if (mode == "threads" && argc > 3) {
    Threads(n, std::atoi(argv[3]));
  } else {
    return 2;
  }
  return 0;
}
