// The comparisons on any run of positions, for the public ones and for the working arrays.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <span>

namespace Devedizu::compare {

using list = std::span<const std::int32_t>;

// a <=> b as numbers, by a walk from the top: the first pair that differs,
// or the array that runs out first, decides; when both run out together the
// arrays hold the same entries.
inline std::strong_ordering Order(list a, list b) {
  auto i = a.size();
  auto j = b.size();
  for (;;) {
    if (i == 0 || j == 0) return (i != 0) <=> (j != 0);
    --i;
    --j;
    if (a[i] != b[j]) return a[i] <=> b[j];
  }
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

}  // namespace Devedizu::compare
