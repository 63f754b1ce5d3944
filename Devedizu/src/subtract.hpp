// The subtraction on raw position lists, for the division and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Devedizu/bits.hpp"
#include "positions.hpp"

namespace Devedizu::positions {

// The end marker. The complement walk reads the smaller operand up to an
// entry it cannot meet; so that the walk needs no test of the index, the
// operand ends in one such entry, -1, which no position equals, written in
// the slack after its last entry.
inline constexpr std::int32_t EndMarker = -1;

// |a - b| into out, using up a and b, which have the slack after their ends:
// the smaller of the two takes the end marker. Gives the length of the
// difference. out, complement and plusLow are working buffers, grown as
// needed: the difference, the smaller operand's complement and the
// complement plus its lowest position; none of the three may be one of the
// others or share storage with a or b.
std::size_t SubtractUsingUp(std::span<std::int32_t> a, std::span<std::int32_t> b,
                            std::vector<std::int32_t>& out, std::vector<std::int32_t>& complement,
                            std::vector<std::int32_t>& plusLow, assumptions inputs);

// The positions from lo to top at which the canonical s[0..sn - 1) has a 0
// bit, into c, which has room for top - lo + 1 entries and a block more;
// s[sn - 1] is the end marker. Gives their number.
std::size_t ComplementInto(const std::int32_t* s, std::size_t sn, std::int32_t lo, std::int32_t top,
                           std::int32_t* c);

// The division's subtraction R - D, in place: R is rest[0..length), D =
// lined = B * 2^shift <= R for a canonical divisor B, divisorComplement is
// B's complement over [B's lowest, B's highest] (ComplementInto) with the
// slack after it. R and D are canonical; rest has the slack and room for the
// entries of R below D's lowest position, plus twice the span from there to
// R's highest and two blocks. `below` counts leading entries of R that take
// in every entry below D's lowest position (the division's steps lower it
// from one to the next; length will do) and becomes the number of those
// below it, which R - D keeps as they are. Gives the length of R - D, which
// then fills rest; the list is the one SubtractUsingUp gives. complement,
// plusLow and part are working buffers, grown as needed: D's complement, that
// plus D's lowest position, and the copy of R's part that changes; none may
// be another or share storage with rest, lined or divisorComplement.
std::size_t SubtractLinedUp(std::int32_t* rest, std::size_t length, std::size_t& below,
                            std::span<const std::int32_t> lined,
                            std::span<const std::int32_t> divisorComplement, std::int32_t shift,
                            std::vector<std::int32_t>& complement,
                            std::vector<std::int32_t>& plusLow, std::vector<std::int32_t>& part);

}  // namespace Devedizu::positions
