// The set-notation parser on arbitrary bytes: it must stay inside its stack,
// characters other than the two braces must not change the number, and the
// number must be the one a plain recursive reading of the braces gives.
#include <cstdint>
#include <string>
#include <string_view>

#include "parser.hpp"

namespace {

// The number of the set whose "{" is at braces[at], read by recursion; `at`
// ends past its "}". The set must be closed.
std::uint32_t ReadSet(std::string_view braces, std::size_t& at) {
  ++at;
  std::uint32_t elements = 0;
  while (braces[at] == '{')
    elements |= std::uint32_t{1} << (ReadSet(braces, at) & 31u);
  ++at;
  return elements;
}

// What the parser must give: closing braces before the first opening one
// close nothing; the set that the first one opens counts, and nothing after
// it; a set never closed counts as 0.
std::int32_t Reference(std::string_view braces) {
  const std::size_t first = braces.find('{');
  if (first == std::string_view::npos) return 0;
  int depth = 0;
  for (std::size_t at = first; at < braces.size(); ++at) {
    depth += braces[at] == '{' ? 1 : -1;
    if (depth == 0) {
      std::size_t from = first;
      return static_cast<std::int32_t>(ReadSet(braces.substr(0, at + 1), from));
    }
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mapping::LeftBrace = "{";
  mapping::RightBrace = "}";
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::int32_t number = mapping::SetToNumber(text);

  std::string bracesOnly;
  for (const char c : text)
    if (c == '{' || c == '}') bracesOnly += c;
  if (mapping::SetToNumber(bracesOnly) != number) __builtin_trap();
  if (Reference(bracesOnly) != number) __builtin_trap();
  return 0;
}
