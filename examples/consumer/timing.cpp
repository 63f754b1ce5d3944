// Times twenty steps with the library's stopwatch. The reports go to standard
// output through the library's console layer, which this program never sets
// up: every one of them must arrive, in order, through a pipe too.
#include <Devedizu/Devedizu.hpp>

#include <string>

int main() {
  Devedizu::TimingOn = true;
  for (int step = 1; step <= 20; ++step) {
    Devedizu::StopWatch("");
    Devedizu::StopWatch("step " + std::to_string(step));
  }
}
