// The addition on raw position lists, for the subtraction, the division, the product and the tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Devedizu::positions {

// out[0..) = a[0..m) + b[0..n) on the general path, for arrays of any kind
// with the slack (positions.hpp) after their ends: merges them into out with
// the plain merge, which uses them up, and folds the carries there with the
// plain carry pass. Gives the length of the sum; out has room for m + n
// entries and shares no storage with a or b. On canonical inputs it gives
// what AddInto gives.
std::size_t AddUsingUp(std::int32_t* a, std::size_t m, std::int32_t* b, std::size_t n,
                       std::int32_t* out);

// out[0..) = a[0..m) + b[0..n) for canonical a and b with the slack after
// their ends, which it leaves as they were, on the chosen kernel
// (kernels/choice.hpp): what AddUsingUp gives, without the sentinel fill
// that uses its inputs up, for working arrays that are read again or that
// nothing reads afterwards. out has room for m + n entries and the slack,
// and shares no storage with a or b. Gives the length of the sum.
std::size_t AddInto(const std::int32_t* a, std::size_t m, const std::int32_t* b, std::size_t n,
                    std::int32_t* out);

}  // namespace Devedizu::positions
