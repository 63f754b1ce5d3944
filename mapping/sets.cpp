// Numbers written out as hereditarily finite sets, and the lines that show
// them.
#include "sets.hpp"

#include "console.hpp"

namespace mapping {
namespace {

// Whether the element list of the level being built already holds an
// element. One flag serves every level of the recursion: each level clears
// it on entry and sets it after each element it closes, so whatever a nested
// call leaves behind is overwritten before the level looks at it again.
bool NeedComma = false;

// Bit 31 is the sign and never an element.
constexpr int HighestElement = 30;

}  // namespace

std::string SetElements(std::int32_t n) {
  std::string elements;
  if (n == 0) return elements;
  NeedComma = false;
  // Unsigned, so that shifting a negative number is the plain bit pattern.
  const auto bits = static_cast<std::uint32_t>(n);
  for (int i = 0; i <= HighestElement; ++i) {
    if (((bits >> i) & 1u) == 0) continue;
    if (NeedComma) elements += ',';
    elements += '{';
    // Shallow: an element is at most 30, and the elements of 30 are at most 4.
    elements += SetElements(i);
    elements += '}';
    NeedComma = true;
  }
  return elements;
}

std::string NumberToSet(std::int32_t n) {
  std::string set = "{";
  set += SetElements(n);
  set += '}';
  return set;
}

void ShowNumber(std::int32_t n) {
  const std::string set = NumberToSet(n);
  Devedizu::console::WriteLine(n, " = ", set);
}

void ShowRange(std::int32_t n) {
  // Counted in a wider type, so that n = INT32_MAX ends instead of wrapping.
  for (std::int64_t i = 0; i <= n; ++i)
    ShowNumber(static_cast<std::int32_t>(i));
}

}  // namespace mapping
