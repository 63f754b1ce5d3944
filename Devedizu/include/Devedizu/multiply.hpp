// Multiplication of bit-position numbers.
//
// The operands are read only and count as the values they hold at the call,
// so the result may go to the same variable as an operand; it is a new array
// that shares nothing with them.
//
// Each routine that gives a new array has a form that writes its result into
// an array the caller owns instead, the output last. The result overwrites
// the output, reusing its room: once the output has room for the result, and
// the thread's kept storage has grown to the call (Devedizu/storage.hpp),
// the call allocates nothing. The output may be the same variable as an
// operand, which counts as the value it held at the call. On an exception
// (std::overflow_error, std::bad_alloc) the output and the operands are as
// they were. Unlike a returned array, an output keeps whatever room it had,
// so it may hold more room than its entries need.
#pragma once

#include "Devedizu/export.hpp"
#include "Devedizu/integers.hpp"

namespace Devedizu {

// Gives a * b. Zero when either is empty, whatever the other holds.
//
// Cost in entry steps, with m <= n the two lengths:
//   - Below 256 entries in the shorter factor, and for sparse factors at any
//     length, the longer factor shifted up by each position of the shorter,
//     the copies added pairwise in a balanced tree (merge and carry pass):
//     m * n * log2(m) steps whatever the span, since {k} * b is a shift of
//     b; two numbers of a thousand entries each cost some ten million even
//     at positions near 2^30. Dense factors' partial sums fold, and pairs of
//     copies whose shifts lie alike apart are added once, so that they cost
//     about m * n.
//   - Dense factors of 256 entries or more are split in halves at a
//     position, as Karatsuba did, into three products of halves combined by
//     additions and one subtraction of lists: about n^1.585 steps for two of
//     n entries each (a number of d decimal digits has about 1.66 d
//     entries). A factor that spans at most half of what the other spans
//     meets it in windows of the wider one as wide as itself: for dense
//     factors, n / m products of m by m and one addition.
//   - A factor is sparse here when the sum of its halves has about as many
//     entries as the halves together, so that the split would not pay: a
//     look at the two sums, a step per entry of each factor, decides.
// The working storage comes from the thread's kept storage: about twice the
// product's entries for the tree, a few times the product's for the split,
// and a few times the factors' entries besides. The product is made there
// too, and copied into the array handed back or into the output.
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
DEVEDIZU_API void MultiplyBits(const integers& a, const integers& b, integers& product);

}  // namespace Devedizu
