// The value type natural: a natural number that C++ code writes arithmetic
// with, `(a * b + (a << 100)) / b % m`, held as an integers array in
// canonical form. It has no arithmetic of its own: each operator is one call
// of the routine it names (AddBits for +, DivideBits for / and %, and so on),
// with the cost that routine's header gives, plus the checks its errors
// need. It is the one class of the library.
//
// Values. A natural always holds a canonical array: positions from 0 to
// MaxPosition, strictly ascending; empty for zero. It is built from a
// built-in integer by value (natural x = 5 is five, and so is natural x =
// {5}), from text in base 10, 16 or 2, from a literal (12345678901234567890_n)
// or, from positions, only through FromPositions, which checks them. A
// moved-from natural is zero.
//
// Errors. Every error throws, and leaves the operands, and the object an
// operator assigns to, as they were:
//   - std::domain_error: a difference below zero (2 - 3, --zero), a division
//     or modulo by zero, a negative built-in integer where a natural is
//     needed (natural x = -5, x + -1), a negative shift count, bit position
//     or exponent;
//   - std::invalid_argument: a text or literal that is not a number in its
//     base, naming the first bad position; a base other than 2, 10 or 16;
//     positions that break the invariant (FromPositions);
//   - std::overflow_error: a result that needs a position above MaxPosition
//     (a sum too, unlike AddBits, which gives MaxPosition + 1 there), or
//     ToUint64 of a number from 2^64 up;
//   - std::bad_alloc: a result too large for memory.
//
// Aliasing. Operands count as the values they hold at the call: x += x,
// x = x * x, x %= x and Divide(x, x, x, r) give what the same values in
// different objects give.
//
// Storage. The compound operators (x += y, x |= y, x <<= k, ++x, x.SetBit(p)
// and the others) write through the routines' output forms into x's own
// array, reusing its room: in a loop, once x has room for its results and the
// thread's kept storage has grown to the calls (Devedizu/storage.hpp), they
// allocate nothing. / and % make what DivideBits makes, / one array more for
// the remainder it drops. The other operators give a new natural, as the
// returned forms give a new array: z = x | y makes its result anew, while
// z = x; z |= y reuses z's room. A built-in operand (x += 1) is made a
// natural first, one small array.
//
// Threads, as for integers: an operator only reads its operands, so naturals
// that no thread changes may be shared by all.
//
// Built-in integers mix in on either side (x + 1, 1 + x, 2 * x, x == 7u, 7 < x);
// bool is not taken for a number, and types wider than 64 bits are not taken
// at all. In arithmetic a built-in operand becomes a natural first, so a
// negative one throws std::domain_error; the comparisons take it as it is, so
// that every natural is greater than -1.
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Devedizu/arithmetic.hpp"
#include "Devedizu/bitwise.hpp"
#include "Devedizu/compare.hpp"
#include "Devedizu/convert.hpp"
#include "Devedizu/export.hpp"
#include "Devedizu/integers.hpp"
#include "Devedizu/multiply.hpp"
#include "Devedizu/one_bit.hpp"
#include "Devedizu/power.hpp"
#include "Devedizu/shift.hpp"

