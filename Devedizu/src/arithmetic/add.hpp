// The addition on raw position lists, for the subtraction, the division, the product and the tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/lists.hpp"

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

}  // namespace Devedizu::positions
