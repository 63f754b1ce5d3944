// Set notation read back into the number it codes: the sum of 2 to the
// power of the number of each distinct element.
//
// Input form: only the characters equal to LeftBrace and RightBrace count;
// commas, spaces and every other character are skipped, so elements may stand
// side by side and an element written twice counts once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mapping {

// The opening and the closing character of the input form, each as a
// one-character text. Empty until the program's start-up sets them to "{" and
// "}"; while empty, no character counts as a brace.
extern std::string LeftBrace;
extern std::string RightBrace;

// The parser's trace switch: when on, SetToNumber writes every character it
// reads and the stack after it. Off unless a caller turns it on.
extern bool TraceOn;

// One slot of the parser stack. `mark` is LeftBrace while the slot holds a set
// whose closing brace is still to come, "G" once it holds a finished element
// whose number is `value`, and empty in a slot not used yet.
struct item {
  std::string mark;
  std::int32_t value = 0;
};

// 1 shifted left by the low five bits of n, as a 32-bit pattern: 31 gives
// the most negative number, 32 gives 1 again. Shifted as unsigned, so that a
// shift into bit 31 is a bit pattern and not an overflow; constexpr, so that
// the tests can have the compiler check that no count reaches 32.
constexpr std::int32_t PowerOfTwo(std::int32_t n) {
  return static_cast<std::int32_t>(std::uint32_t{1} << (static_cast<std::uint32_t>(n) & 31u));
}

// The number of the set that the first opening brace of `text` opens. Gives
// 0 when that set is never closed, when the text holds no opening brace, and
// for the empty text. A closing brace with no open set left to close is
// ignored. Text after the first set is read but does not change the result.
std::int32_t SetToNumber(std::string_view text);

// Writes one trace line: the used slots stack[top - 1] down to stack[0], each
// as its value when finished and as its mark otherwise, each followed by
// " | ". Slots past the end of `stack` are not shown; top <= 0 gives an empty
// line.
void DumpStack(const std::vector<item>& stack, std::int32_t top);

// Writes the line: text, " = ", SetToNumber(text).
void ShowSet(std::string_view text);

// Turns the trace off and writes the ShowSet lines of the eight sample texts,
// the set notations of 0, 1, 2, 3, 5, 6, 7 and 166.
void ShowSamples();

}  // namespace mapping
