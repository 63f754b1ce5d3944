// Everyday code on the installed library: numbers written with the value
// type natural and its operators, kept in the standard containers, written
// and read on streams, and the errors a user sees (a difference below zero,
// a division by zero, a text that is not a number). Prints "ok" or what went
// wrong, and exits accordingly.
#include <Devedizu/Devedizu.hpp>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "checks.hpp"

using checks::Expect;

namespace {

template <typename E, typename Call>
void ExpectThrow(Call call, const char* what) {
  try {
    call();
  } catch (const E&) {
    return;
  }
  Expect(false, what);
}

}  // namespace

int main() {
  using namespace Devedizu;
  const natural a = 123456789012345678901234567890_n, b = 987654321, m("1000003");
  Expect((a * b + (a << 100)) / b % m == 229608, "an expression");
  Expect(a * b == natural("121932631124828532112482853211126352690"), "a product");
  Expect(Power(natural(2), 100) - 1 == (natural(1) << 100) - 1, "a power");
  natural q, r;
  Divide(a, b, q, r);
  Expect(q * b + r == a && r < b, "quotient and remainder at once");

  // The braces hold the value; positions come in by their named route.
  const natural five = {5};
  Expect(five == 5 && natural::FromPositions({5}) == 32, "{5} is five, position 5 is 32");

  // The numbers' order and hash: no comparator, no hash of one's own.
  std::map<natural, std::string> names = {{33, "33"}, {2, "2"}, {4, "4"}, {3, "3"}};
  std::string order;
  for (const auto& [number, name] : names)
    order += name + " ";
  Expect(order == "2 3 4 33 ", "a map in the numbers' order");
  std::vector<natural> list = {a, 7, b, 0};
  std::sort(list.begin(), list.end());
  Expect(list == std::vector<natural>{0, 7, b, a}, "a sort in the numbers' order");
  const std::unordered_set<natural> seen = {a, a + 0, natural("18ee90ff6c373e0ee4e3f0ad2", 16)};
  Expect(seen.size() == 1, "equal numbers, one entry of a hashed set");

  // Streams, as for a built-in integer.
  std::ostringstream out;
  out << a << ' ' << std::hex << std::showbase << a << ' ' << std::dec << std::setw(6) << 42;
  Expect(out.str() == "123456789012345678901234567890 0x18ee90ff6c373e0ee4e3f0ad2     42",
         "streams follow std::hex, std::showbase and the width");
  std::istringstream in("987654321 0xff");
  natural read, hex;
  in >> read >> std::hex >> hex;
  Expect(read == b && hex == 255 && natural(10).ToText(2) == "1010", "text read and in binary");

  // The errors, each leaving the operands as they were.
  natural x = 2;
  ExpectThrow<std::domain_error>([&] { x -= 33; }, "2 - 33 throws");
  ExpectThrow<std::domain_error>([&] { x /= 0; }, "a division by zero throws");
  Expect(x == 2, "x is still 2");
  for (const char* text : {"-5", "1e3", "", " 42"})
    ExpectThrow<std::invalid_argument>([&] { (void)natural(text); },
                                       "a text that is no number throws");

  return checks::Verdict();
}
