// The product's tree of shifted copies, below the split and the cut.
#pragma once

#include "core/arena.hpp"
#include "core/lists.hpp"

namespace Devedizu::positions {

// a * b, both non-empty, by the tree of shifted copies (product_tree.cpp's
// essay), in storage taken from f: the product with the slack after it, and
// before it the copies' buffers and the sums made once. On the canonical
// path both keep the invariant and the additions take the kernels; on the
// other, the general path's. a and b may be the caller's arrays.
working Tree(arena::frame& f, bare a, bare b, form path);

}  // namespace Devedizu::positions
