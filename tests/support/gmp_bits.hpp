// Bit-position numbers to and from GMP's, bit by bit, for the tests that hold them to GMP.
#pragma once

#include <gmp.h>

#include <cstdint>
#include <string>

#include "Devedizu/integers.hpp"
#include "gmp_number.hpp"

namespace gmpref {

// n becomes the number whose 1-bits are the entries of a: the last first,
// so that GMP allocates once for an ascending a.
inline void SetBits(Number& n, const Devedizu::integers& a) {
  mpz_set_ui(n.z, 0);
  for (auto e = a.rbegin(); e != a.rend(); ++e)
    mpz_setbit(n.z, static_cast<mp_bitcnt_t>(*e));
}

// The positions of n's 1-bits, ascending.
inline Devedizu::integers Bits(const Number& n) {
  Devedizu::integers a;
  constexpr auto none = ~mp_bitcnt_t{0};
  for (mp_bitcnt_t i = mpz_scan1(n.z, 0); i != none; i = mpz_scan1(n.z, i + 1))
    a.push_back(static_cast<std::int32_t>(i));
  return a;
}

// The decimal text of a, worked out by GMP, and of two operands, for a
// failure's message.
inline std::string Decimal(const Devedizu::integers& a) {
  Number n;
  SetBits(n, a);
  return Decimal(n);
}

inline std::string Operands(const Devedizu::integers& a, const Devedizu::integers& b) {
  return "a = " + Decimal(a) + "\nb = " + Decimal(b);
}

}  // namespace gmpref
