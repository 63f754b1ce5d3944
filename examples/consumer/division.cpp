/*
 * Divides two decimal texts as bit positions, then converts the results back.
 */
#include "division.hpp"

#include <Devedizu/Devedizu.hpp>

std::string DivideDecimal(const char* dividend, const char* divisor) {
  Devedizu::integers quotient, remainder;
  Devedizu::DivideBits(Devedizu::DecimalToBits(dividend), Devedizu::DecimalToBits(divisor),
                       quotient, remainder);
  // 17 / 5 gives "3 rest 2"; a zero divisor gives "0 rest 0".
  return Devedizu::BitsToDecimal(quotient) + " rest " + Devedizu::BitsToDecimal(remainder);
}
