// The text routines the value type natural rests on: the checked parse that
// throws, the literal, the text in a base, and the streams' formatted output
// and input.
//
// Everything else of natural is inline in its header, one routine call an
// operator; these are out of line because they build messages and walk a
// stream, and a program holds one copy of them.

#include "Devedizu/natural.hpp"

#include <cstddef>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>

#include "Devedizu/convert.hpp"
#include "Devedizu/decimal.hpp"
#include "Devedizu/hex_binary_text.hpp"

namespace Devedizu {

namespace {

const char* BaseName(int base) {
  return base == 16 ? "hex" : base == 2 ? "binary" : "decimal";
}

// The character as a message shows it: itself when printable, else its code.
std::string Shown(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code >= 0x20 && code < 0x7f) return std::string("'") + c + "'";
  const char* const hex = "0123456789abcdef";
  return std::string("byte 0x") + hex[code >> 4] + hex[code & 15];
}

// Parses `text` in `base` (2, 10 or 16) into `number`, or says what is wrong.
verdict ParseIn(std::string_view text, int base, integers& number) {
  switch (base) {
    case 10:
      return ParseDecimalBits(text, number);
    case 16:
      return ParseHexBits(text, number);
    case 2:
      return ParseBinaryBits(text, number);
    default:
      throw std::invalid_argument("Devedizu: the base " + std::to_string(base) +
                                  " is not 2, 10 or 16");
  }
}

bool IsDigit(int c, bool hex) {
  if (c >= '0' && c <= '9') return true;
  return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

}  // namespace

integers TextToBits(std::string_view text, int base) {
  integers number;
  const verdict found = ParseIn(text, base, number);
  if (found.problem == flaw::empty)
    throw std::invalid_argument("TextToBits: the empty text is not a number");
  if (found.problem == flaw::nondigit)
    throw std::invalid_argument(
        std::string("TextToBits: not a ") + BaseName(base) + " number: the character at position " +
        std::to_string(found.position) + " (" + Shown(text[found.position]) + ") is not a " +
        BaseName(base) + " digit");
  return number;
}

integers LiteralToBits(std::string_view literal) {
  int base = 10;
  std::size_t start = 0;
  if (literal.size() >= 2 && literal[0] == '0') {
    const char mark = literal[1];
    if (mark == 'x' || mark == 'X') base = 16, start = 2;
    if (mark == 'b' || mark == 'B') base = 2, start = 2;
  }
  std::string digits;
  digits.reserve(literal.size() - start);
  for (std::size_t i = start; i < literal.size(); ++i)
    if (literal[i] != '\'') digits.push_back(literal[i]);
  // A position in `digits` as a position in the literal, separators counted.
  const auto inLiteral = [&](std::size_t position) {
    std::size_t i = start;
    for (std::size_t seen = 0; i < literal.size(); ++i) {
      if (literal[i] == '\'') continue;
      if (seen++ == position) break;
    }
    return i;
  };
  const std::string quoted = "LiteralToBits: \"" + std::string(literal) + "\"";
  integers number;
  const verdict found = ParseIn(digits, base, number);
  if (found.problem == flaw::empty)
    throw std::invalid_argument(quoted + " has no digits from position " + std::to_string(start));
  if (found.problem == flaw::nondigit) {
    const std::size_t at = inLiteral(found.position);
    throw std::invalid_argument(quoted + " is not a " + BaseName(base) +
                                " integer: the character at position " + std::to_string(at) + " (" +
                                Shown(literal[at]) + ") is not a " + BaseName(base) + " digit");
  }
  // C++ reads 017 as octal, fifteen; taking it as seventeen would give the
  // same characters another value, and octal is no base of the library's.
  if (base == 10 && digits.size() > 1 && digits[0] == '0')
    throw std::invalid_argument(quoted +
                                " starts with 0, which makes an octal literal in C++; "
                                "write it without the 0, or with 0x or 0b");
  return number;
}

std::string BitsToText(const integers& a, int base) {
  switch (base) {
    case 10:
      return BitsToDecimal(a);
    case 16:
      return BitsToHex(a);
    case 2:
      return BitsToBinary(a);
    default:
      throw std::invalid_argument("BitsToText: the base " + std::to_string(base) +
                                  " is not 2, 10 or 16");
  }
}

void WriteBitsText(std::ostream& out, const integers& a) {
  if (!out.good()) return;
  const std::ios_base::fmtflags flags = out.flags();
  const std::ios_base::fmtflags base = flags & std::ios_base::basefield;
  if (base == std::ios_base::oct) {
    out.width(0);
    out.setstate(std::ios_base::failbit);
    return;
  }
  const bool hex = base == std::ios_base::hex;
  const bool upper = (flags & std::ios_base::uppercase) != 0;
  std::string text = hex ? BitsToHex(a) : BitsToDecimal(a);
  if (hex && upper)
    for (char& c : text)
      if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  // As for an unsigned integer: a zero gets no prefix.
  std::size_t prefix = 0;
  if (hex && (flags & std::ios_base::showbase) != 0 && text != "0") {
    text.insert(0, upper ? "0X" : "0x");
    prefix = 2;
  }
  const std::streamsize width = out.width();
  if (width > 0 && static_cast<std::size_t>(width) > text.size()) {
    const std::size_t pad = static_cast<std::size_t>(width) - text.size();
    const std::ios_base::fmtflags adjust = flags & std::ios_base::adjustfield;
    const std::size_t at = adjust == std::ios_base::left       ? text.size()
                           : adjust == std::ios_base::internal ? prefix
                                                               : 0;
    text.insert(at, pad, out.fill());
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.width(0);
}

void ReadBitsText(std::istream& in, integers& number) {
  const std::istream::sentry ready(in);
  if (!ready) return;
  const std::ios_base::fmtflags base = in.flags() & std::ios_base::basefield;
  if (base == std::ios_base::oct) {
    in.setstate(std::ios_base::failbit);
    return;
  }
  const bool hex = base == std::ios_base::hex;
  using traits = std::istream::traits_type;
  std::ios_base::iostate state = std::ios_base::goodbit;
  std::string digits;
  try {
    std::streambuf& source = *in.rdbuf();
    int c = source.sgetc();
    if (hex && c == '0') {
      c = source.snextc();
      if (c == 'x' || c == 'X')
        c = source.snextc();
      else
        digits.push_back('0');
    }
    while (IsDigit(c, hex)) {
      digits.push_back(static_cast<char>(c));
      c = source.snextc();
    }
    if (traits::eq_int_type(c, traits::eof())) state |= std::ios_base::eofbit;
  } catch (...) {
    in.setstate(std::ios_base::badbit);
    return;
  }
  if (digits.empty()) {
    state |= std::ios_base::failbit;
  } else {
    try {
      if (hex)
        ParseHexBits(digits, number);
      else
        ParseDecimalBits(digits, number);
    } catch (const std::overflow_error&) {
      state |= std::ios_base::failbit;
    }
  }
  in.setstate(state);
}

}  // namespace Devedizu
