// Shifts of position lists: a constant added to or taken from every position.
//
// Multiplying by 2^k moves every 1-bit k places up, so the list gets k added
// to each entry and keeps its order and length; dividing by 2^k, rounded
// down, moves them k places down, and the bits that would go below position
// 0 are the remainder, dropped. No entry meets another, so there is nothing
// to carry, and the cost is one step per entry whatever k is.

#include "Devedizu/shift.hpp"

#include <algorithm>
#include <stdexcept>

#include "positions.hpp"

namespace Devedizu {

integers ShiftUpBits(const integers& a, std::uint64_t count) {
  if (a.empty()) return integers();
  // The largest entry, not the last, so that no entry of an array outside
  // the contract can pass the 32-bit range either.
  const positions::extent range = positions::ExtentOf(a);
  if (count > static_cast<std::uint64_t>(MaxPosition) ||
      std::int64_t{range.greatest} + static_cast<std::int64_t>(count) > MaxPosition)
    throw std::overflow_error("ShiftUpBits: the result needs a position above MaxPosition");
  // Every entry plus count is now from INT32_MIN to MaxPosition.
  integers shifted(a.size());
  positions::AddToEach(a.data(), a.size(), static_cast<std::int64_t>(count), range, shifted.data(),
                       false);
  return shifted;
}

integers ShiftDownBits(const integers& a, std::uint64_t count) {
  // No entry reaches a count above the 32-bit range.
  if (count > static_cast<std::uint64_t>(INT32_MAX)) return integers();
  const auto by = static_cast<std::int32_t>(count);
  // The entries that stay, counted first so that the result is made at its
  // size. An ascending list keeps its highest ones, in order; any other
  // array keeps those at or above count wherever they stand.
  const auto stays = [by](std::int32_t e) { return e >= by; };
  integers shifted(static_cast<std::size_t>(std::count_if(a.begin(), a.end(), stays)));
  auto to = shifted.begin();
  for (const std::int32_t e : a)
    if (stays(e)) *to++ = e - by;
  return shifted;
}

}  // namespace Devedizu
