// The work of DecimalToBits's halving passes on this thread: a seam for the tests.
//
// The counts take in all passes of all calls together. There is one pass per
// bit of the result, up to its highest 1-bit, and none for a text of zeros.
// The passes run from the first non-zero digit on, so leading zeros cost one
// pass and no more; tests hold the counts to that, where a clock could only
// hint at it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Devedizu::halving {

// A pass goes over whole groups of this many digits, lined up with the
// text's last digit (a vector of eight limbs of nine): the group that holds
// the first non-zero digit may hold up to this many less one zeros before
// it, which the later passes go over too.
inline constexpr std::size_t DigitsPerGroup = 72;

// The digits of the text that the passes have gone over.
std::uint64_t DigitsHalved();

// The passes made.
std::uint64_t PassesMade();

}  // namespace Devedizu::halving
