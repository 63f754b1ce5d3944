// The addition's two steps done one entry at a time, the plain reference
// that the merge and carry paths are checked against.
#pragma once

#include "Devedizu/integers.hpp"

namespace onebyone {

// The merge, one entry a step: the smaller of the two heads, a's on a tie,
// each entry taken marked used with a sentinel above both lists.
Devedizu::integers Merge(Devedizu::integers a, Devedizu::integers b);

// The carry pass over a merged list, one entry a step.
Devedizu::integers Carry(const Devedizu::integers& merged);

}  // namespace onebyone
