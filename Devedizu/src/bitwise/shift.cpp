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

#include "core/positions.hpp"

namespace Devedizu {
namespace {

// The checks of a shift up of the non-empty a by count; gives the range of
// a's entries.
positions::extent CheckedUp(const integers& a, std::uint64_t count) {
  // The largest entry, not the last, so that no entry of an array outside
  // the contract can pass the 32-bit range either.
  const positions::extent range = positions::ExtentOf(a);
  if (count > static_cast<std::uint64_t>(MaxPosition) ||
      std::int64_t{range.greatest} + static_cast<std::int64_t>(count) > MaxPosition)
    throw std::overflow_error("ShiftUpBits: the result needs a position above MaxPosition");
  return range;
}

// The entries that stay in a shift down by `by`: an ascending list keeps its
// highest ones, in order; any other array keeps those at or above `by`
// wherever they stand.
std::size_t Staying(const integers& a, std::int32_t by) {
  return static_cast<std::size_t>(
      std::count_if(a.begin(), a.end(), [by](std::int32_t e) { return e >= by; }));
}

// Writes the entries of a that stay, less `by`, from `to` on: each is
// written at or below the place it is read from, so `to` may be a's own.
void MoveDown(const integers& a, std::int32_t by, std::int32_t* to) {
  for (const std::int32_t e : a)
    if (e >= by) *to++ = e - by;
}

}  // namespace

integers ShiftUpBits(const integers& a, std::uint64_t count) {
  if (a.empty()) return integers();
  const positions::extent range = CheckedUp(a, count);
  // Every entry plus count is now from INT32_MIN to MaxPosition.
  integers shifted(a.size());
  positions::AddToEach(a, static_cast<std::int64_t>(count), range, shifted.data());
  return shifted;
}

void ShiftUpBits(const integers& a, std::uint64_t count, integers& shifted) {
  if (a.empty()) {
    shifted.clear();
    return;
  }
  const positions::extent range = CheckedUp(a, count);
  // Entry by entry, so that `shifted` may be a's own array.
  positions::AddToEach(a, static_cast<std::int64_t>(count), range,
                       positions::Overwritten(shifted, a.size()));
}

integers ShiftDownBits(const integers& a, std::uint64_t count) {
  // No entry reaches a count above the 32-bit range.
  if (count > static_cast<std::uint64_t>(INT32_MAX)) return integers();
  const auto by = static_cast<std::int32_t>(count);
  // Counted first, so that the result is made at its size.
  integers shifted(Staying(a, by));
  MoveDown(a, by, shifted.data());
  return shifted;
}

void ShiftDownBits(const integers& a, std::uint64_t count, integers& shifted) {
  if (count > static_cast<std::uint64_t>(INT32_MAX)) {
    shifted.clear();
    return;
  }
  const auto by = static_cast<std::int32_t>(count);
  const std::size_t stays = Staying(a, by);
  if (&shifted == &a) {
    MoveDown(a, by, shifted.data());
    shifted.resize(stays);
  } else {
    MoveDown(a, by, positions::Overwritten(shifted, stays));
  }
}

}  // namespace Devedizu
