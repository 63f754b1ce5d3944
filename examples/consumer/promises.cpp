// What a program of its own can count on from the installed library: results
// sized to what they hold, and the working storage given back after an
// allocation fails. Prints "ok" or what went wrong, and exits accordingly.
#include <Devedizu/Devedizu.hpp>

#include <cstdlib>
#include <iostream>
#include <new>

#include "checks.hpp"

using checks::Expect;

namespace {

// This program's heap refuses any one request above 64 MiB, as a machine
// with little memory left would.
constexpr std::size_t Refused = std::size_t{64} << 20;

}  // namespace

void* operator new(std::size_t size) {
  if (size <= Refused)
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

int main() {
  // 2^(2^20) divided by 1 has a one-bit quotient.
  Devedizu::integers quotient, remainder;
  Devedizu::DivideBits({1 << 20}, {0}, quotient, remainder);
  Expect(quotient == Devedizu::integers{1 << 20} && remainder.empty(), "2^(2^20) / 1");
  Expect(quotient.capacity() < 8, "the quotient is sized to what it holds");
  const Devedizu::integers nines = Devedizu::DecimalToBits(std::string(1000, '9'));
  Expect(nines.capacity() < nines.size() + 8, "the bits of 1000 nines are sized to what they hold");

  // 2^(2^25) - 1 needs 128 MiB of working storage, which this heap refuses.
  bool refused = false;
  try {
    Devedizu::SubtractBits({1 << 25}, {0});
  } catch (const std::bad_alloc&) {
    refused = true;
  }
  Expect(refused, "a subtraction beyond memory throws std::bad_alloc");
  Expect(Devedizu::KeptStorage() <= Devedizu::KeptStorageLimit,
         "the storage of the failed call is given back");
  Expect(Devedizu::SubtractBits({10}, {0}).size() == 10, "the next call works");

  return checks::Verdict();
}
