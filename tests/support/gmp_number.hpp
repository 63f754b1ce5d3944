// An mpz_t that clears itself, and its text in a base, for the tests and
// benchmarks that use GMP as their reference.
#pragma once

#include <gmp.h>

#include <cstring>
#include <string>

namespace gmpref {

struct Number {
  mpz_t z;
  Number() {
    mpz_init(z);
  }
  explicit Number(const std::string& decimal) {
    mpz_init_set_str(z, decimal.c_str(), 10);
  }
  ~Number() {
    mpz_clear(z);
  }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;
};

// n's digits in `base`, GMP's lowercase for the letters.
inline std::string InBase(const Number& n, int base) {
  // mpz_sizeinbase may count one digit too many; room for it and the '\0'.
  std::string text(mpz_sizeinbase(n.z, base) + 2, '\0');
  mpz_get_str(text.data(), base, n.z);
  text.resize(std::strlen(text.c_str()));
  return text;
}

inline std::string Decimal(const Number& n) {
  return InBase(n, 10);
}

}  // namespace gmpref
