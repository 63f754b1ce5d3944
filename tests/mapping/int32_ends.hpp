// The ends of the 32-bit range, where mapping's numbers and sets meet the sign bit.
#pragma once

#include <cstdint>
#include <limits>

namespace mappingtest {

inline constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

}  // namespace mappingtest
