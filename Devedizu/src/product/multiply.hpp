// The product's choice between the tree of shifted copies and the split, for MultiplyBits and the
// tests.
#pragma once

#include <cstddef>

#include "Devedizu/integers.hpp"
#include "core/arena.hpp"
#include "core/lists.hpp"

namespace Devedizu::positions {

// When a product splits (multiply.cpp's essay): both factors hold at least
// `threshold` entries, and, with `byCost`, the split's two sums fold enough
// that three products of them cost less than the four of the halves.
struct splitting {
  std::size_t threshold;
  bool byCost;
};

// The fewest entries of the shorter factor for which a split, or a cut of
// the wider factor into windows, is tried: measured on dense factors of 100
// to 10,000 decimal digits against the tree alone, on an x86-64 with AVX2,
// where from 128 to 384 entries did about as well, and below 128 the tree's
// steps at small lengths cost more than the split saves.
inline constexpr std::size_t SplitThreshold = 256;

// What MultiplyBits chooses by.
inline constexpr splitting Chosen = {SplitThreshold, true};

// The tree alone, as every product was before the split: a threshold that
// no factor reaches.
inline constexpr splitting TreeOnly = {~std::size_t{0}, true};

// a * b as MultiplyBits gives it (its contract, overflow and failures
// included), choosing by `how` instead of Chosen: for the tests, which hold
// the split to the tree on the same operands, and reach the split on small
// ones with a small threshold. A threshold below 2 counts as 2. Without
// byCost, sparse factors split too, and then a product costs far more than
// the tree's, up to entries times positions: for tests on factors that span
// a few times their entries.
integers MultiplyWith(const integers& a, const integers& b, splitting how);

// a * b as MultiplyWith gives it, with its checks, for any arrays without
// the slack: the product, with the slack after it, and its working storage
// from `call`, where the product stays until `call` closes.
working ProductIn(arena::frame& call, bare a, bare b, splitting how);

}  // namespace Devedizu::positions
