// The comparisons of bit-position numbers, and their copy.
#pragma once

#include "Devedizu/export.hpp"
#include "Devedizu/integers.hpp"

#include <compare>

namespace Devedizu {

// True exactly when a < b as numbers; decided by the first differing pair of
// entries counted from the top.
DEVEDIZU_API bool LessBits(const integers& a, const integers& b);

// True exactly when a and b hold the same entries.
DEVEDIZU_API bool EqualBits(const integers& a, const integers& b);

// Gives a <=> b as numbers: less, equal or greater, decided from the top as
// LessBits decides, by the first differing pair of entries or the array that
// runs out first. Equal exactly when EqualBits is true. Cost: the entries
// down to the first pair that differs.
DEVEDIZU_API std::strong_ordering CompareBits(const integers& a, const integers& b);

// Gives a new array with the entries of `a`, sharing nothing with it.
DEVEDIZU_API integers CopyBits(const integers& a);

// Sets `copy` to the entries of `a`, reusing the room `copy` has: no
// allocation when it has room for them. `copy` may be `a` itself, which is
// then left as it is. When the room must grow and cannot, std::bad_alloc
// leaves `copy` as it was.
DEVEDIZU_API void CopyBits(const integers& a, integers& copy);

}  // namespace Devedizu
