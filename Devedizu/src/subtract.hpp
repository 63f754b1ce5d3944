// The subtraction on raw position lists, for the division and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "arena.hpp"

namespace Devedizu::positions {

// The end marker. The complement walk reads the smaller operand up to an
// entry it cannot meet; so that the walk needs no test of the index, the
// operand ends in one such entry, -1, which no position equals, written in
// the slack after its last entry.
inline constexpr std::int32_t EndMarker = -1;

// |a - b| for working arrays a and b with the slack after their ends, which
// it uses up: the smaller of the two takes the end marker. With `canonical`
// both keep the invariant, and the additions take the kernels; otherwise
// the general path. The difference lies in storage taken from f, as do the
// smaller operand's complement and the complement plus its lowest position;
// it shares none with a or b.
std::span<std::int32_t> SubtractUsingUp(arena::frame& f, std::span<std::int32_t> a,
                                        std::span<std::int32_t> b, bool canonical);

// The positions from lo to top at which the canonical s[0..sn - 1) has a 0
// bit, into c, which has room for top - lo + 1 entries and a block more;
// s[sn - 1] is the end marker. Gives their number.
std::size_t ComplementInto(const std::int32_t* s, std::size_t sn, std::int32_t lo, std::int32_t top,
                           std::int32_t* c);

// The division's working remainder, canonical: entries[0..length), in
// storage with room for what a subtraction may write into it (the entries
// below the lined-up divisor are the remainder's own, and the rest spans no
// more than twice the divisor; see SubtractLinedUp). `below` counts leading
// entries that take in every entry below the next lined-up divisor's lowest
// position: the division's steps lower that position from one to the next,
// and `length` will do before the first.
struct remainder {
  std::int32_t* entries;
  std::size_t length;
  std::size_t below;
};

// The division's lined-up divisor D = B * 2^shift for a canonical divisor B:
// its entries (with the slack after them), B's complement over [B's lowest,
// B's highest] (ComplementInto, with the slack), and the shift.
struct linedup {
  std::span<const std::int32_t> entries;
  std::span<const std::int32_t> divisorComplement;
  std::int32_t shift;
};

// The division's subtraction R - D, in place, for D <= R: rest has room for
// the entries of R below D's lowest position, plus twice the span from there
// to R's highest and two blocks. Afterwards rest holds R - D, the list that
// SubtractUsingUp gives, and `below` the number of its entries below D's
// lowest position, which R - D keeps as they were. The scratch comes from a
// frame of its own inside f.
void SubtractLinedUp(arena::frame& f, remainder& rest, const linedup& d);

}  // namespace Devedizu::positions
