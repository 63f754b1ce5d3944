// Comparison and copy of position lists.
#include "core/compare.hpp"

#include "Devedizu/compare.hpp"

namespace Devedizu {

bool LessBits(const integers& a, const integers& b) {
  // {3, 4} against {0, 5} is settled by the last entries, 4 < 5: 24 < 33.
  return compare::Less(a, b);
}

bool EqualBits(const integers& a, const integers& b) {
  return compare::Equal(a, b);
}

std::strong_ordering CompareBits(const integers& a, const integers& b) {
  return compare::Order(a, b);
}

integers CopyBits(const integers& a) {
  return integers(a.begin(), a.end());
}

void CopyBits(const integers& a, integers& copy) {
  // assign must not read from the array it is overwriting, so a copy onto itself leaves the list
  // as it is.
  if (&copy != &a) copy.assign(a.begin(), a.end());
}

}  // namespace Devedizu
