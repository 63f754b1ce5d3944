// How many products this thread has made by each way: a seam for the tests, counted by the split
// and by the tree.
#pragma once

#include <cstdint>

namespace Devedizu::positions {

// How many products this thread has made by each way, counted as each
// begins (a split that the sums turn down counts as the tree's), so that a
// test knows which ways a product took; and how often a stack of the tree's
// partial sums had to grow, which on canonical factors it never has (their
// room is worked out before the first sum).
struct ways {
  std::uint64_t trees;
  std::uint64_t splits;
  std::uint64_t cuts;
  std::uint64_t grown;
};
extern constinit thread_local ways taken;

}  // namespace Devedizu::positions
