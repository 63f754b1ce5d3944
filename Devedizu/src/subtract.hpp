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

}  // namespace Devedizu::positions
