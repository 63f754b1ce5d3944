// The comparisons on any run of positions, for the public ones and for the working arrays.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <span>

namespace Devedizu::compare {

using list = std::span<const std::int32_t>;

// a <=> b * 2^by as numbers, for canonical lists whose every entry of b plus
// `by` is a position, by a walk from the top: the first pair that differs,
// or the array that runs out first, decides; when both run out together the
// arrays hold the same entries. `by` is added to each entry of b as it is
// read, so that no shifted copy of b is written.
inline std::strong_ordering OrderShifted(list a, list b, std::int32_t by) {
  auto i = a.size();
  auto j = b.size();
  for (;;) {
    if (i == 0 || j == 0) return (i != 0) <=> (j != 0);
    --i;
    --j;
    const std::int32_t shifted = b[j] + by;
    if (a[i] != shifted) return a[i] <=> shifted;
  }
}

// The same where a is held in two pieces whose entries together are a's,
// `lower` and then `upper`: from the top, upper's entries, then lower's.
inline std::strong_ordering OrderShifted(list lower, list upper, list b, std::int32_t by) {
  auto i = upper.size();
  auto j = b.size();
  while (i > 0 && j > 0) {
    --i;
    --j;
    const std::int32_t shifted = b[j] + by;
    if (upper[i] != shifted) return upper[i] <=> shifted;
  }
  if (j == 0) return (i != 0 || !lower.empty()) <=> false;
  return OrderShifted(lower, b.first(j), by);
}

// a <=> b as numbers: the first walk, with nothing added, which holds for
// any arrays, canonical or not.
inline std::strong_ordering Order(list a, list b) {
  return OrderShifted(a, b, 0);
}

// True exactly when a < b as numbers (Order).
inline bool Less(list a, list b) {
  return std::is_lt(Order(a, b));
}

// True exactly when a and b hold the same entries: the lengths first, then
// the entries from index 0 up to the first that differs.
inline bool Equal(list a, list b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// True exactly when a = b * 2^by, for lists as OrderShifted takes them:
// Equal, each entry of b read with `by` added.
inline bool EqualShifted(list a, list b, std::int32_t by) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [by](std::int32_t x, std::int32_t y) { return x == y + by; });
}

}  // namespace Devedizu::compare
