#include "Devedizu/bits.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "console.hpp"

namespace Devedizu {

bool TimingOn = false;
std::int32_t TimingStart = 0;
ClockReader ReadClock = LocalTimeOfDay;

namespace {

// Anything but "0" to "9" reads as 0, so that text that is not a number still
// gives a number and every working digit stays within 0 to 9.
int DigitValue(char c) {
  const unsigned value = static_cast<unsigned char>(c) - unsigned{'0'};
  return value < 10 ? static_cast<int>(value) : 0;
}

constexpr std::int32_t MillisecondsPerDay = 86400000;

}  // namespace

// Halving a decimal text yields its lowest bit as the remainder, so each pass
// over the digits gives one bit, from position 0 upward.
integers DecimalToBits(std::string_view digits) {
  StopWatch("");

  // A decimal digit carries log2(10) = 3.32 bits, rounded to 3, so 3 + 1 bits
  // per digit are room enough for any text, "9" included; the loop never has
  // to grow the result. No result holds more than the positions 0 to
  // MaxPosition, whatever the length of the text.
  constexpr std::size_t PositionsPerDigit = 4;
  constexpr std::size_t MostPositions = std::size_t{MaxPosition} + 1;
  integers result;
  result.reserve(digits.size() < MostPositions / PositionsPerDigit
                     ? digits.size() * PositionsPerDigit
                     : MostPositions);

  // The working number, as digit values rather than characters.
  std::string work(digits.size(), '\0');
  std::transform(digits.begin(), digits.end(), work.begin(),
                 [](char c) { return static_cast<char>(DigitValue(c)); });

  const auto nonZero = [](char d) { return d != 0; };
  auto start = work.begin();  // no digit before it is non-zero
  // Invariant: the working number is the text's value divided by
  // 2^position, rounded down. The test of the position stops only a text of
  // more than 646 million digits, whose higher bits would not fit.
  std::int64_t position = 0;
  while (std::find_if(start, work.end(), nonZero) != work.end() && position <= MaxPosition) {
    int r = 0;
    for (auto d = start; d != work.end(); ++d) {
      const int v = *d + 10 * r;
      *d = static_cast<char>(v / 2);
      r = v % 2;
    }
    // The mark stays put when nothing non-zero is left; the loop test then
    // ends the conversion.
    if (const auto next = std::find_if(start, work.end(), nonZero); next != work.end())
      start = next;
    if (r == 1) result.push_back(static_cast<std::int32_t>(position));
    ++position;
  }

  StopWatch("bitmap");
  return result;
}

std::string DoubleDecimal(std::string_view digits, bool carry) {
  // Room for the extra leading digit, so that putting it in front moves the
  // digits but does not reallocate.
  std::string t;
  t.reserve(digits.size() + 1);
  t.assign(digits);
  int c = carry ? 1 : 0;
  for (auto d = t.rbegin(); d != t.rend(); ++d) {
    int v = 2 * DigitValue(*d) + c;
    c = v > 9 ? 1 : 0;
    if (c == 1) v -= 10;
    *d = static_cast<char>('0' + v);
  }
  if (c == 1) t.insert(t.begin(), '1');
  return t;
}

// Horner's scheme from the highest position down: one doubling per position,
// with the bit of that position as the carry-in.
std::string BitsToDecimal(const integers& a) {
  StopWatch("");
  if (a.empty()) return "0";

  // t starts as "0", so the first doubling, whose carry is the highest bit,
  // makes "1" and the text never has a leading zero.
  std::string t = "0";
  std::int32_t p = a.back();
  // k counts the entries not yet matched; entries are matched from the last
  // one down, each when p reaches it. The test of p only matters when the
  // invariant is broken: an entry that is not below the one matched before,
  // or is negative, is never reached, and p must not go below 0 waiting for it.
  std::size_t k = a.size();
  while (k > 0 && p >= 0) {
    const bool bit = p == a[k - 1];
    if (bit) --k;
    t = DoubleDecimal(t, bit);
    --p;
  }
  // The doublings for the positions below the lowest entry.
  while (p >= 0) {
    t = DoubleDecimal(t, false);
    --p;
  }

  StopWatch("decimaal");
  return t;
}

bool LessBits(const integers& a, const integers& b) {
  if (a.empty()) return !b.empty();
  if (b.empty()) return false;
  // The highest positions decide: the first pair from the top that differs,
  // or the array that runs out first.
  auto i = a.size();
  auto j = b.size();
  for (;;) {
    if (i == 0) return j != 0;
    if (j == 0) return false;
    --i;
    --j;
    if (a[i] != b[j]) return a[i] < b[j];
  }
}

bool EqualBits(const integers& a, const integers& b) {
  return a == b;
}

integers CopyBits(const integers& a) {
  return integers(a.begin(), a.end());
}

std::int32_t LocalTimeOfDay() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto seconds = floor<std::chrono::seconds>(now);
  const auto millisecond = round<milliseconds>(now - seconds);
  const std::time_t calendar = system_clock::to_time_t(seconds);
  std::tm local{};
  if (localtime_r(&calendar, &local) == nullptr) return 0;
  const std::int64_t sinceMidnight =
      (std::int64_t{local.tm_hour} * 3600 + std::int64_t{local.tm_min} * 60 + local.tm_sec) * 1000 +
      millisecond.count();
  // Rounding 23:59:59.9995 or later to the nearest millisecond reaches the
  // next midnight, which is 0.
  return static_cast<std::int32_t>(sinceMidnight % MillisecondsPerDay);
}

void StopWatch(std::string_view label) {
  if (!TimingOn) return;
  if (label.empty()) {
    TimingStart = ReadClock();
    return;
  }
  // Taken as a 32-bit difference, wrapped, exactly as the two clock readings
  // give it: across midnight it comes out negative.
  const auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadClock()) -
                                                 static_cast<std::uint32_t>(TimingStart));
  console::WriteLine("[ ", label, " : ", elapsed, " ms ]");
}

}  // namespace Devedizu
