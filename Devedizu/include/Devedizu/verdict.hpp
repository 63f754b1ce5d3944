// What a checked parse finds wrong with a text: the flaw, and where.
#pragma once

#include <cstddef>

namespace Devedizu {

// What ParseDecimalBits found wrong with a text (Devedizu/convert.hpp; and
// ParseHexBits and ParseBinaryBits, Devedizu/hex_binary_text.hpp, each in its
// own base).
enum class flaw {
  none,      // the text is a number
  empty,     // the text has no characters
  nondigit,  // a character that is not a digit of the base: "0" to "9" for decimal
};

// What a parse found: the flaw, and the position where the digits end, which
// is the index of the first character that is not a digit of the base, or
// the length of the text when there is none (0 for the empty text).
struct verdict {
  flaw problem;
  std::size_t position;
};

}  // namespace Devedizu
