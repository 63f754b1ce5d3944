// Makes the one fault named by its argument, then says that it went on.
// Built only with the sanitizers, whose build must end it at the first
// report: a build that only warns would let CI pass over real findings.
#include <climits>
#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
  const std::string_view fault = argc > 1 ? argv[1] : "";
  // Not known when compiling, so that the compiler neither warns nor folds
  // the fault away.
  volatile int beyond = argc + 7;
  if (fault == "heap-overflow") {
    std::vector<int> four(4);
    four.data()[beyond] = 1;
  }
  if (fault == "signed-overflow") {
    volatile int most = INT_MAX;
    std::printf("%d\n", most + argc);
  }
  if (fault == "leak") {
    int* volatile lost = new int[100];
    lost[0] = 1;
    lost = nullptr;
  }
  std::puts("went on");
  return 0;
}
