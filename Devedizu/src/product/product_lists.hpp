// What the product's split and its tree share: the lists they pass, the check at the top, the
// widths and rooms of products, the copies moved up or down.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Devedizu/integers.hpp"
#include "core/arena.hpp"
#include "core/lists.hpp"
#include "core/positions.hpp"

namespace Devedizu::positions {

// Throws the product's std::overflow_error.
[[noreturn]] void ProductTooLarge();

// A partial result whose last entry is above MaxPosition makes the product
// too large; for canonical factors it is MaxPosition + 1, held in the int32.
inline void CheckTop(const std::int32_t* sum, std::size_t length) {
  if (length > 0 && sum[length - 1] > MaxPosition) ProductTooLarge();
}

// The positions from the canonical, non-empty a's lowest to its highest.
inline std::uint64_t Width(bare a) {
  return static_cast<std::uint64_t>(std::int64_t{a.back()} - a.front() + 1);
}

// The most entries a product of the canonical, non-empty a and b can have:
// no more than the pairs of their entries, and no more than the positions
// from la + lb to ta + tb + 1.
inline std::size_t ProductRoom(bare a, bare b) {
  const std::uint64_t pairs = std::uint64_t{a.size()} * b.size();
  return static_cast<std::size_t>(std::min(pairs, Width(a) + Width(b)));
}

// to's first entries = from's entries + by, in whole blocks that run into
// the slack of both, for lists whose entries stay from 0 to MaxPosition + 1:
// the sums and parts that the tree and the split move up and down. to has
// room for them all.
void MoveBy(padded from, std::int64_t by, working to);

}  // namespace Devedizu::positions
