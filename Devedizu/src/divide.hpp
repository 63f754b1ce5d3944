// The long division in a layout of the tests' choosing, for the tests that hold the layouts to each
// other.
#pragma once

#include "Devedizu/integers.hpp"
#include "subtract.hpp"

namespace Devedizu::positions {

// DivideBits, with the working numbers held as `held` says (subtract.hpp).
void DivideHeld(const integers& a, const integers& b, integers& quotient, integers& remainder,
                layout held);

}  // namespace Devedizu::positions
