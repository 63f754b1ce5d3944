// A small calculator's checks on the installed library: numbers read with
// the checked parse, multiplied, shifted and combined bit by bit, and the
// failures a user sees (a text that is not a number, a result too large).
// Prints "ok" or what went wrong, and exits accordingly.
#include <Devedizu/Devedizu.hpp>

#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <string>

#include "checks.hpp"

using checks::Expect;

namespace {

Devedizu::integers Parse(const std::string& text) {
  Devedizu::integers number;
  const Devedizu::verdict v = Devedizu::ParseDecimalBits(text, number);
  Expect(v.problem == Devedizu::flaw::none, "a number parses");
  return number;
}

}  // namespace

int main() {
  const Devedizu::integers a = Parse("123456789012345678901234567890");
  const Devedizu::integers b = Parse("987654321");
  Expect(Devedizu::BitsToDecimal(Devedizu::MultiplyBits(a, b)) ==
             "121932631124828532112482853211126352690",
         "a product");

  // Texts that are not numbers are reported where they go wrong, and the
  // output keeps what it held.
  Devedizu::integers kept = b;
  const Devedizu::verdict sign = Devedizu::ParseDecimalBits("-5", kept);
  const Devedizu::verdict letter = Devedizu::ParseDecimalBits("12a4", kept);
  const Devedizu::verdict empty = Devedizu::ParseDecimalBits("", kept);
  Expect(sign.problem == Devedizu::flaw::nondigit && sign.position == 0, "\"-5\" is refused at 0");
  Expect(letter.problem == Devedizu::flaw::nondigit && letter.position == 2,
         "\"12a4\" is refused at 2");
  Expect(empty.problem == Devedizu::flaw::empty, "\"\" is refused as empty");
  Expect(kept == b, "a refused text leaves the output alone");

  // 2^1000000000 + 1 is two entries; times itself, three.
  const Devedizu::integers sparse = Devedizu::OrBits(Devedizu::ShiftUpBits({0}, 1000000000), {0});
  Expect(sparse == Devedizu::integers{0, 1000000000}, "a sparse number");
  Expect(Devedizu::MultiplyBits(sparse, sparse) == Devedizu::integers{0, 1000000001, 2000000000},
         "a sparse square");
  Expect(Devedizu::ShiftDownBits(sparse, 999999999) == Devedizu::integers{1}, "a shift down");
  Expect(Devedizu::XorBits(Devedizu::XorBits(a, b), b) == a, "a ^ b ^ b = a");
  Expect(Devedizu::AndBits(Devedizu::Uint64ToBits(12), Devedizu::Uint64ToBits(10)) ==
             Devedizu::Uint64ToBits(8),
         "12 & 10 = 8");
  Expect(Devedizu::CompareBits(a, b) > 0, "a > b");

  std::uint64_t value = 0;
  Expect(Devedizu::BitsToUint64(b, value) && value == 987654321u, "b fits in 64 bits");
  Expect(!Devedizu::BitsToUint64(a, value) && value == 987654321u, "a does not");

  // Past the highest position: an exception, never a wrapped number.
  bool refused = false;
  try {
    Devedizu::MultiplyBits(sparse, Devedizu::ShiftUpBits({0}, 1200000000));
  } catch (const std::overflow_error&) {
    refused = true;
  }
  Expect(refused, "a product past the highest position throws std::overflow_error");

  return checks::Verdict();
}
