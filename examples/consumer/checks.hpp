// The checks of the consumer's test programs: a failed one is printed with
// what it checks, and the program ends with "ok" or "not ok" and the status
// to match.
#pragma once

#include <iostream>

namespace checks {

inline int failures = 0;

inline void Expect(bool holds, const char* what) {
  if (holds) return;
  std::cout << "failed: " << what << '\n';
  ++failures;
}

// Prints the verdict and gives the program's exit status.
inline int Verdict() {
  std::cout << (failures == 0 ? "ok" : "not ok") << '\n';
  return failures == 0 ? 0 : 1;
}

}  // namespace checks
