// How much digit work DecimalToBits has done on this thread: the digits its
// halving passes went over, all passes of all calls together. The passes run
// from the first non-zero digit on, so leading zeros cost one pass and no
// more; tests hold the count to that, where a clock could only hint at it.
#pragma once

#include <cstdint>

namespace Devedizu::halving {

std::uint64_t DigitsHalved();

}  // namespace Devedizu::halving
