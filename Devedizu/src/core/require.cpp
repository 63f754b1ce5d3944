// What a failed requirement does, and whether this build checks them.
#include "core/require.hpp"

#include <charconv>

#include "console.hpp"

namespace Devedizu::require {

// Written on standard error at once and apart from the console's buffer,
// which holds the program's output: the report goes out by itself, and the
// program ends without writing what the buffer held.
void Broken(const char* condition, const char* file, int line) noexcept {
  char number[12];
  const std::to_chars_result written = std::to_chars(number, number + sizeof number, line);
  console::Abandon({"Devedizu: requirement failed: ", condition, " (", file, ":",
                    std::string_view(number, static_cast<std::size_t>(written.ptr - number)),
                    ")\n"});
}

bool Checked() {
#if defined(DEVEDIZU_CHECKS)
  return true;
#else
  return false;
#endif
}

}  // namespace Devedizu::require
