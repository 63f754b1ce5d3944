// The division battery: one division and its line, and the passes without end.
#include "battery.hpp"

#include <string>

#include "Devedizu/Devedizu.hpp"
#include "console.hpp"

namespace Doderavu {

void TestDivision(std::string_view dividend, std::string_view divisor) {
  // On a terminal the operands show before the work on them starts.
  Devedizu::console::Write(dividend, " / ", divisor, " = ");
  Devedizu::console::Flush();

  const Devedizu::integers divisorBits = Devedizu::DecimalToBits(divisor);
  const Devedizu::integers dividendBits = Devedizu::DecimalToBits(dividend);
  Devedizu::integers quotient;
  Devedizu::integers remainder;
  Devedizu::DivideBits(dividendBits, divisorBits, quotient, remainder);
  const std::string remainderText = Devedizu::BitsToDecimal(remainder);
  const std::string quotientText = Devedizu::BitsToDecimal(quotient);

  Devedizu::console::WriteLine(quotientText, " rest ", remainderText);
}

void RunBattery() {
  for (;;) {
    // The dividend is always drawn first: the generator's sequence decides
    // every line the battery prints.
    const std::string dividend = Devedizu::RandomDecimal(1000);
    const std::string divisor = Devedizu::RandomDecimal(100);
    TestDivision(dividend, divisor);
    // At the end of input this returns at once, and the passes run on
    // without waiting.
    Devedizu::console::ReadLine();
  }
}

}  // namespace Doderavu
