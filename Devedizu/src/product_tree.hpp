// The product's tree of shifted copies, below the split and the cut.
#pragma once

#include "arena.hpp"
#include "product_lists.hpp"

namespace Devedizu::positions {

// a * b, both non-empty, by the tree of shifted copies (product_tree.cpp's
// essay), in storage taken from f: the product with the slack after it, and
// before it the copies' buffers and the sums made once. With `canonical`
// both keep the invariant and the additions take the kernels; otherwise the
// general path. a and b may be the caller's arrays, without the slack.
made Tree(arena::frame& f, list a, list b, bool canonical);

}  // namespace Devedizu::positions
