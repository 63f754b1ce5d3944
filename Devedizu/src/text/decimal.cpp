// The decimal conversions: halving the digits once per bit, doubling them once per position.

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "Devedizu/decimal.hpp"
#include "Devedizu/stopwatch.hpp"
#include "core/arena.hpp"
#include "core/targets.hpp"
#include "text/halving_count.hpp"

namespace Devedizu {

namespace {

// Anything but "0" to "9" reads as 0, so that text that is not a number still
// gives a number and every working digit stays within 0 to 9.
int DigitValue(char c) {
  const unsigned value = static_cast<unsigned char>(c) - unsigned{'0'};
  return value < 10 ? static_cast<int>(value) : 0;
}

// The digits gone over by this thread's halving passes, and the passes.
thread_local std::uint64_t digitsHalved = 0;
thread_local std::uint64_t halvingPasses = 0;

// ---- Limbs -------------------------------------------------------------------

// The passes hold the working number nine decimal digits to a limb, base
// 10^9, the most significant limb first: a pass still halves or doubles the
// whole number once, but over a ninth of the places that one digit a byte
// takes, and a vector of eight limbs carries 72 digits where one of 32 bytes
// carried 32. Nine digits is the most that a 32-bit limb holds with a limb
// doubled plus a carry below 2 * 10^9 < 2^31, so that every limb a pass
// reads or makes is a signed 32-bit value. A pass's choices are then the
// sign of a difference, an arithmetic shift, which every vector unit has and
// which every compiler keeps in the vector registers.
using limb = std::int32_t;
constexpr std::size_t LimbDigits = 9;
constexpr limb LimbBase = 1000000000;
constexpr limb HalfBase = LimbBase / 2;

// Eight limbs side by side, as the compiler's own vector type: one register
// in the AVX2 clone, two in the baseline of x86-64 and of 64-bit ARM. A pass
// works through whole vectors, so that it ends on a whole vector rather than
// on a scalar tail: the halving's limbs end on a whole vector, and the
// doubling's are followed by a vector that takes the overrun. Those limbs
// start as zeros, and every limb a pass writes stays below 10^9 when the
// ones it reads do, so the overrun never overflows either.
using limbvector __attribute__((vector_size(32))) = limb;
constexpr std::size_t VectorLimbs = sizeof(limbvector) / sizeof(limb);
static_assert(halving::DigitsPerGroup == VectorLimbs * LimbDigits,
              "a pass's group of digits is a vector of limbs");

// Writes the limbs of digits[0..n) into limbs: ceil(n / 9) of them, the last
// nine digits in the last limb and the first n - 9 (count - 1) in the first,
// so that the limbs line up with the text's last digit.
void ReadLimbs(std::string_view digits, limb* limbs) {
  const std::size_t n = digits.size();
  const std::size_t count = (n + LimbDigits - 1) / LimbDigits;
  std::size_t c = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t width = k == 0 ? n - (count - 1) * LimbDigits : LimbDigits;
    limb value = 0;
    for (const std::size_t end = c + width; c < end; ++c)
      value = 10 * value + DigitValue(digits[c]);
    limbs[k] = value;
  }
}

// The decimal digits of a limb, "0" being one.
std::size_t DigitCount(limb value) {
  std::size_t digits = 1;
  for (; value >= 10; value /= 10)
    ++digits;
  return digits;
}

// Writes limbs[0..count) as decimal digits into text: the first limb in
// `width` digits, zeros in front, and each other in nine.
void WriteLimbs(const limb* limbs, std::size_t count, std::size_t width, char* text) {
  for (std::size_t k = 0; k < count; ++k) {
    limb value = limbs[k];
    const std::size_t digits = k == 0 ? width : LimbDigits;
    for (std::size_t i = digits; i-- > 0; value /= 10)
      text[i] = static_cast<char>('0' + value % 10);
    text += digits;
  }
}

// ---- Halving -----------------------------------------------------------------

// The halving passes run Sweep of them at a time over each vector of limbs,
// while it is in the registers, so that they go over memory once per Sweep
// passes. One pass at a time, each pass waited for the one before it: it
// reads the limbs before a vector's limbs across two vectors that the pass
// before it has just stored, which the processor cannot hand on from its
// stores, and which it then reads only once they have reached the cache.
//
// What a vector needs from outside itself is the parity of the limb before
// each of its limbs, as that limb stands before each pass. After j passes, a
// limb a with the limb p before it is a / 2^j, rounded down, plus the
// remainders that entered it, (p mod 2^j) * 10^9 / 2^j; 10^9 / 2^j is even
// for j up to 8, so before pass j of a sweep the limb's parity is bit j of a
// as the sweep found it. So each vector takes its passes one after the
// other, every pass halving every limb of it, with the remainders that
// enter them read from the limbs before them as the sweep found them; and
// the remainders of the last limb, the bits that the passes give, are its
// lowest Sweep bits.
constexpr int Sweep = 8;

// Halves the limbs t[s..m) `Passes` times in place, t[s - 1] being 0 and s
// and m whole vectors: pass j makes every limb half of itself, rounded down,
// plus half the base when the limb before it is odd, the remainder 1 entering
// it as 10^9. The vectors go from the last to the first, so that each reads
// the limb before it before that limb's own vector is written.
template <int Passes>
inline void HalveLimbs(limb* t, std::size_t s, std::size_t m) {
  static_assert(Passes >= 1 && Passes <= 9,
                "before pass j a limb's parity is its bit j for j <= 8");
  for (std::size_t i = m; i > s;) {
    i -= VectorLimbs;
    limbvector self, before;
    std::memcpy(&self, t + i, sizeof self);
    std::memcpy(&before, t + i - 1, sizeof before);
    for (int j = 0; j < Passes; ++j)
      self = (self >> 1) + (((before << (31 - j)) >> 31) & HalfBase);
    std::memcpy(t + i, &self, sizeof self);
  }
}

// The halving passes of DecimalToBits over the limbs t[0..m) of a text of
// `digits` digits, lined up with the last limb, m a whole number of vectors
// and t[-1] 0. Stores the positions of the 1-bits in `positions`, which has
// room for one per pass, and gives their number.
DEVEDIZU_WIDE_VECTORS
std::size_t HalvingPasses(limb* t, std::size_t m, std::size_t digits, std::int32_t* positions) {
  const std::size_t last = m - 1;
  // f, the first non-zero limb. Zeros halve to zeros, and a limb d halves to
  // 0 only when it is 1, when the limb after it takes in half the base: so a
  // pass moves f on by one limb at most. A pass goes from the vector of f,
  // the limbs before it being zeros that would stay zeros.
  std::size_t f = 0;
  while (t[f] == 0) {
    if (f == last) return 0;
    ++f;
  }
  std::size_t count = 0;
  std::int64_t position = 0;
  std::uint64_t halved = 0;
  std::uint64_t passes = 0;
  // Invariant: the working number is the text's value divided by
  // 2^position, rounded down. Stores each position unconditionally and keeps
  // it only when its bit is 1, without a branch (core/positions.hpp).
  const auto keep = [&](std::uint32_t remainders, int k) {
    for (int j = 0; j < k; ++j) {
      positions[count] = static_cast<std::int32_t>(position + j);
      count += (remainders >> j) & 1;
    }
    position += k;
  };
  const auto over = [&](std::size_t s, int k) {
    halved += static_cast<std::uint64_t>(k) * std::min(digits, (m - s) * LimbDigits);
    passes += static_cast<std::uint64_t>(k);
  };
  const auto mark = [&] { return f & ~(VectorLimbs - 1); };
  // The first pass goes over every limb, the leading zeros too.
  keep(static_cast<std::uint32_t>(t[last]), 1);
  HalveLimbs<1>(t, 0, m);
  over(0, 1);
  while (f < last && t[f] == 0)
    ++f;
  // While a limb before the last is not zero, the number is at least 10^9
  // and has 30 bits or more; the last limb alone has as many passes left as
  // it has bits, and no sweep halves a number that a pass of it made zero.
  // The test of the position stops only a text of more than 646 million
  // digits, whose higher bits would not fit.
  while (position + Sweep - 1 <= MaxPosition &&
         (f < last || std::bit_width(static_cast<std::uint32_t>(t[last])) >= Sweep)) {
    const std::size_t s = mark();
    keep(static_cast<std::uint32_t>(t[last]), Sweep);
    HalveLimbs<Sweep>(t, s, m);
    over(s, Sweep);
    while (f < last && t[f] == 0)
      ++f;
  }
  // The last bits of the last limb one pass at a time, and those next to the
  // highest position.
  while (position <= MaxPosition && (f < last || t[last] != 0)) {
    const std::size_t s = mark();
    keep(static_cast<std::uint32_t>(t[last]), 1);
    HalveLimbs<1>(t, s, m);
    over(s, 1);
    if (f < last && t[f] == 0) ++f;
  }
  digitsHalved += halved;
  halvingPasses += passes;
  return count;
}

// ---- Doubling ----------------------------------------------------------------

// A short number's doubling passes wait on each other as the halving passes
// did, each reading the limbs after a vector's limbs across two vectors that
// the pass before it has just stored; so they, too, run a few at a time over
// each vector while it is in the registers. What a vector needs from outside
// itself is whether the limb after each of its limbs is half the base or
// more before each pass: the carry that enters the limb. After j passes, the
// limb after it, a, is 2^j a plus the carries that entered it, fewer than
// 2^j, modulo 10^9; whether that is half the base or more is bit 0 of
// (2^(j + 1) a + twice those carries) / 10^9, rounded down, and the carries
// cannot change it while 10^9 / 2^(j + 1) is a whole number, for j up to 8.
// So each vector takes its passes one after the other, every pass doubling
// every limb of it, with the carries that enter them worked out from the
// limbs after them as the sweep found them, each doubled as often without
// the carries that enter it. That costs a second doubling a pass; the passes
// over a long number wait less on each other than they cost, and go one at
// a time.

// Doubles the limbs t[s..e) `Passes` times in place, the limbs from t[e] on
// holding the carries that enter the last limb, and writes up to a vector
// past it: t[e] is the sum, over the passes j, of 10^9 / 2^(j + 1) for each
// pass that carries in, and the limbs after it are 0. Pass j makes every limb
// twice itself less 10^9 when it is half the base or more, plus the carry of
// the limb after it; a lane whose limb is half the base or more is -1 in
// HalfBase - 1 - limb shifted down by 31, and 0 otherwise. Each vector is
// read whole before it is written, and the limb after it is not written
// before the next vector is read. A carry out of t[s] is lost; the caller
// keeps a zero limb in front of the number for it.
template <int Passes>
inline void DoubleLimbs(limb* t, std::size_t s, std::size_t e) {
  static_assert(Passes >= 1 && Passes <= 9, "the carries are those of a / 10^9 to 2^-9");
  for (std::size_t i = s; i < e; i += VectorLimbs) {
    limbvector self, after;
    std::memcpy(&self, t + i, sizeof self);
    std::memcpy(&after, t + i + 1, sizeof after);
    for (int j = 0; j < Passes; ++j) {
      const limbvector out = (HalfBase - 1 - self) >> 31;
      const limbvector in = (HalfBase - 1 - after) >> 31;
      self = self + self - (out & LimbBase) - in;
      after = after + after - (in & LimbBase);
    }
    std::memcpy(t + i, &self, sizeof self);
  }
}

// A decimal number as limbs, with room to grow at the front: the limbs are
// t[begin..end), end never moves, at least one zero limb stands before
// begin, and the carries' limb and a vector follow end.
struct limbtext {
  limb* t;
  std::size_t begin;
  std::size_t end;
};

// The carry that enters pass j of a sweep, as DoubleLimbs reads it after the
// last limb.
constexpr limb CarryIn(bool carry, int j) {
  return (LimbBase >> (j + 1)) & -static_cast<limb>(carry);
}

// `Passes` doublings of the working number, `carries` being what DoubleLimbs
// reads after the last limb: the limbs change in place, and a carry out of
// the first limb makes the zero limb before it a limb of the number. Fewer
// than 30 passes make the number less than 2^30 times larger, so it grows by
// one limb at most.
template <int Passes>
inline void DoubleInPlace(limbtext& working, limb carries) {
  working.t[working.end] = carries;
  DoubleLimbs<Passes>(working.t, working.begin - 1, working.end);
  if (working.t[working.begin - 1] != 0) --working.begin;
}

// The doublings of BitsToDecimal, from the highest position of `a` down to
// position 0, each with the bit of its position as the carry-in; the number
// starts as 0 and has room for a limb in front per nine digits it can reach.
DEVEDIZU_WIDE_VECTORS
void DoublingPasses(const integers& a, limbtext& working) {
  std::int32_t p = a.back();
  // k counts the entries not yet matched; entries are matched from the last
  // one down, each when p reaches it. The test of p only matters when the
  // invariant is broken: an entry that is not below the one matched before,
  // or is negative, is never reached, and p must not go below 0 waiting for it.
  std::size_t k = a.size();
  // Without a branch: the bits of a sweep are as random as the number's, and
  // a branch on each would be mispredicted half the time.
  const auto carry = [&] {
    const bool bit = (k > 0) & (p == a[k > 0 ? k - 1 : 0]);
    k -= bit ? 1 : 0;
    --p;
    return bit;
  };
  const auto sweep = [&]<int Passes>() {
    limb carries = 0;
    for (int j = 0; j < Passes; ++j)
      carries += CarryIn(carry(), j);
    DoubleInPlace<Passes>(working, carries);
  };
  // As many passes to a sweep as paid in time on numbers of so many vectors:
  // four up to 3 vectors and two up to 10 paid with AVX2, and cost the
  // baseline of x86-64 nothing that showed; but no more than there are
  // positions left.
  while (p >= 0) {
    const std::size_t vectors = (working.end - working.begin) / VectorLimbs + 1;
    if (vectors <= 3 && p >= 3)
      sweep.operator()<4>();
    else if (vectors <= 10 && p >= 1)
      sweep.operator()<2>();
    else
      sweep.operator()<1>();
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

  // The working number as limbs lined up with the end of whole vectors,
  // zeros in front of them, and a vector of zeros before those; so every
  // vector is aligned as the arena aligns its blocks.
  const std::size_t count = (n + LimbDigits - 1) / LimbDigits;
  const std::size_t m = (count + VectorLimbs - 1) / VectorLimbs * VectorLimbs;
  limb* const room = arena::Take<limb>(call, VectorLimbs + m);
  std::fill(room, room + VectorLimbs + m - count, limb{0});
  limb* const t = room + VectorLimbs;
  ReadLimbs(text, t + m - count);
  const std::size_t bits = m == 0 ? 0 : HalvingPasses(t, m, n, positions);
  return {positions, bits};
}

// The doublings of BitsToDecimal over the non-empty a, in the thread's
// arena.
//
// There are at most a.back() + 1 doublings. After j of them the number is
// below 2^j, so it has at most j / 3 + 1 digits (log10 2 < 1/3), and a limb
// for every nine of them or fewer; the first doubling, which is the only one
// that can leave the 0 as it is, does not lengthen it.
std::string DoubledIntoDecimal(const integers& a) {
  arena::frame call;
  const std::int64_t doublings = std::max<std::int64_t>(0, std::int64_t{a.back()} + 1);
  const auto maxLimbs = static_cast<std::size_t>(doublings / 3 + 1) / LimbDigits + 1;
  // A zero limb in front of the most limbs the number reaches, and after
  // them the carries' limb and a vector.
  const std::size_t end = 1 + maxLimbs;
  limb* const t = arena::Take<limb>(call, end + 1 + VectorLimbs);
  std::fill(t, t + end + 1 + VectorLimbs, limb{0});
  // The number starts as 0: the first doubling, whose carry is the highest
  // bit, makes 1, and the first limb is never 0 after it.
  limbtext working{t, end - 1, end};
  DoublingPasses(a, working);
  const std::size_t count = working.end - working.begin;
  const std::size_t width = DigitCount(t[working.begin]);
  std::string text(width + (count - 1) * LimbDigits, '0');
  WriteLimbs(t + working.begin, count, width, text.data());
  return text;
}

}  // namespace

// ---- The public routines -----------------------------------------------------

// Halving a decimal text yields its lowest bit as the remainder, so each pass
// over the digits gives one bit, from position 0 upward.
//
// A pass works out every limb side by side: the remainder that enters a
// limb is the parity of the limb before it, as that limb stood before the
// pass, so no limb waits for the one before it. The passes change the
// working number in place, going from its last limb to its first.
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

// The text's digits as limbs, doubled once in place. The first limb holds
// the text's first digits, as many as make the rest whole limbs; a first limb
// of fewer than nine digits stays below half the base, and its double in
// the same number of digits, or one more with a 1 in front. A first limb of
// nine may carry out, and a 1 goes in front as a limb of its own.
std::string DoubleDecimal(std::string_view digits, bool carry) {
  // The empty text has no first digit for the carry to go out of.
  if (digits.empty()) return carry ? "1" : "";
  arena::frame call;
  const std::size_t n = digits.size();
  const std::size_t count = (n + LimbDigits - 1) / LimbDigits;
  const std::size_t end = 1 + count;
  limb* const t = arena::Take<limb>(call, end + 1 + VectorLimbs);
  t[0] = 0;
  std::fill(t + end, t + end + 1 + VectorLimbs, limb{0});
  ReadLimbs(digits, t + 1);
  limbtext working{t, 1, end};
  DoubleInPlace<1>(working, CarryIn(carry, 0));
  const std::size_t first = n - (count - 1) * LimbDigits;
  const std::size_t width = working.begin == 0 ? 1 : std::max(first, DigitCount(t[working.begin]));
  std::string doubled(width + (working.end - working.begin - 1) * LimbDigits, '0');
  WriteLimbs(t + working.begin, working.end - working.begin, width, doubled.data());
  return doubled;
}

// Horner's scheme from the highest position down: one doubling per position,
// with the bit of that position as the carry-in. The number is built in
// place: a doubling works out every limb side by side, since the carry that
// enters a limb is decided by whether the limb after it is half the base or
// more, and a carry out of the first limb puts a 1 in front.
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

std::uint64_t halving::PassesMade() {
  return halvingPasses;
}

}  // namespace Devedizu
