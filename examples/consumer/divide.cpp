// Divides two decimal numbers given on the command line through the
// bit-position representation and prints quotient and remainder.
#include <Devedizu/Devedizu.hpp>

#include <iostream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: divide DIVIDEND DIVISOR\n";
    return 2;
  }
  const Devedizu::integers dividend = Devedizu::DecimalToBits(argv[1]);
  const Devedizu::integers divisor = Devedizu::DecimalToBits(argv[2]);
  Devedizu::integers quotient, remainder;
  Devedizu::DivideBits(dividend, divisor, quotient, remainder);
  std::cout << Devedizu::BitsToDecimal(quotient) << " rest " << Devedizu::BitsToDecimal(remainder)
            << '\n';
}
