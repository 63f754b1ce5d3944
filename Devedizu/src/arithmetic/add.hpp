// The addition on raw position lists, for the subtraction, the division, the product and the tests.
#pragma once

#include <cstddef>

#include "core/lists.hpp"
#include "kernels/merge_carry.hpp"

namespace Devedizu::positions {

// out[0..) = a + b on the general path, for working arrays of any kind:
// merges them into out with the plain merge, which uses them up, and folds
// the carries there with the plain carry pass. Gives the length of the sum;
// out has room for a.size() + b.size() entries and shares no storage with a
// or b. On canonical inputs it gives what AddInto gives.
std::size_t AddUsingUp(working a, working b, working out);

// out[0..) = a + b for canonical a and b, which it leaves as they were, on
// the chosen kernel (kernels/choice.hpp): what AddUsingUp gives, without the
// sentinel fill that uses its inputs up, for working arrays that are read
// again or that nothing reads afterwards. out has room for a.size() +
// b.size() entries, and shares no storage with a or b. Gives the length of
// the sum.
std::size_t AddInto(padded a, padded b, working out);

// out[0..) = a + b.list * 2^b.by, the same for a shifted list b
// (kernels/merge_carry.hpp), whose entries, each of b.list plus b.by
// modulo 2^32, are canonical: what AddInto gives for those entries written out, without
// writing them. out has room for a.size() + b.list.size() entries and
// shares no storage with a or b.list. Gives the length of the sum.
std::size_t AddShiftedInto(padded a, kernels::shifted b, working out);

}  // namespace Devedizu::positions
