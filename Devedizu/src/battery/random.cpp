// The battery's random decimal generator.
#include "Devedizu/random.hpp"

namespace Devedizu {

std::uint32_t RandomState = 0;

namespace {

// One draw: the state steps on, and the draw's value x is state / 2^32. The
// digit is 10x taken to the nearest whole number, a half going to the even
// neighbour, then modulo 10. 10x = 10 * state / 2^32 is worked out on the
// integers: its whole part is the top word of 10 * state and its fraction the
// bottom word. That gives what rounding the exact real 10x would give, without
// depending on the floating-point rounding mode.
char DrawDigit() {
  RandomState = RandomState * 134775813u + 1u;
  const std::uint64_t tenfold = std::uint64_t{RandomState} * 10;
  const std::uint64_t whole = tenfold >> 32;
  const std::uint64_t fraction = tenfold & 0xFFFFFFFFu;
  constexpr std::uint64_t Half = std::uint64_t{1} << 31;
  // Rounded up above a half, and at a half when that makes it even; worked
  // out without a branch (core/positions.hpp).
  const std::uint64_t up = static_cast<std::uint64_t>(fraction > Half) |
                           (static_cast<std::uint64_t>(fraction == Half) & whole);
  return static_cast<char>('0' + (whole + (up & 1)) % 10);
}

}  // namespace

std::string RandomDecimal(std::int32_t count) {
  if (count <= 0) return {};
  std::string text(static_cast<std::size_t>(count), '0');
  for (char& digit : text)
    digit = DrawDigit();
  // Every digit "0" gives the empty text: find gives npos, and erasing up to
  // npos erases everything.
  text.erase(0, text.find_first_not_of('0'));
  return text;
}

}  // namespace Devedizu
