// An mpz_t that clears itself, and its decimal text, for the tests and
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

inline std::string Decimal(const Number& n) {
  // mpz_sizeinbase may count one digit too many; room for it and the '\0'.
  std::string text(mpz_sizeinbase(n.z, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, n.z);
  text.resize(std::strlen(text.c_str()));
  return text;
}

}  // namespace gmpref
