// The bitwise operations on bit-position numbers. A number is also a set (n
// stands for the set of the i whose bit i is 1, as mapping writes them), and
// these are the set operations on the lists of positions: union,
// intersection, symmetric difference and difference.
//
// Their cost follows the entries, whatever their span. For lists of m and n
// entries, m <= n: lists of about the same length cost one walk up both, in
// steps of one to sixteen entries (m + n in all); where n is many times m,
// each entry of the shorter is looked for in the longer by galloping, which
// costs about 2·m·log2(n/m) probes for &, and for &~ when a is the shorter,
// and that plus the copy of the longer list's entries kept for | and ^, and
// for &~ when a is the longer. The result holds at most as many entries as
// both together. The operands are read only and count as the values they
// hold at the call, so the result may go to the same variable as an
// operand; it is a new array that shares nothing with them. A result never
// needs a position that neither operand holds, so none can overflow.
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
//
// Where a result is made. Returned, a result of lists far apart in length
// (galloping) is counted first, by the same probes, and written once, into
// the array handed back; any other is made in the thread's kept storage and
// copied. Into an output that is neither operand and has room for what the
// walk may keep (m + n entries for | and ^, the shorter list's for &, a's
// for &~) and 8 more, it is written there directly, with no kept storage.
// Otherwise it is made in the kept storage, which holds that room for the
// call, and copied into the output; an output that must grow for it is
// given that room, so that the next call writes into it directly. A union
// of lists that gallop, into one of them with room for the union, goes from
// the top down in that list's own room once its length is counted, with no
// kept storage. So OrBits(x, y, z) in a loop writes z in place from its
// second call; OrBits(x, y, x) takes the room of x | y in the kept storage
// and a copy, unless one of x and y is many times the other's length.
#pragma once

#include "Devedizu/export.hpp"
#include "Devedizu/integers.hpp"

namespace Devedizu {

// Gives a | b: the positions in a, in b or in both.
DEVEDIZU_API integers OrBits(const integers& a, const integers& b);
DEVEDIZU_API void OrBits(const integers& a, const integers& b, integers& result);

// Gives a & b: the positions in both; at most the shorter operand's length.
DEVEDIZU_API integers AndBits(const integers& a, const integers& b);
DEVEDIZU_API void AndBits(const integers& a, const integers& b, integers& result);

// Gives a ^ b: the positions in exactly one of the two; a ^ a is zero.
DEVEDIZU_API integers XorBits(const integers& a, const integers& b);
DEVEDIZU_API void XorBits(const integers& a, const integers& b, integers& result);

// Gives a & ~b: the positions of a that b does not hold; at most a's length.
DEVEDIZU_API integers AndNotBits(const integers& a, const integers& b);
DEVEDIZU_API void AndNotBits(const integers& a, const integers& b, integers& result);

}  // namespace Devedizu
