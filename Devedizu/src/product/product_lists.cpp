// What the product's split and its tree share: the failure at the top, the copy compiled for the
// widest vectors, and the count of the ways taken.

#include "product/product_lists.hpp"

#include <cstring>
#include <stdexcept>

#include "core/positions.hpp"
#include "core/require.hpp"
#include "core/targets.hpp"
#include "product/product_ways.hpp"

namespace Devedizu::positions {

constinit thread_local ways taken = {0, 0, 0, 0};

[[noreturn]] void ProductTooLarge() {
  throw std::overflow_error("MultiplyBits: the product needs a position above MaxPosition");
}

namespace {

// MoveBy, in whole blocks that run into the slack of both, each entry plus
// `by` modulo 2^32. The tree copies about as many entries as its additions
// read: compiled here for the widest vectors (core/targets.hpp), and with no
// entry read ahead of the loop, each block is one load, one addition and one
// store, where a block loop inlined into the tree came out part vector and
// part scalar.
DEVEDIZU_WIDE_VECTORS
void MoveByBlocks(const std::int32_t* from, std::size_t n, std::int64_t by, std::int32_t* to) {
  const auto step = static_cast<std::uint32_t>(by);
  for (std::size_t i = 0; i < n; i += Block) {
    std::uint32_t block[Block];
    std::memcpy(block, from + i, sizeof block);
    for (std::uint32_t& entry : block)
      entry += step;
    std::memcpy(to + i, block, sizeof block);
  }
}

}  // namespace

// The clone is called from its own file only (core/targets.hpp).
void MoveBy(padded from, std::int64_t by, working to) {
  DEVEDIZU_REQUIRE(to.size() >= from.size());
  MoveByBlocks(from.data(), from.size(), by, to.data());
}

}  // namespace Devedizu::positions
