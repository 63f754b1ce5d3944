// Ternary stack programs on arbitrary texts and depths: a run either refuses
// or builds a set text whose braces balance, and never leaves its slots.
#include <cstring>
#include <string>
#include <string_view>

#include "ternary.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::int32_t depth;
  std::memcpy(&depth, data, 4);
  const std::string_view program(reinterpret_cast<const char*>(data) + 4, size - 4);

  const std::int32_t needed = mapping::StackDepth(program);
  for (const std::int32_t tried : {depth, needed, needed - 1, needed + 1}) {
    const std::string built = mapping::RunProgram(program, tried);
    const bool runs = needed > 0 && tried >= needed;
    if (built.empty() == runs) __builtin_trap();
    long balance = 0;
    for (const char c : built) {
      balance += c == '{' ? 1 : -1;
      if (balance < 0) __builtin_trap();
    }
    if (balance != 0) __builtin_trap();
  }
  return 0;
}
