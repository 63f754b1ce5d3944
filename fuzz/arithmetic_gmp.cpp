// Addition, subtraction, division, multiplication, powers, the shifts, the
// bitwise and one-bit operations, the comparison and the conversions (decimal,
// hex, binary) on valid operands must give what GMP gives; a product, a power
// or a shift past the highest position must throw. The subtraction and the
// division give it in each layout of their working numbers, entries and runs.
// The routines that take the addition's hot step, and the set operations, give
// it on each kernel that the processor runs, so that a fault in any one kernel
// is found.
#include <gmp.h>

#include <compare>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "arithmetic/divide.hpp"
#include "arithmetic/subtract.hpp"
#include "arrays.hpp"
#include "core/arena.hpp"
#include "core/positions.hpp"
#include "kernels/choice.hpp"
#include "product/multiply.hpp"

using Devedizu::integers;
namespace kernels = Devedizu::kernels;
namespace positions = Devedizu::positions;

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

// n's digits in `base`, GMP's lowercase for the letters.
std::string GmpText(const mpz_t n, int base) {
  char* digits = mpz_get_str(nullptr, base, n);
  std::string text = digits;
  void (*release)(void*, std::size_t);
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(digits, text.size() + 1);
  return text;
}

// b moved up by `by`, which keeps it below the highest position, meets a
// lying wholly below it.
void FarChecks(const integers& a, const integers& b, const integers& product, std::uint64_t by) {
  const integers high = Devedizu::ShiftUpBits(b, by);
  bool threw = false;
  integers farProduct;
  try {
    farProduct = Devedizu::MultiplyBits(a, high);
  } catch (const std::overflow_error&) {
    threw = true;
  }
  // Too large exactly when the product, moved up, needs a position above
  // the highest.
  const std::int64_t top = product.back() + static_cast<std::int64_t>(by);
  Check(threw == (top > Devedizu::MaxPosition));
  if (!threw) Check(farProduct == Devedizu::ShiftUpBits(product, by));
  // The same at the top through the split at every length.
  bool splitThrew = false;
  try {
    Check(positions::MultiplyWith(a, high, {2, false}) == farProduct);
  } catch (const std::overflow_error&) {
    splitThrew = true;
  }
  Check(splitThrew == threw);
  // a lies wholly below its partner moved up: or and xor join the two.
  integers joined = a;
  joined.insert(joined.end(), high.begin(), high.end());
  Check(Devedizu::OrBits(a, high) == joined && Devedizu::XorBits(high, a) == joined);
  Check(Devedizu::AndBits(a, high).empty() && Devedizu::AndNotBits(a, high) == a);
  Check(Devedizu::ShiftDownBits(high, by) == b);
  Check(Devedizu::CompareBits(a, high) < 0);
}

// The routines that take the addition's hot step, on the kernel chosen now:
// against GMP's sum and difference of a and b, and its quotient and remainder
// (unset when b is zero); the product of a and b divided by b gives a back.
// The product split and cut down to two entries, whatever its sums say and
// as they say, gives what the tree gives.
void SumsAndQuotients(const integers& a, const integers& b, const integers& product,
                      const mpz_t sum, const mpz_t difference, const mpz_t q, const mpz_t r) {
  Check(positions::MultiplyWith(a, b, {2, false}) == product);
  Check(positions::MultiplyWith(b, a, {3, true}) == product);
  Check(Same(Devedizu::AddBits(a, b), sum));
  Check(Same(Devedizu::SubtractBits(a, b), difference));
  Check(Same(Devedizu::SubtractBits(b, a), difference));
  integers quotient, remainder;
  Devedizu::DivideBits(a, b, quotient, remainder);
  if (b.empty()) {
    Check(quotient.empty() && remainder.empty());
    return;
  }
  Check(Same(quotient, q) && Same(remainder, r));
  Devedizu::DivideBits(product, b, quotient, remainder);
  Check(quotient == a && remainder.empty());
}

