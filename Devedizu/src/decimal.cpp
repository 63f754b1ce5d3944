// The decimal conversions: halving the digits once per bit, doubling them once per position.

#include <algorithm>
#include <span>

#include "Devedizu/decimal.hpp"
#include "Devedizu/stopwatch.hpp"
#include "arena.hpp"
#include "halving_count.hpp"
#include "targets.hpp"

namespace Devedizu {

namespace {

// Anything but "0" to "9" reads as 0, so that text that is not a number still
// gives a number and every working digit stays within 0 to 9.
int DigitValue(char c) {
  const unsigned value = static_cast<unsigned char>(c) - unsigned{'0'};
  return value < 10 ? static_cast<int>(value) : 0;
}

// The digit loops work through the digits a block at a time, so that a pass
// ends on a whole block rather than on a scalar tail; the bytes past the last
// digit take the overrun.
constexpr std::size_t DigitBlock = 64;

// The digits gone over by this thread's halving passes.
thread_local std::uint64_t digitsHalved = 0;

// ---- Halving -----------------------------------------------------------------

// Halves the digit values from[0..n) into to[0..n), from[-1] being the digit
// before the first, and writes up to a block past the last digit: every digit
// becomes half of itself, rounded down, plus 5 when the digit before it is
// odd, the remainder 1 entering it as 10. The two buffers never overlap, and
// saying so lets every compiler work on whole vectors without checking.
void HalveDigits(const std::uint8_t* __restrict from, std::uint8_t* __restrict to, std::size_t n) {
  const std::uint8_t* const before = from - 1;
  for (std::size_t i = 0; i < n; i += DigitBlock)
    for (std::size_t j = 0; j < DigitBlock; ++j)
      to[i + j] = static_cast<std::uint8_t>((from[i + j] >> 1) + 5 * (before[i + j] & 1));
}

// The halving passes of DecimalToBits over the digit values from[0..n), the
// other buffer being `to`; each buffer has a byte before the digits and a
// block after them. Stores the positions of the 1-bits in `positions`, which
// has room for one per pass, and gives their number.
DEVEDIZU_WIDE_VECTORS
std::size_t HalvingPasses(std::uint8_t* from, std::uint8_t* to, std::size_t n,
                          std::int32_t* positions) {
  std::size_t count = 0;
  // The first pass runs over the leading zeros too, and the mark then moves
  // past them. After it the mark stands on a non-zero digit d, which a pass
  // halves to 0 only when it is 1, and then the digit after it takes in 5:
  // so a later pass moves the mark by one digit at most.
  const auto* lead = std::find_if(from, from + n, [](std::uint8_t d) { return d != 0; });
  if (lead == from + n) return 0;
  std::size_t start = 0;  // no digit before it is non-zero
  // Invariant: the working number is the text's value divided by
  // 2^position, rounded down. The test of the position stops only a text of
  // more than 646 million digits, whose higher bits would not fit.
  //
  // The byte before the mark reads as the remainder entering the first
  // digit, so it must be 0. A pass clears it in the buffer it writes, for the
  // next pass, before it writes the digits: so the clearing is long done when
  // the next pass reads the byte along with the digits after it. When the
  // mark moves, the byte before it is the digit that became 0.
  //
  // The mark moves past a digit that became 0 without a branch; when that
  // digit was the last one, the working number is zero and the loop ends.
  from[-1] = 0;
  std::uint64_t halved = 0;
  for (std::int64_t position = 0; position <= MaxPosition; ++position) {
    (to + start)[-1] = 0;
    HalveDigits(from + start, to + start, n - start);
    halved += n - start;
    const std::uint8_t r = from[n - 1] & 1;
    std::swap(from, to);
    // Stored unconditionally and kept only when the bit is 1, without a
    // branch (positions.hpp).
    positions[count] = static_cast<std::int32_t>(position);
    count += r;
    // Zeros halve to zeros, so the leading ones are still there.
    if (position == 0) start = static_cast<std::size_t>(lead - to);
    start += from[start] == 0 ? 1 : 0;
    if (start == n) break;
  }
  digitsHalved += halved;
  return count;
}

// ---- Doubling ----------------------------------------------------------------

// Doubles the digit values t[0..n) in place, t[n] being the carry-in as a
// digit (5 or more for a carry), and writes up to a block past the last
// digit: every digit becomes twice itself less 10 when it is 5 or more, plus
// the carry of the digit after it, which is 1 exactly when that digit is 5 or
// more. The carry out of t[0] is not written; the caller looks at t[0] first.
void DoubleDigits(std::uint8_t* t, std::size_t n) {
  for (std::size_t i = 0; i < n; i += DigitBlock)
    for (std::size_t j = 0; j < DigitBlock; ++j) {
      const std::uint8_t d = t[i + j];
      const std::uint8_t after = t[i + j + 1];
      t[i + j] = static_cast<std::uint8_t>(2 * d - (d > 4 ? 10 : 0) + (after > 4 ? 1 : 0));
    }
}

// A digit text as digit values, with room to grow at the front: the digits
// are t[begin..end), end never moves, and a block of bytes follows it.
struct digittext {
  std::uint8_t* t;
  std::size_t begin;
  std::size_t end;
};

// One doubling of the working text plus the carry: the digits change in
// place, and a carry out of the first digit puts a 1 in front of them.
inline void DoubleInPlace(digittext& working, bool carry) {
  working.t[working.end] = carry ? 5 : 0;
  const bool out = working.t[working.begin] > 4;
  DoubleDigits(working.t + working.begin, working.end - working.begin);
  if (out) working.t[--working.begin] = 1;
}

// The doublings of BitsToDecimal, from the highest position of `a` down to
// position 0, each with the bit of its position as the carry-in; the text
// starts as "0" and has room for a digit in front per doubling.
DEVEDIZU_WIDE_VECTORS
void DoublingPasses(const integers& a, digittext& working) {
  std::int32_t p = a.back();
  // k counts the entries not yet matched; entries are matched from the last
  // one down, each when p reaches it. The test of p only matters when the
  // invariant is broken: an entry that is not below the one matched before,
  // or is negative, is never reached, and p must not go below 0 waiting for it.
  std::size_t k = a.size();
  while (k > 0 && p >= 0) {
    const bool bit = p == a[k - 1];
    if (bit) --k;
    DoubleInPlace(working, bit);
    --p;
  }
  // The doublings for the positions below the lowest entry.
  while (p >= 0) {
    DoubleInPlace(working, false);
    --p;
  }
}

// The halving passes of DecimalToBits over a text, in the thread's arena.
//
// A decimal digit carries log2(10) = 3.32 bits, rounded to 3, so 3 + 1 bits
// per digit are room enough for any text, "9" included; the loop never has
// to grow the positions. No result holds more than the positions 0 to
// MaxPosition, whatever the length of the text. There is a pass per
// position, so there are never more passes than room. The positions are
// found in storage from `call`.
std::span<const std::int32_t> HalvedIntoBits(arena::frame& call, std::string_view text) {
  constexpr std::size_t PositionsPerDigit = 4;
  constexpr std::size_t MostPositions = std::size_t{MaxPosition} + 1;
  const std::size_t n = text.size();
  std::int32_t* const positions = arena::Take<std::int32_t>(
      call, n < MostPositions / PositionsPerDigit ? n * PositionsPerDigit : MostPositions);

  // The working number, as digit values rather than characters, twice.
  const std::size_t span = 1 + n + DigitBlock;
  std::uint8_t* const room = arena::Take<std::uint8_t>(call, 2 * span);
  std::uint8_t* const from = room + 1;
  std::transform(text.begin(), text.end(), from,
                 [](char c) { return static_cast<std::uint8_t>(DigitValue(c)); });
  const std::size_t count = HalvingPasses(from, room + span + 1, n, positions);
  return {positions, count};
}

// The doublings of BitsToDecimal over the non-empty a, in the thread's
// arena.
//
// There are at most a.back() + 1 doublings. After j of them the text is
// below 2^j, so it has at most j / 3 + 1 digits (log10 2 < 1/3); the first
// doubling, which is the only one that can leave the "0" as it is, does not
// lengthen it.
std::string DoubledIntoDecimal(const integers& a) {
  arena::frame call;
  const std::int64_t doublings = std::max<std::int64_t>(0, std::int64_t{a.back()} + 1);
  const auto maxDigits = static_cast<std::size_t>(doublings / 3 + 1);
  std::uint8_t* const t = arena::Take<std::uint8_t>(call, maxDigits + 1 + DigitBlock);
  digittext working{t, maxDigits - 1, maxDigits};
  t[working.begin] = 0;  // t starts as "0": the first doubling, whose carry is the
                         // highest bit, makes "1", and the text never has a leading zero
  DoublingPasses(a, working);
  std::string text(working.end - working.begin, '0');
  std::transform(t + working.begin, t + working.end, text.begin(),
                 [](std::uint8_t d) { return static_cast<char>('0' + d); });
  return text;
}

}  // namespace

// ---- The public routines -----------------------------------------------------

// Halving a decimal text yields its lowest bit as the remainder, so each pass
// over the digits gives one bit, from position 0 upward.
//
// A pass works out every digit side by side: the remainder that enters a
// digit is the parity of the digit before it, as that digit stood before the
// pass, so no digit waits for the one before it. Each pass reads the working
// number from one buffer and writes the halved number to the other, and the
// two change roles for the next pass.
//
// The stopwatch reports once the arena's frame is closed, so that a report
// writer of the host's may call the library again.
integers DecimalToBits(std::string_view digits) {
  integers result;
  DecimalToBits(digits, result);
  return result;
}

void DecimalToBits(std::string_view digits, integers& number) {
  StopWatch("");
  {
    arena::frame call;
    const std::span<const std::int32_t> bits = HalvedIntoBits(call, digits);
    number.assign(bits.begin(), bits.end());
  }
  StopWatch("bitmap");
}

std::string DoubleDecimal(std::string_view digits, bool carry) {
  // The empty text has no first digit for the carry to go out of.
  if (digits.empty()) return carry ? "1" : "";
  arena::frame call;
  const std::size_t n = digits.size();
  digittext working{arena::Take<std::uint8_t>(call, 1 + n + 1 + DigitBlock), 1, 1 + n};
  std::transform(digits.begin(), digits.end(), working.t + working.begin,
                 [](char c) { return static_cast<std::uint8_t>(DigitValue(c)); });
  DoubleInPlace(working, carry);
  std::string doubled(working.end - working.begin, '0');
  std::transform(working.t + working.begin, working.t + working.end, doubled.begin(),
                 [](std::uint8_t d) { return static_cast<char>('0' + d); });
  return doubled;
}

// Horner's scheme from the highest position down: one doubling per position,
// with the bit of that position as the carry-in. The text is built in place:
// a doubling works out every digit side by side, since the carry that enters
// a digit is decided by whether the digit after it is 5 or more, and a carry
// out of the first digit puts a 1 in front.
std::string BitsToDecimal(const integers& a) {
  StopWatch("");
  if (a.empty()) return "0";
  std::string text = DoubledIntoDecimal(a);
  StopWatch("decimaal");
  return text;
}

std::uint64_t halving::DigitsHalved() {
  return digitsHalved;
}

}  // namespace Devedizu
