// The comparisons of LessBits and EqualBits on any run of positions, so that
// the arithmetic can compare its working arrays, which live in kept storage,
// with the same steps.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <span>

namespace Devedizu::compare {

using Positions = std::span<const std::int32_t>;

// True exactly when a < b as numbers. The highest positions decide: the
// first pair from the top that differs, or the array that runs out first.
inline bool Less(Positions a, Positions b) {
  if (a.empty()) return !b.empty();
  if (b.empty()) return false;
  auto i = a.size();
  auto j = b.size();
  for (;;) {
    if (i == 0) return j != 0;
    if (j == 0) return false;
    --i;
    --j;
    if (a[i] != b[j]) return a[i] < b[j];
  }
}

// a <=> b as numbers, by the same walk from the top as Less: the first pair
// that differs, or the array that runs out first, decides; when both run out
// together the arrays hold the same entries.
inline std::strong_ordering Order(Positions a, Positions b) {
  auto i = a.size();
  auto j = b.size();
  for (;;) {
    if (i == 0 || j == 0) return (i != 0) <=> (j != 0);
    --i;
    --j;
    if (a[i] != b[j]) return a[i] <=> b[j];
  }
}

// True exactly when a and b hold the same entries: the lengths first, then
// the entries from index 0 up to the first that differs.
inline bool Equal(Positions a, Positions b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace Devedizu::compare
