// The reproducible random decimal generator of the division battery.
#pragma once

#include "Devedizu/export.hpp"

#include <cstdint>
#include <string>

namespace Devedizu {

// State of the 32-bit linear congruential generator; 0 at program start and
// never seeded, so every run draws the same sequence. One for the whole
// program, unguarded: RandomDecimal on two threads at once races on it.
DEVEDIZU_API extern std::uint32_t RandomState;

// Draws `count` random digits and gives them without their leading zeros:
// "" when all are "0" or when count <= 0 (which draws nothing).
DEVEDIZU_API std::string RandomDecimal(std::int32_t count);

}  // namespace Devedizu
