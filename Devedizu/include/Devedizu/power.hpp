// Powers of bit-position numbers, by repeated squaring on the product.
#pragma once

#include <cstdint>

#include "Devedizu/export.hpp"
#include "Devedizu/integers.hpp"

namespace Devedizu {

// Gives a^k; a^0 is 1 for every a, 0^0 included. The operand is read only and
// counts as the value it holds at the call, so the result may go to the same
// variable; it is a new array that shares nothing with it.
//
// Cost: MultiplyBits about 2 * log2(k) times, squaring a^j for j the leading
// bits of k, from the top, and times a for each 1-bit of k; so no
// intermediate exceeds the result, and the last squaring, of about
// a^(k/2), takes most of the time. Sparse bases stay sparse: (2^(10^8) + 1)^16
// is 17 terms of a few entries each. Each product is a new array, freed once
// the next is made.
//
// A power that needs a position above MaxPosition throws
// std::overflow_error, with a as it was and nothing handed back: at once when
// a's highest position t times k is above MaxPosition, since a^k is at least
// 2^(t * k), and otherwise from the product that goes over, which can only be
// the last ones, since every intermediate is at most the result. Out of
// memory throws std::bad_alloc the same way.
//
// On an array that breaks the invariant: the power of the number whose
// 1-bits are its entries, a repeated entry counting once and a negative one
// not at all (as BitsToHex writes it), from a sorted copy, one more array;
// an entry above MaxPosition throws std::overflow_error for any k from 1 on.
DEVEDIZU_API integers PowerBits(const integers& a, std::uint64_t k);

// The same into `power`, which may be the same variable as `a`: the result
// overwrites it, reusing its room, so that once it has room for the result,
// and the thread's kept storage has grown to the products
// (Devedizu/storage.hpp), the call allocates nothing. The products are made
// in the kept storage, not in `power`, which is written only once the last
// is made: a std::overflow_error or std::bad_alloc leaves `power` and `a` as
// they were.
DEVEDIZU_API void PowerBits(const integers& a, std::uint64_t k, integers& power);

}  // namespace Devedizu