namespace Devedizu {

// The routines the value type's text rests on, on integers; usable on their
// own. On an array that breaks the invariant, what BitsToDecimal and
// BitsToHex write of it.

// Gives the number a text writes in `base`: the checks of ParseDecimalBits,
// ParseHexBits or ParseBinaryBits, with each flaw thrown as
// std::invalid_argument whose message names the bad position ("1e3" in base
// 10: the character at position 1). No sign, space, separator or prefix
// counts as a digit. A base other than 2, 10 or 16 throws
// std::invalid_argument; a text too long for any position throws
// std::overflow_error, as the parses do. Cost: the parse's.
DEVEDIZU_API integers TextToBits(std::string_view text, int base);

// Gives the number of a literal's text as C++ writes integer literals: a
// decimal number, or "0x"/"0X" and hex digits, or "0b"/"0B" and binary
// digits, every separator ' skipped (C++ takes them between digits only).
// Refused with std::invalid_argument naming the position in the text as
// given: a decimal literal with a leading 0 ("017"), which C++ reads as
// octal (and which is no number here); a floating literal ("1.5", "1e3");
// one without digits. Cost: TextToBits's.
DEVEDIZU_API integers LiteralToBits(std::string_view literal);

// Gives a's text in `base`: BitsToDecimal, BitsToHex or BitsToBinary; a
// base other than 2, 10 or 16 throws std::invalid_argument.
DEVEDIZU_API std::string BitsToText(const integers& a, int base);

// Writes a's text to `out` as a formatted output of std::uint64_t writes a
// value: in hex (BitsToHex) when the stream's basefield is std::hex, "0x" in
// front with std::showbase for any value but zero, "A" to "F" and "0X" with
// std::uppercase; in decimal (BitsToDecimal) for any basefield but hex and
// oct, so std::dec and none; padded with the fill character to the stream's
// width, in front (std::right, and no adjustment), behind (std::left) or
// between "0x" and the digits (std::internal), and the width set back to 0.
// std::showpos writes
// no sign, as for an unsigned type. std::oct writes nothing and sets
// failbit: the library writes no octal text. The text is made before
// anything is written, so a text too large for memory throws std::bad_alloc
// with the stream as it was; errors of the stream go by its own rules.
DEVEDIZU_API void WriteBitsText(std::ostream& out, const integers& a);

// Reads a number from `in` as a formatted input: white space skipped first
// when std::skipws is set (as it is by default), then the longest run of
// digits of the base: hex digits of both cases after an optional "0x" or
// "0X" when the basefield is std::hex, decimal digits otherwise; the
// character after them is left in the stream. Reaching the end sets eofbit.
// No digit (a sign, a letter, the end, "0x" without digits), a basefield of
// std::oct, or a number too long for any position set failbit and leave
// `number` as it was. An exception from the stream's buffer sets badbit,
// which throws std::ios_base::failure when the stream's exceptions() asks
// for it. Cost: the parse's, and memory for the digits read.
DEVEDIZU_API void ReadBitsText(std::istream& in, integers& number);

// The built-in integer types a natural takes: every integral type but bool,
// up to 64 bits.
template <typename T>
concept builtin_integer = std::integral<T> && !std::same_as<std::remove_cv_t<T>, bool> &&
                          sizeof(T) <= sizeof(std::uint64_t);

class natural;
template <builtin_integer T>
natural Power(const natural& a, T k);
inline void Divide(const natural& a, const natural& b, natural& quotient, natural& remainder);
inline namespace literals {
// 123456789012345678901234567890_n, 0xffff_n, 0b1010_n, 1'000'000_n: the
// value of the literal by LiteralToBits, with its refusals, at run time.
inline natural operator""_n(const char* literal);
}  // namespace literals

class natural {
 public:
  // Zero.
  natural() = default;

  // The value of a built-in integer; a negative one throws std::domain_error.
  template <builtin_integer T>
  natural(T value)  // not explicit: natural x = 5 is five
      : bits_(Uint64ToBits(Unsigned(value, "a negative value"))) {}

  // The number a text writes in `base` (10, 16 or 2), by TextToBits, with
  // its errors: natural("123"), natural("ff", 16), natural("1010", 2).
  explicit natural(std::string_view text, int base = 10) : bits_(TextToBits(text, base)) {}
  natural(std::nullptr_t) = delete;

