// The consumer's shared library: its texts read with the checked parse.
#include "division_library.hpp"

#include <Devedizu/Devedizu.hpp>

#include <stdexcept>
#include <string_view>

namespace {

// The number the argument called `name` writes, or std::invalid_argument.
Devedizu::integers Number(const char* name, std::string_view text) {
  Devedizu::integers number;
  const Devedizu::verdict v = Devedizu::ParseDecimalBits(text, number);
  if (v.problem == Devedizu::flaw::none) return number;
  std::string why = "the " + std::string(name) + " \"" + std::string(text) + "\" is not a number: ";
  // The empty case is told apart first because an empty text has no character at v.position to
  // quote. For "12a4" the message ends "'a' at position 2 is not a digit", counted from 0.
  why += v.problem == Devedizu::flaw::empty
             ? "it is empty"
             : "'" + std::string(1, text[v.position]) + "' at position " +
                   std::to_string(v.position) + " is not a digit";
  throw std::invalid_argument(why);
}

}  // namespace

// Both pointers must be non-null, zero-terminated texts. Nothing is caught here, so exceptions
// reach the caller. 17 and 5 give "3 rest 2".
std::string DivideDecimal(const char* dividend, const char* divisor) {
  // Read first, so when both texts are wrong the message names the dividend.
  const Devedizu::integers a = Number("dividend", dividend);
  const Devedizu::integers b = Number("divisor", divisor);
  Devedizu::integers quotient, remainder;
  Devedizu::DivideBits(a, b, quotient, remainder);
  return Devedizu::BitsToDecimal(quotient) + " rest " + Devedizu::BitsToDecimal(remainder);
}
