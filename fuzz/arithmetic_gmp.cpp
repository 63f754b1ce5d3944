// Addition, subtraction, division and both conversions on valid operands must
// give what GMP gives.
#include <gmp.h>

#include <string>

#include "arrays.hpp"

using Devedizu::integers;

namespace {

void ToMpz(const integers& bits, mpz_t n) {
  mpz_set_ui(n, 0);
  for (const auto p : bits)
    mpz_setbit(n, static_cast<mp_bitcnt_t>(p));
}

bool Same(const integers& bits, const mpz_t n) {
  integers expected;
  for (mp_bitcnt_t p = mpz_scan1(n, 0); p != static_cast<mp_bitcnt_t>(-1); p = mpz_scan1(n, p + 1))
    expected.push_back(static_cast<std::int32_t>(p));
  return bits == expected;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [a, b] = fuzzinput::ValidPair(data, size);
  mpz_t x, y, r, q;
  mpz_inits(x, y, r, q, nullptr);
  ToMpz(a, x);
  ToMpz(b, y);

  mpz_add(r, x, y);
  Check(Same(Devedizu::AddBits(a, b), r));
  mpz_sub(r, x, y);
  mpz_abs(r, r);
  Check(Same(Devedizu::SubtractBits(a, b), r));
  Check(Same(Devedizu::SubtractBits(b, a), r));

  integers quotient, remainder;
  Devedizu::DivideBits(a, b, quotient, remainder);
  if (mpz_sgn(y) == 0) {
    Check(quotient.empty() && remainder.empty());
  } else {
    mpz_tdiv_qr(q, r, x, y);
    Check(Same(quotient, q) && Same(remainder, r));
  }

  char* text = mpz_get_str(nullptr, 10, x);
  Check(Devedizu::BitsToDecimal(a) == text);
  Check(Devedizu::DecimalToBits(text) == a);
  void (*release)(void*, std::size_t);
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(text, std::char_traits<char>::length(text) + 1);

  mpz_clears(x, y, r, q, nullptr);
  return 0;
}
