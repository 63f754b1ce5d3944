// What the product's split and its tree share: the lists they pass, the check at the top, the
// widths and rooms of products, the copies moved up or down.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "Devedizu/integers.hpp"

namespace Devedizu::positions {

// A factor or a part read, and a product or a sum made, in the arena.
using list = std::span<const std::int32_t>;
using made = std::span<std::int32_t>;

// Throws the product's std::overflow_error.
[[noreturn]] void ProductTooLarge();

// A partial result whose last entry is above MaxPosition makes the product
// too large; for canonical factors it is MaxPosition + 1, held in the int32.
inline void CheckTop(const std::int32_t* sum, std::size_t length) {
  if (length > 0 && sum[length - 1] > MaxPosition) ProductTooLarge();
}

// The positions from the canonical, non-empty a's lowest to its highest.
inline std::uint64_t Width(list a) {
  return static_cast<std::uint64_t>(std::int64_t{a.back()} - a.front() + 1);
}

// The most entries a product of the canonical, non-empty a and b can have:
// no more than the pairs of their entries, and no more than the positions
// from la + lb to ta + tb + 1.
inline std::size_t ProductRoom(list a, list b) {
  const std::uint64_t pairs = std::uint64_t{a.size()} * b.size();
  return static_cast<std::size_t>(std::min(pairs, Width(a) + Width(b)));
}

// to[0..n) = from[0..n) + by, in whole blocks that run into the slack of
// both, for lists whose entries stay from 0 to MaxPosition + 1: the sums and
// parts that the tree and the split move up and down.
void MoveBy(const std::int32_t* from, std::size_t n, std::int64_t by, std::int32_t* to);

}  // namespace Devedizu::positions
