// An mpz_t that clears itself, for the tests and benchmarks that use GMP as
// their reference.
#pragma once

#include <gmp.h>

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

}  // namespace gmpref
