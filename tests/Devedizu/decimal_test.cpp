// The decimal conversions against GMP and against their passes done one digit
// at a time, on texts and numbers of every length up to some hundreds of
// digits and around every multiple of the widths that the passes work in,
// from both ends of the text. Leading zeros, characters that are no digits,
// "" and texts of zeros alone among them; one halving pass per bit. A build
// runs whichever of its loops the processor takes: the AVX2 clone in the
// release build on a processor with AVX2, the baseline in the baseline build
// and elsewhere.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Devedizu/decimal.hpp"
#include "digit_by_digit.hpp"
#include "gmp_bits.hpp"
#include "gmp_number.hpp"
#include "text/halving_count.hpp"

namespace conversiontest {

using Devedizu::integers;

// Every length up to 200, and the lengths at and around each multiple of 72
// beyond: 72 digits are eight groups of nine, and 64 and 32 are among the
// lengths below it.
std::vector<std::size_t> Lengths() {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 200; ++n)
    lengths.push_back(n);
  for (std::size_t k = 3; k <= 30; ++k)
    for (const std::size_t n : {72 * k - 1, 72 * k, 72 * k + 1})
      lengths.push_back(n);
  return lengths;
}

// Beyond this length the one-digit-at-a-time reference takes too long for
// every case; GMP still checks them.
constexpr std::size_t StepsUpTo = 800;

// The shapes of a text of n characters that matter to the passes: random
// digits; runs of 9s and of 0s, which drive the remainders and carries
// through whole limbs; a number behind leading zeros that fill groups of
// either width exactly or not; characters that are no digits.
std::vector<std::string> Texts(std::size_t n, std::mt19937_64& random) {
  const auto digit = [&](char from = '0') {
    return static_cast<char>(from +
                             static_cast<char>(random() % static_cast<unsigned>('9' - from + 1)));
  };
  std::vector<std::string> texts;
  std::string plain;
  for (std::size_t i = 0; i < n; ++i)
    plain.push_back(digit(i == 0 ? '1' : '0'));
  texts.push_back(plain);
  texts.push_back(std::string(n, '9'));
  if (n > 0) texts.push_back("1" + std::string(n - 1, '0'));
  if (n > 0) texts.push_back(std::string(n - 1, '0') + "1");
  texts.push_back(std::string(n, '0'));
  for (const std::size_t zeros : {1, 8, 9, 10, 71, 72, 73})
    if (zeros < n) texts.push_back(std::string(zeros, '0') + plain.substr(zeros));
  std::string odd = plain;
  for (std::size_t i = 0; i < n; i += 1 + random() % 13)
    odd[i] = "x/:\xff \0a"[random() % 7];
  texts.push_back(odd);
  return texts;
}

// The text with every character that is no digit made "0".
std::string DigitsOnly(std::string text) {
  for (char& c : text)
    if (c < '0' || c > '9') c = '0';
  return text;
}

// The value of a digit text, from GMP; "" is zero.
integers GmpBitsOf(const std::string& digits) {
  gmpref::Number n;
  if (!digits.empty()) mpz_set_str(n.z, digits.c_str(), 10);
  return gmpref::Bits(n);
}

TEST(DecimalConversions, TextsOfEveryLengthAndShapeGiveGmpsBits) {
  std::mt19937_64 random(20240611);
  for (const std::size_t n : Lengths()) {
    for (const std::string& text : Texts(n, random)) {
      SCOPED_TRACE(std::to_string(n) + " characters: \"" + text + '"');
      const std::uint64_t passesBefore = Devedizu::halving::PassesMade();
      const integers bits = Devedizu::DecimalToBits(text);
      const std::uint64_t passes = Devedizu::halving::PassesMade() - passesBefore;
      ASSERT_EQ(bits, GmpBitsOf(DigitsOnly(text)));
      if (n <= StepsUpTo) {
        ASSERT_EQ(bits, digitbydigit::HalvedToBits(text));
      }
      ASSERT_EQ(passes, bits.empty() ? 0 : static_cast<std::uint64_t>(bits.back()) + 1)
          << "not one halving pass per bit";
    }
  }
}

TEST(DecimalConversions, NumbersOfEveryLengthGiveGmpsText) {
  std::mt19937_64 random(20240612);
  std::vector<integers> numbers = {{}};
  // Every highest position up to beyond 200 digits, each with random bits
  // below it, all of them, or none.
  for (std::int32_t top = 0; top <= 700; ++top) {
    integers some, all;
    for (std::int32_t p = 0; p < top; ++p) {
      if (random() % 2 == 0) some.push_back(p);
      all.push_back(p);
    }
    some.push_back(top);
    all.push_back(top);
    numbers.push_back(some);
    numbers.push_back(all);
    numbers.push_back({top});
  }
  // 10^m - 1, 10^m and 10^m + 1, whose texts change their length, at and
  // around each length the doublings' limbs and vectors fill.
  for (const std::size_t m : Lengths()) {
    if (m == 0) continue;
    gmpref::Number ten;
    mpz_ui_pow_ui(ten.z, 10, m);
    for (const long by : {-1L, 0L, 1L}) {
      gmpref::Number n;
      if (by < 0)
        mpz_sub_ui(n.z, ten.z, 1);
      else
        mpz_add_ui(n.z, ten.z, static_cast<unsigned long>(by));
      numbers.push_back(gmpref::Bits(n));
    }
  }
  for (const integers& a : numbers) {
    SCOPED_TRACE("highest position " +
                 (a.empty() ? std::string("none") : std::to_string(a.back())));
    const std::string text = Devedizu::BitsToDecimal(a);
    ASSERT_EQ(text, gmpref::Decimal(a));
    if (text.size() <= StepsUpTo) {
      ASSERT_EQ(text, digitbydigit::DoubledToDecimal(a));
    }
  }
}

TEST(DecimalConversions, DoubleDecimalKeepsTheTextsLengthAsTheStepsDo) {
  std::mt19937_64 random(20240613);
  for (std::size_t n = 0; n <= 200; ++n) {
    std::vector<std::string> texts = Texts(n, random);
    texts.push_back(std::string(n, '4'));
    texts.push_back(std::string(n, '5'));
    if (n > 0) texts.push_back("5" + std::string(n - 1, '0'));
    if (n > 0) texts.push_back("4" + std::string(n - 1, '9'));
    for (const std::string& text : texts)
      for (const bool carry : {false, true})
        ASSERT_EQ(Devedizu::DoubleDecimal(text, carry), digitbydigit::Doubled(text, carry))
            << '"' << text << "\" with carry " << carry;
  }
}

}  // namespace conversiontest
