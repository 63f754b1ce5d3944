// The digits that DecimalToBits's halving passes have gone over on this thread: a seam for the
// tests.
//
// The count takes in all passes of all calls together. The passes run
// from the first non-zero digit on, so leading zeros cost one pass and no
// more; tests hold the count to that, where a clock could only hint at it.
#pragma once

#include <cstdint>

namespace Devedizu::halving {

std::uint64_t DigitsHalved();

}  // namespace Devedizu::halving
