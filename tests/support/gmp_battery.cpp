#include "gmp_battery.hpp"
#include "gmp_number.hpp"

#include <gmp.h>

#include <cmath>

namespace gmpbattery {
namespace {

using gmpref::Decimal;
using gmpref::Number;

// "" is zero; otherwise the text is plain decimal digits.
void SetDecimal(Number& n, std::string_view text) {
  if (text.empty()) {
    mpz_set_ui(n.z, 0);
    return;
  }
  mpz_set_str(n.z, std::string(text).c_str(), 10);
}

}  // namespace

std::string DrawDecimal(std::uint32_t& state, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    state = state * 134775813u + 1u;
    // x = state / 2^32 and 10x are exact in a double; nearbyint rounds a half
    // to the even neighbour in the default rounding mode.
    const double x = static_cast<double>(state) / 4294967296.0;
    const int digit = static_cast<int>(std::nearbyint(10.0 * x)) % 10;
    if (!text.empty() || digit != 0) text.push_back(static_cast<char>('0' + digit));
  }
  return text;
}

std::string DivisionLine(std::string_view dividend, std::string_view divisor) {
  Number n, d, q, r;
  SetDecimal(n, dividend);
  SetDecimal(d, divisor);
  if (mpz_sgn(d.z) != 0) mpz_tdiv_qr(q.z, r.z, n.z, d.z);
  std::string line(dividend);
  line += " / ";
  line += divisor;
  line += " = ";
  line += Decimal(q);
  line += " rest ";
  line += Decimal(r);
  line += "\r\n";
  return line;
}

std::string NextLine(std::uint32_t& state) {
  const std::string dividend = DrawDecimal(state, 1000);
  const std::string divisor = DrawDecimal(state, 100);
  return DivisionLine(dividend, divisor);
}

}  // namespace gmpbattery
