// What a failed requirement does, and whether this build checks them.
#include "core/require.hpp"

#include <cstdio>
#include <cstdlib>

namespace Devedizu::require {

// Standard error is written by the C library's stream, which holds nothing back, rather than
// through the console layer, whose buffer holds the program's output: the report goes out at
// once and apart from it, and the program ends without writing what the buffer held.
void Broken(const char* condition, const char* file, int line) noexcept {
  std::fprintf(stderr, "Devedizu: requirement failed: %s (%s:%d)\n", condition, file, line);
  std::abort();
}

bool Checked() {
#if defined(DEVEDIZU_CHECKS)
  return true;
#else
  return false;
#endif
}

}  // namespace Devedizu::require
