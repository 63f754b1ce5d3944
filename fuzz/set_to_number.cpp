// The set-notation parser on arbitrary bytes: it must stay inside its stack,
// and characters other than the two braces must not change the number.
#include <string>
#include <string_view>

#include "parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mapping::LeftBrace = "{";
  mapping::RightBrace = "}";
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::int32_t number = mapping::SetToNumber(text);

  std::string bracesOnly;
  for (const char c : text)
    if (c == '{' || c == '}') bracesOnly += c;
  if (mapping::SetToNumber(bracesOnly) != number) __builtin_trap();
  return 0;
}
