// The addition on raw position lists, for the subtraction, the product and the tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "positions.hpp"

namespace Devedizu::positions {

// out[0..) = a[0..m) + b[0..n), using up a and b: merges them into out and
// folds the carries there, taking the faster steps that `inputs` allows
// (positions.hpp); with inputs.slack, a and b have the slack after their
// ends, which the merge reads ahead into and fills. Gives the length of the
// sum; out has room for m + n entries and shares no storage with a or b.
std::size_t AddUsingUp(std::int32_t* a, std::size_t m, std::int32_t* b, std::size_t n,
                       std::int32_t* out, assumptions inputs);

// out[0..) = a[0..m) + b[0..n) for canonical a and b with the slack after
// their ends, which it leaves as they were: what AddUsingUp gives, without
// the sentinel fill that uses its inputs up, for working arrays that nothing
// reads afterwards. out has room for m + n entries and the slack, and
// shares no storage with a or b. Gives the length of the sum.
std::size_t AddInto(const std::int32_t* a, std::size_t m, const std::int32_t* b, std::size_t n,
                    std::int32_t* out);

}  // namespace Devedizu::positions
