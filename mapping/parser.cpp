// Set notation read back into its number, the trace of its stack, and the
// lines that show sample sets.
#include "parser.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "console.hpp"

namespace mapping {

std::string LeftBrace;
std::string RightBrace;
bool TraceOn = false;

namespace {

// The mark of a slot that holds a finished element.
const std::string Finished = "G";

// Closes the innermost open set below `top`: its slot becomes a finished
// element whose value is the OR of the bits of the finished elements above
// it, and it becomes the top slot again. The slots above keep their old
// contents; later opening braces overwrite them.
//
// Well-formed text always has an open set to find. When none is left, the
// brace closes nothing and is ignored, so that the search never runs below
// the bottom slot and the sets already read keep their numbers.
void CloseInnermost(std::vector<item>& stack, std::size_t& top) {
  std::size_t open = top;
  while (open > 0 && stack[open - 1].mark != LeftBrace)
    --open;
  if (open == 0) return;
  --open;
  std::int32_t elements = 0;
  for (std::size_t k = open + 1; k < top; ++k)
    if (stack[k].mark == Finished) elements |= PowerOfTwo(stack[k].value);
  stack[open].value = elements;
  stack[open].mark = Finished;
  top = open + 1;
}

}  // namespace

std::int32_t SetToNumber(std::string_view text) {
  // Only an opening brace takes a slot, and each is a character of the text:
  // while the k-th character is read, at most k - 1 slots are in use, so one
  // slot per character always leaves room for the next opening brace.
  std::vector<item> stack(text.size());
  std::size_t top = 0;
  for (const char& c : text) {
    const std::string_view character(&c, 1);
    if (TraceOn) Devedizu::console::WriteLine(c);
    if (c == ',') continue;
    if (character == LeftBrace) {
      stack[top].mark = LeftBrace;
      ++top;
    }
    if (character == RightBrace) CloseInnermost(stack, top);
    if (TraceOn) {
      DumpStack(stack, static_cast<std::int32_t>(
                           std::min<std::size_t>(top, std::numeric_limits<std::int32_t>::max())));
    }
  }
  // The empty text has no slot 0; it codes no set and gives 0, like a text
  // without braces.
  return stack.empty() ? 0 : stack[0].value;
}

void DumpStack(const std::vector<item>& stack, std::int32_t top) {
  const std::size_t used = top <= 0 ? 0 : std::min(static_cast<std::size_t>(top), stack.size());
  for (std::size_t k = used; k-- > 0;) {
    if (stack[k].mark == Finished)
      Devedizu::console::Put(stack[k].value);
    else
      Devedizu::console::Put(stack[k].mark);
    Devedizu::console::Put(" | ");
  }
  Devedizu::console::WriteLine();
}

void ShowSet(std::string_view text) {
  const std::int32_t number = SetToNumber(text);
  Devedizu::console::WriteLine(text, " = ", number);
}

void ShowSamples() {
  static constexpr std::array<std::string_view, 8> Samples = {
      "{}",
      "{{}}",
      "{{{}}}",
      "{{},{{}}}",
      "{{},{{{}}}}",
      "{{{}},{{{}}}}",
      "{{},{{}},{{{}}}}",
      "{{{}},{{{}}},{{},{{{}}}},{{},{{}},{{{}}}}}",
  };
  TraceOn = false;
  for (const std::string_view sample : Samples)
    ShowSet(sample);
}

}  // namespace mapping