// The hex and binary texts of a both ways; the one-bit routines at the
// positions of b, next to them and past a's highest; a to a power from 0 to
// 3; and a moved up so that its square lies just below the highest position,
// at it, or just past it, where the power must throw.
void TextsBitsAndPowers(const integers& a, const integers& b, const mpz_t x, std::size_t size) {
  const std::string hex = GmpText(x, 16), binary = GmpText(x, 2);
  Check(Devedizu::BitsToHex(a) == hex && Devedizu::BitsToBinary(a) == binary);
  std::string upper = hex;
  for (char& c : upper)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  using parse = Devedizu::verdict (*)(std::string_view, integers&);
  const std::pair<const std::string&, parse> texts[] = {
      {hex, Devedizu::ParseHexBits},
      {upper, Devedizu::ParseHexBits},
      {binary, Devedizu::ParseBinaryBits},
  };
  for (const auto& [text, read] : texts) {
    integers parsed = {7};
    const Devedizu::verdict v = read(text, parsed);
    Check(v.problem == Devedizu::flaw::none && v.position == text.size() && parsed == a);
  }

  mpz_t r;
  mpz_init(r);
  std::vector<std::uint64_t> positions = {0};
  for (const std::int32_t e : b)
    positions.insert(positions.end(), {static_cast<std::uint64_t>(e), e + std::uint64_t{1}});
  if (!a.empty()) positions.push_back(a.back() + std::uint64_t{1});
  for (const std::uint64_t p : positions) {
    const auto bit = static_cast<mp_bitcnt_t>(p);
    Check(Devedizu::TestBit(a, p) == (mpz_tstbit(x, bit) == 1));
    mpz_set(r, x);
    mpz_setbit(r, bit);
    Check(Same(Devedizu::SetBit(a, p), r));
    mpz_set(r, x);
    mpz_clrbit(r, bit);
    Check(Same(Devedizu::ClearBit(a, p), r));
  }
  Check(Devedizu::BitLength(a) == (a.empty() ? 0 : mpz_sizeinbase(x, 2)));
  Check(Devedizu::CountOnes(a) == mpz_popcount(x));

  const unsigned long k = size % 4;
  mpz_pow_ui(r, x, k);
  Check(Same(Devedizu::PowerBits(a, k), r));
  if (!a.empty()) {
    // (a * 2^s)^2 is a^2 * 2^(2s): its highest position is that of a^2 plus
    // 2s, MaxPosition or one below for s = room / 2, past it for one more.
    const integers square = Devedizu::MultiplyBits(a, a);
    const std::int64_t room = std::int64_t{Devedizu::MaxPosition} - square.back();
    const std::int64_t s = room / 2 + static_cast<std::int64_t>(size % 3 == 2);
    const integers moved = Devedizu::ShiftUpBits(a, static_cast<std::uint64_t>(s));
    bool threw = false;
    integers power;
    try {
      power = Devedizu::PowerBits(moved, 2);
    } catch (const std::overflow_error&) {
      threw = true;
    }
    Check(threw == (square.back() + 2 * s > Devedizu::MaxPosition));
    if (!threw) Check(power == Devedizu::ShiftUpBits(square, static_cast<std::uint64_t>(2 * s)));
  }
  mpz_clear(r);
}

