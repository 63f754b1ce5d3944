// Ternary stack programs on arbitrary texts and depths: a run either refuses
// or builds a set text whose braces balance, and never leaves its slots. A
// text it builds holds one "{}" for each "0" and one pair of braces for each
// "2" it runs, and codes the number a machine on numbers works out.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "parser.hpp"
#include "ternary.hpp"

namespace {

// The number of the set that the run builds, worked out on numbers: a slot
// holds the bits of the elements of its list; "0" pushes the list of the
// empty set, "1" joins the two top lists, "2" makes the top list one element.
// The final "2" of every run wraps the whole list into the result, whose
// number is therefore the list's bits. All 32-bit, as the parser reads them.
std::int32_t Reference(std::string_view program) {
  std::vector<std::uint32_t> slots{0, 1};
  for (const char c : program) {
    if (c == '0') slots.push_back(1);
    if (c == '1') {
      const std::uint32_t top = slots.back();
      slots.pop_back();
      slots.back() |= top;
    }
    if (c == '2') slots.back() = std::uint32_t{1} << (slots.back() & 31u);
  }
  return static_cast<std::int32_t>(slots.back());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  mapping::LeftBrace = "{";
  mapping::RightBrace = "}";
  std::int32_t depth;
  std::memcpy(&depth, data, 4);
  const std::string_view program(reinterpret_cast<const char*>(data) + 4, size - 4);

  const std::int32_t needed = mapping::StackDepth(program);
  const bool valid = needed > 0;
  for (const std::int32_t tried : {depth, needed, needed - 1, needed + 1}) {
    const std::string built = mapping::RunProgram(program, tried);
    const bool runs = valid && tried >= needed;
    if (built.empty() == runs) __builtin_trap();
    long balance = 0;
    for (const char c : built) {
      balance += c == '{' ? 1 : -1;
      if (balance < 0) __builtin_trap();
    }
    if (balance != 0) __builtin_trap();
  }
  if (!valid) return 0;

  // With the leading "0" and the closing "2" of the run.
  const std::string built = mapping::RunProgram(program, needed);
  const auto runs = [&](char c) {
    return static_cast<std::size_t>(std::count(program.begin(), program.end(), c)) + 1;
  };
  if (built.size() != 2 * runs('0') + 2 * runs('2')) __builtin_trap();
  if (mapping::SetToNumber(built) != Reference(program)) __builtin_trap();
  return 0;
}
