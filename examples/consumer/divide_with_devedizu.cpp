// A command on the library itself: divides two decimal numbers given on the
// command line through the bit-position representation and prints quotient
// and remainder. An argument that is not a number is refused, with what is
// wrong with it and where, and the exit status 2.
#include <Devedizu/Devedizu.hpp>

#include <iostream>
#include <stdexcept>
#include <string_view>

namespace {

// Reads the argument called `name` into `number`, checked: false, with the
// reason on standard error, when it is not a decimal number.
bool Read(const char* name, std::string_view text, Devedizu::integers& number) {
  const Devedizu::verdict v = Devedizu::ParseDecimalBits(text, number);
  if (v.problem == Devedizu::flaw::none) return true;
  std::cerr << "divide_with_devedizu: the " << name << " \"" << text << "\" is not a number: ";
  if (v.problem == Devedizu::flaw::empty)
    std::cerr << "it is empty\n";
  else
    std::cerr << "'" << text[v.position] << "' at position " << v.position << " is not a digit\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: divide_with_devedizu DIVIDEND DIVISOR\n";
    return 2;
  }
  Devedizu::integers dividend, divisor;
  try {
    if (!Read("dividend", argv[1], dividend) || !Read("divisor", argv[2], divisor)) return 2;
  } catch (const std::overflow_error& e) {
    std::cerr << "divide_with_devedizu: " << e.what() << '\n';
    return 2;
  }
  Devedizu::integers quotient, remainder;
  Devedizu::DivideBits(dividend, divisor, quotient, remainder);
  std::cout << Devedizu::BitsToDecimal(quotient) << " rest " << Devedizu::BitsToDecimal(remainder)
            << '\n';
}