  // The number whose 1-bits are `positions`, which must hold the invariant
  // (each from 0 to MaxPosition, strictly ascending); otherwise throws
  // std::invalid_argument naming the first entry that breaks it. Cost: one
  // look at each entry; the array is moved in, not copied.
  static natural FromPositions(integers positions) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const std::int32_t p = positions[i];
      if (p < 0 || p > MaxPosition || (i > 0 && p <= positions[i - 1]))
        throw std::invalid_argument("natural::FromPositions: entry " + std::to_string(i) + " (" +
                                    std::to_string(p) +
                                    ") is not a position above the one before it, from 0 to "
                                    "MaxPosition");
    }
    return {std::move(positions), canonical{}};
  }

  // The positions of the 1-bits, ascending: the array every routine takes.
  const integers& Bits() const noexcept {
    return bits_;
  }
  // Moves the positions out without a copy and leaves the natural zero.
  integers TakeBits() noexcept {
    return std::exchange(bits_, integers{});
  }

  // The text in base 10, 16 or 2 (BitsToText): no prefix, lowercase, "0"
  // for zero.
  std::string ToText(int base = 10) const {
    return BitsToText(bits_, base);
  }
  // The value as a std::uint64_t; from 2^64 up throws std::overflow_error
  // (BitLength() <= 64 says beforehand whether it fits).
  std::uint64_t ToUint64() const {
    std::uint64_t value = 0;
    if (!BitsToUint64(bits_, value))
      throw std::overflow_error("natural::ToUint64: the number is 2^64 or more");
    return value;
  }
  // True for any number but zero.
  explicit operator bool() const noexcept {
    return !bits_.empty();
  }

  // Bit `position` (TestBit): a binary search.
  template <builtin_integer T>
  bool TestBit(T position) const {
    return Devedizu::TestBit(bits_, Unsigned(position, "a negative bit position"));
  }
  // Sets or clears bit `position` (SetBit, ClearBit: a copy of the entries);
  // setting one above MaxPosition throws std::overflow_error.
  template <builtin_integer T>
  natural& SetBit(T position) {
    SetOne(bits_, Unsigned(position, "a negative bit position"), bits_);
    return *this;
  }
  template <builtin_integer T>
  natural& ClearBit(T position) {
    ClearOne(bits_, Unsigned(position, "a negative bit position"), bits_);
    return *this;
  }
  // The highest position plus one, 0 for zero; the number of 1-bits.
  std::uint64_t BitLength() const {
    return Devedizu::BitLength(bits_);
  }
  std::size_t CountOnes() const {
    return Devedizu::CountOnes(bits_);
  }

  // The compound operators: each writes the result of one routine into this
  // natural, which may be the other operand too.
  natural& operator+=(const natural& b) {
    Add(bits_, b.bits_, bits_);
    return *this;
  }
  natural& operator-=(const natural& b) {
    Subtract(bits_, b.bits_, bits_);
    return *this;
  }
  natural& operator*=(const natural& b) {
    Multiply(bits_, b.bits_, bits_);
    return *this;
  }
  natural& operator/=(const natural& b) {
    Quotient(bits_, b.bits_, bits_);
    return *this;
  }
  natural& operator%=(const natural& b) {
    Remainder(bits_, b.bits_, bits_);
    return *this;
  }
  natural& operator&=(const natural& b) {
    And(bits_, b.bits_, bits_);
    return *this;
  }
  natural& operator|=(const natural& b) {
    Or(bits_, b.bits_, bits_);
    return *this;
  }
  natural& operator^=(const natural& b) {
    Xor(bits_, b.bits_, bits_);
    return *this;
  }
  template <builtin_integer T>
  natural& operator<<=(T count) {
    ShiftUp(bits_, Unsigned(count, "a negative shift count"), bits_);
    return *this;
  }
  template <builtin_integer T>
  natural& operator>>=(T count) {
    ShiftDown(bits_, Unsigned(count, "a negative shift count"), bits_);
    return *this;
  }
  // One added or taken (AddBits, SubtractBits); --zero throws
  // std::domain_error.
  natural& operator++() {
    Add(bits_, One(), bits_);
    return *this;
  }
  natural& operator--() {
    Subtract(bits_, One(), bits_);
    return *this;
  }
  natural operator++(int) {
    natural before = *this;
    ++*this;
    return before;
  }
  natural operator--(int) {
    natural before = *this;
    --*this;
    return before;
  }

  // The operators on two naturals, a built-in integer on either side taken
  // as a natural: each a new natural from one routine.
  friend natural operator+(const natural& a, const natural& b) {
    natural sum;
    Add(a.bits_, b.bits_, sum.bits_);
    return sum;
  }
  friend natural operator-(const natural& a, const natural& b) {
    natural difference;
    Subtract(a.bits_, b.bits_, difference.bits_);
    return difference;
  }
  friend natural operator*(const natural& a, const natural& b) {
    natural product;
    Multiply(a.bits_, b.bits_, product.bits_);
    return product;
  }
  friend natural operator/(const natural& a, const natural& b) {
    natural quotient;
    Quotient(a.bits_, b.bits_, quotient.bits_);
    return quotient;
  }
  friend natural operator%(const natural& a, const natural& b) {
    natural remainder;
    Remainder(a.bits_, b.bits_, remainder.bits_);
    return remainder;
  }
  friend natural operator&(const natural& a, const natural& b) {
    natural both;
    And(a.bits_, b.bits_, both.bits_);
    return both;
  }
  friend natural operator|(const natural& a, const natural& b) {
    natural either;
    Or(a.bits_, b.bits_, either.bits_);
    return either;
  }
  friend natural operator^(const natural& a, const natural& b) {
    natural one;
    Xor(a.bits_, b.bits_, one.bits_);
    return one;
  }
  template <builtin_integer T>
  friend natural operator<<(const natural& a, T count) {
    natural shifted;
    ShiftUp(a.bits_, Unsigned(count, "a negative shift count"), shifted.bits_);
    return shifted;
  }
  template <builtin_integer T>
  friend natural operator>>(const natural& a, T count) {
    natural shifted;
    ShiftDown(a.bits_, Unsigned(count, "a negative shift count"), shifted.bits_);
    return shifted;
  }

  template <builtin_integer T>
  friend natural Power(const natural& a, T k);
  friend void Divide(const natural& a, const natural& b, natural& quotient, natural& remainder);

  // The numbers' order (CompareBits, EqualBits): std::map, std::set and
  // std::sort need no comparator. A built-in integer compares as its value,
  // a negative one below every natural, with no natural made.
  friend bool operator==(const natural& a, const natural& b) {
    return EqualBits(a.bits_, b.bits_);
  }
  friend std::strong_ordering operator<=>(const natural& a, const natural& b) {
    return CompareBits(a.bits_, b.bits_);
  }
  template <builtin_integer T>
  friend bool operator==(const natural& a, T b) {
    return std::is_eq(a <=> b);
  }
  template <builtin_integer T>
  friend std::strong_ordering operator<=>(const natural& a, T b) {
    if constexpr (std::is_signed_v<T>) {
      if (b < 0) return std::strong_ordering::greater;
    }
    std::uint64_t value = 0;
    if (!BitsToUint64(a.bits_, value)) return std::strong_ordering::greater;
    return value <=> static_cast<std::uint64_t>(b);
  }

  // Text on streams of char, by WriteBitsText and ReadBitsText: std::dec and
  // std::hex, std::showbase, std::uppercase, the width, fill and adjustment
  // as for std::uint64_t; binary through ToText(2). A failed read leaves x
  // as it was.
  friend std::ostream& operator<<(std::ostream& out, const natural& x) {
    WriteBitsText(out, x.bits_);
    return out;
  }
  friend std::istream& operator>>(std::istream& in, natural& x) {
    ReadBitsText(in, x.bits_);
    return in;
  }

 private:
  friend natural literals::operator""_n(const char* literal);

  struct canonical {};
  natural(integers bits, [[maybe_unused]] canonical tag) : bits_(std::move(bits)) {}

  template <builtin_integer T>
  static std::uint64_t Unsigned(T value, const char* what) {
    if constexpr (std::is_signed_v<T>) {
      if (value < 0) throw std::domain_error(std::string("natural: ") + what);
    }
    return static_cast<std::uint64_t>(value);
  }
  // Never destroyed, so that ++ and -- still work in the destructors of
  // static objects.
  static const integers& One() {
    static const integers* const one = new integers{0};
    return *one;
  }
  static void NotZero(const integers& divisor) {
    if (divisor.empty()) throw std::domain_error("natural: a division by zero");
  }

  // The one place where the operators meet the routines: each gives its
  // result in `out` through the routine's output form, `out` may be an
  // operand, and `out` is as it was when it throws.
  static void Add(const integers& a, const integers& b, integers& out) {
    // Only a sum with an operand as high as MaxPosition can reach past it,
    // where AddBits gives MaxPosition + 1 rather than an error.
    if ((!a.empty() && a.back() >= MaxPosition) || (!b.empty() && b.back() >= MaxPosition)) {
      integers sum;
      AddBits(a, b, sum);
      if (sum.back() > MaxPosition)
        throw std::overflow_error("natural: a sum that needs a position above MaxPosition");
      out = std::move(sum);
      return;
    }
    AddBits(a, b, out);
  }
  static void Subtract(const integers& a, const integers& b, integers& out) {
    if (std::is_lt(CompareBits(a, b))) throw std::domain_error("natural: a difference below zero");
    SubtractBits(a, b, out);
  }
  static void Multiply(const integers& a, const integers& b, integers& out) {
    MultiplyBits(a, b, out);
  }
  // The remainder goes to an array of its own, given back on return.
  static void Quotient(const integers& a, const integers& b, integers& out) {
    NotZero(b);
    integers remainder;
    DivideBits(a, b, out, remainder);
  }
  // The quotient goes to `out` first and the remainder over it, so that
  // no array but `out` is made.
  static void Remainder(const integers& a, const integers& b, integers& out) {
    NotZero(b);
    DivideBits(a, b, out, out);
  }
  static void And(const integers& a, const integers& b, integers& out) {
    AndBits(a, b, out);
  }
  static void Or(const integers& a, const integers& b, integers& out) {
    OrBits(a, b, out);
  }
  static void Xor(const integers& a, const integers& b, integers& out) {
    XorBits(a, b, out);
  }
  static void ShiftUp(const integers& a, std::uint64_t count, integers& out) {
    ShiftUpBits(a, count, out);
  }
  static void ShiftDown(const integers& a, std::uint64_t count, integers& out) {
    ShiftDownBits(a, count, out);
  }
  static void SetOne(const integers& a, std::uint64_t position, integers& out) {
    Devedizu::SetBit(a, position, out);
  }
  static void ClearOne(const integers& a, std::uint64_t position, integers& out) {
    Devedizu::ClearBit(a, position, out);
  }
  static void Raise(const integers& a, std::uint64_t k, integers& out) {
    PowerBits(a, k, out);
  }

  integers bits_;
};

