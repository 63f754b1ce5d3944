// The subtraction's layer on raw position lists, for the division and the
// tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "Devedizu/bits.hpp"
#include "clones.hpp"
#include "positions.hpp"

namespace Devedizu::positions {

// |a - b| into out, using up a and b, which share no storage with out and
// have the slack after their ends: the smaller of the two becomes the copy
// that carries the end marker. Gives the length of the difference; out grows
// as needed.
std::size_t SubtractUsingUp(std::span<std::int32_t> a, std::span<std::int32_t> b, integers& out,
                            Inputs inputs);

// The positions from lo to top at which the canonical s[0..sn - 1) has a 0
// bit, into c, which has room for top - lo + 1 entries and a block of 8
// more; s[sn - 1] is the end marker -1. Gives their number.
std::size_t ComplementInto(const std::int32_t* s, std::size_t sn, std::int32_t lo, std::int32_t top,
                           std::int32_t* c);

// The division's subtraction R - D, in place: R is rest[0..length), D =
// lined = B * 2^shift <= R for a canonical divisor B, divisorComplement is
// B's complement over [B's lowest, B's highest] (ComplementInto) with the
// slack after it. R and D are canonical; rest has the slack and room for the
// entries of R below D's lowest position, plus twice the span from there to
// R's highest and two blocks of 8. `below` counts leading entries of R that
// take in every entry below D's lowest position (the division's steps lower
// it from one to the next; length will do) and becomes the number of those
// below it, which R - D keeps as they are. Gives the length of R - D, which
// then fills rest; the list is the one SubtractUsingUp gives.
std::size_t SubtractLinedUp(std::int32_t* rest, std::size_t length, std::size_t& below,
                            std::span<const std::int32_t> lined,
                            std::span<const std::int32_t> divisorComplement, std::int32_t shift);

}  // namespace Devedizu::positions
