// Multiplication of bit-position numbers.
//
// The operands are read only and count as the values they hold at the call,
// so the result may go to the same variable as an operand; it is a new array
// that shares nothing with them.
#pragma once

#include "Devedizu/export.hpp"
#include "Devedizu/integers.hpp"

namespace Devedizu {

// Gives a * b: the sum of the longer operand shifted up by each position of
// the shorter, added pairwise in a balanced tree of additions (merge and
// carry pass), so that every partial sum is canonical. Zero when either is
// empty, whatever the other holds.
//
// Cost: with m and n the two lengths (m <= n), the additions go over at most
// m * n entries on each of about log2(m) levels, so the time is
// O(m * n * log m) whatever the span: {k} * b is a shift of b, and two
// numbers of a thousand entries each cost some ten million entry steps even
// at positions near 2^30. The tree is added up depth first, so the working
// storage is about twice the product's entries, not m * n. Dense numbers pay
// for every 1-bit: two of 1000 decimal digits have about 1660 entries each,
// and their product takes milliseconds where a dense representation takes
// microseconds.
//
// A product that needs a position above MaxPosition, that is one at or above
// 2^(MaxPosition + 1), throws std::overflow_error; the operands are as they
// were and nothing is handed back. Out of memory throws std::bad_alloc the
// same way.
//
// On arrays that break the invariant the largest entries count, wherever they
// stand: when the largest entry of a plus the largest of b is above
// MaxPosition, it throws the same way. Otherwise a one-entry operand {k}
// gives the other with k added to every entry, in the order they stand (an
// entry that would go below INT32_MIN stays there); any other result carries
// no meaning but holds no entry above MaxPosition, since a partial sum that
// reaches above it throws too.
DEVEDIZU_API integers MultiplyBits(const integers& a, const integers& b);

}  // namespace Devedizu