// The set operations on the kernel chosen now, against GMP's or, and, xor
// and and-not of a and b.
void SetOperations(const integers& a, const integers& b, const mpz_t either, const mpz_t both,
                   const mpz_t onlyOne, const mpz_t firstOnly) {
  Check(Same(Devedizu::OrBits(a, b), either));
  Check(Same(Devedizu::AndBits(a, b), both));
  const integers exclusive = Devedizu::XorBits(a, b);
  Check(Same(exclusive, onlyOne));
  Check(Devedizu::XorBits(exclusive, b) == a);
  Check(Same(Devedizu::AndNotBits(a, b), firstOnly));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [a, b] = fuzzinput::ValidPair(data, size);
  mpz_t x, y, r, q, sum, difference, either, both, onlyOne, firstOnly;
  mpz_inits(x, y, r, q, sum, difference, either, both, onlyOne, firstOnly, nullptr);
  ToMpz(a, x);
  ToMpz(b, y);

  // The tree's product below the threshold; the split's, the additions of
  // it and the division of it by b take the hot step.
  const integers product = positions::MultiplyWith(a, b, positions::TreeOnly);
  mpz_mul(r, x, y);
  Check(Same(product, r));
  Check(Devedizu::MultiplyBits(a, b) == product && Devedizu::MultiplyBits(b, a) == product);
  mpz_add(sum, x, y);
  mpz_sub(difference, x, y);
  mpz_abs(difference, difference);
  if (mpz_sgn(y) != 0) mpz_tdiv_qr(q, r, x, y);
  mpz_ior(either, x, y);
  mpz_and(both, x, y);
  mpz_xor(onlyOne, x, y);
  mpz_com(firstOnly, y);
  mpz_and(firstOnly, x, firstOnly);
  const kernels::kernel chosen = kernels::Chosen();
  for (const kernels::kernel k : kernels::All) {
    if (!kernels::Runs(k)) continue;
    kernels::Use(k);
    SumsAndQuotients(a, b, product, sum, difference, q, r);
    SetOperations(a, b, either, both, onlyOne, firstOnly);
  }
  kernels::Use(chosen);
  // The subtraction and the division with their working numbers held each
  // way, whatever the span would choose.
  for (const positions::layout held : {positions::layout::entries, positions::layout::runs}) {
    {
      Devedizu::arena::frame f;
      const std::span<const std::int32_t> d =
          positions::SubtractUsingUp(f, positions::CopyInto(f, a), positions::CopyInto(f, b),
                                     positions::form::canonical, held);
      Check(Same(integers(d.begin(), d.end()), difference));
    }
    if (!b.empty()) {
      integers quotient, remainder;
      positions::DivideHeld(a, b, quotient, remainder, held);
      Check(Same(quotient, q) && Same(remainder, r));
    }
  }

  // Shifts by a count the operands choose: b's highest position.
  const std::int32_t count = b.empty() ? 0 : b.back();
  mpz_mul_2exp(r, x, static_cast<mp_bitcnt_t>(count));
  const integers up = Devedizu::ShiftUpBits(a, static_cast<std::uint64_t>(count));
  Check(Same(up, r));
  mpz_fdiv_q_2exp(r, x, static_cast<mp_bitcnt_t>(count));
  Check(Same(Devedizu::ShiftDownBits(a, static_cast<std::uint64_t>(count)), r));
  Check(Devedizu::ShiftDownBits(up, static_cast<std::uint64_t>(count)) == a);

  const int sign = mpz_cmp(x, y);
  const std::strong_ordering order = Devedizu::CompareBits(a, b);
  Check((order < 0) == (sign < 0) && (order == 0) == (sign == 0));

  std::uint64_t value = 0;
  const bool fits = Devedizu::BitsToUint64(a, value);
  Check(fits == (mpz_sizeinbase(x, 2) <= 64));
  if (fits) Check(Devedizu::Uint64ToBits(value) == a);

  // The same operands moved up to the highest position: b's copy so far up
  // that a product with a lies just below the top, at it, or just past it.
  if (!a.empty() && !b.empty()) {
    const std::int64_t room = std::int64_t{Devedizu::MaxPosition} - a.back() - b.back();
    const auto by = static_cast<std::uint64_t>(room - 1 + static_cast<std::int64_t>(size % 3));
    if (b.back() + static_cast<std::int64_t>(by) > Devedizu::MaxPosition) {
      bool threw = false;
      try {
        Devedizu::ShiftUpBits(b, by);
      } catch (const std::overflow_error&) {
        threw = true;
      }
      Check(threw);
    } else {
      FarChecks(a, b, product, by);
    }
  }

  TextsBitsAndPowers(a, b, x, size);

  const std::string text = GmpText(x, 10);
  Check(Devedizu::BitsToDecimal(a) == text);
  Check(Devedizu::DecimalToBits(text) == a);
  integers parsed = {7};
  const Devedizu::verdict good = Devedizu::ParseDecimalBits(text, parsed);
  Check(good.problem == Devedizu::flaw::none && parsed == a);
  std::string bad = text;
  const std::size_t at = size % (bad.size() + 1);
  bad.insert(at, 1, static_cast<char>(size % 2 == 0 ? '-' : ' '));
  const Devedizu::verdict flawed = Devedizu::ParseDecimalBits(bad, parsed);
  Check(flawed.problem == Devedizu::flaw::nondigit && flawed.position == at && parsed == a);
  mpz_clears(x, y, r, q, sum, difference, either, both, onlyOne, firstOnly, nullptr);
  return 0;
}
