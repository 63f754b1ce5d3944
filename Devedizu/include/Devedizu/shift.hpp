// Shifts of bit-position numbers: a constant added to every position, or
// taken from it.
//
// The operand is read only and counts as the value it holds at the call, so
// the result may go to the same variable; it is a new array that shares
// nothing with it.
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

#include <cstdint>

#include "Devedizu/export.hpp"
#include "Devedizu/integers.hpp"

namespace Devedizu {

// Gives a * 2^count: count added to every position. Zero stays zero for any
// count. Cost: one step per entry of a, whatever the count.
//
// A result that needs a position above MaxPosition (a nonzero a whose
// highest position plus count is above it; a count passed as a negative int
// becomes a huge one) throws std::overflow_error, with a as it was. The whole
// 64-bit count counts: 2^32 is not 0.
//
// On an array that breaks the invariant its largest entry is its highest
// position, wherever it stands, and a count above MaxPosition throws whatever
// the entries; otherwise count is added to every entry, in the order they
// stand.
DEVEDIZU_API integers ShiftUpBits(const integers& a, std::uint64_t count);
DEVEDIZU_API void ShiftUpBits(const integers& a, std::uint64_t count, integers& shifted);

// Gives a div 2^count, rounded down: count taken from every position, and the
// positions below count dropped. A count above every position gives zero,
// and the whole 64-bit count counts: {5} by 2^32 is zero, not {5}.
// Cost: one step per entry of a.
//
// On an array that breaks the invariant the entries at or above count stay,
// count taken from each, in the order they stand; the others go, negative
// ones whatever the count.
DEVEDIZU_API integers ShiftDownBits(const integers& a, std::uint64_t count);
DEVEDIZU_API void ShiftDownBits(const integers& a, std::uint64_t count, integers& shifted);

}  // namespace Devedizu