// a^k (PowerBits); 0^0 is 1.
template <builtin_integer T>
natural Power(const natural& a, T k) {
  natural power;
  natural::Raise(a.bits_, natural::Unsigned(k, "a negative exponent"), power.bits_);
  return power;
}

// quotient = a div b and remainder = a mod b from one DivideBits; a zero b
// throws std::domain_error with all four as they were. Either output may be
// an operand; given the same natural for both, it holds the remainder.
inline void Divide(const natural& a, const natural& b, natural& quotient, natural& remainder) {
  natural::NotZero(b.bits_);
  DivideBits(a.bits_, b.bits_, quotient.bits_, remainder.bits_);
}

inline namespace literals {
inline natural operator""_n(const char* literal) {
  return {LiteralToBits(literal), natural::canonical{}};
}
}  // namespace literals

}  // namespace Devedizu

// Equal numbers give equal hashes: a mix of the positions, one step each.
template <>
struct std::hash<Devedizu::natural> {
  std::size_t operator()(const Devedizu::natural& x) const noexcept {
    std::uint64_t h = 0x9e3779b97f4a7c15u ^ x.Bits().size();
    for (const std::int32_t p : x.Bits()) {
      h = (h ^ static_cast<std::uint32_t>(p)) * 0xff51afd7ed558ccdu;
      h ^= h >> 29;
    }
    return static_cast<std::size_t>(h);
  }
};
