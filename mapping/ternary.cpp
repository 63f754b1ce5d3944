// Ternary stack programs: their depth, their run, and the lines that show them.
#include "ternary.hpp"

#include <limits>
#include <vector>

#include "console.hpp"
#include "parser.hpp"
#include "sets.hpp"

namespace mapping {
namespace {

// Indexed by the remainder of a division by 3.
constexpr std::string_view Digits3 = "012";

// The state of one run: the text slots and the index of the top one. Slot 0
// is never written: the leading "0" of every run puts the first text in
// slot 1.
struct machine {
  std::vector<std::string> slots;
  std::size_t top = 0;
};

void PushEmpty(machine& run) {
  ++run.top;
  run.slots[run.top] = "{}";
}

void JoinTop(machine& run) {
  --run.top;
  run.slots[run.top] += run.slots[run.top + 1];
}

void WrapTop(machine& run) {
  std::string& text = run.slots[run.top];
  text.insert(text.begin(), '{');
  text += '}';
}

}  // namespace

std::string ToTernary(std::int32_t n) {
  if (n == 0) return "0";
  std::string digits;
  for (; n > 0; n /= 3)
    digits += Digits3[static_cast<std::size_t>(n % 3)];
  return digits;
}

std::int32_t StackDepth(std::string_view program) {
  // The level of a program of any length fits; the depth may not.
  std::int64_t level = 0;
  std::int64_t deepest = 0;
  bool neverNegative = true;
  for (const char c : program) {
    if (c == '2') continue;
    if (c == '1') --level;
    if (c == '0') ++level;
    if (level > deepest) deepest = level;
    if (level < 0) neverNegative = false;
  }
  if (!neverNegative || level != 0) return 0;
  if (deepest >= std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(deepest + 1);
}

std::string RunProgram(std::string_view program, std::int32_t depth) {
  // The machine's top index is 1 + the level that StackDepth counts, so a
  // program it accepts keeps the top between 1 and its depth, and ends at 1.
  // Any other program or depth would move the top off the slots; it is
  // refused instead of run.
  const std::int32_t needed = StackDepth(program);
  if (needed == 0 || depth < needed) return {};
  // Slots past the needed depth would never be reached, so a larger depth
  // does not make them.
  machine run;
  run.slots.resize(static_cast<std::size_t>(needed) + 1);
  std::string text = "0";
  text += program;
  text += '2';
  for (const char c : text) {
    if (c == '0') PushEmpty(run);
    if (c == '1') JoinTop(run);
    if (c == '2') WrapTop(run);
  }
  return run.slots[run.top];
}

void ShowProgram(std::string_view program) {
  const std::int32_t depth = StackDepth(program);
  if (depth == 0) return;
  const std::string built = RunProgram(program, depth);
  ShowSet(built);
  ShowNumber(SetToNumber(built));
}

void ShowValidPrograms() {
  Devedizu::console::WriteLine(Devedizu::console::Field{"valid", 7}, " stack");
  for (std::int32_t n = 0; n <= 100; ++n) {
    const std::string digits = ToTernary(n);
    const std::int32_t depth = StackDepth(digits);
    if (depth == 0) continue;
    std::string listed = "0";
    listed += digits;
    listed += '2';
    Devedizu::console::WriteLine(Devedizu::console::Field{listed, 7}, " : ", depth);
  }
}

void ShowAllPrograms() {
  for (std::int32_t n = 0; n <= 100; ++n)
    ShowProgram(ToTernary(n));
}

}  // namespace mapping
