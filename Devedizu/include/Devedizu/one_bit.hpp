// One bit of a bit-position number: whether it is 1, the number with it set
// or cleared, and the two counts the list tells at once, the bit length and
// the number of 1-bits.
//
// A position is a std::uint64_t, as the shifts take their count, so that a
// negative int passed in becomes a huge position rather than a small one.
// The operand is read only and counts as the value it holds at the call, so
// a result may go to the same variable; SetBit and ClearBit give new arrays
// that share nothing with it.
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
// On an array that breaks the invariant, TestBit, SetBit and ClearBit go by
// the same binary search: it halves the index range, moving up past each
// entry it finds below the position, and stops at an index from 0 to m. They
// stay within the array and give what that index says (below), which need
// not mean anything for an unsorted array.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Devedizu/export.hpp"
#include "Devedizu/integers.hpp"

namespace Devedizu {

// True when bit `position` of a is 1: a binary search, about log2(m) steps
// for m entries. A position above MaxPosition, which no number holds, gives
// false. On an array that breaks the invariant: true only when the search
// stops on an entry equal to the position (it may miss one elsewhere).
DEVEDIZU_API bool TestBit(const integers& a, std::uint64_t position);

// Gives a with bit `position` set: a copy of a when the bit is 1 already,
// otherwise a with the position put in where it belongs, one entry longer.
// Cost: the binary search, then a copy of the m entries into the result. A
// position above MaxPosition throws std::overflow_error, with a as it was.
// On an array that breaks the invariant: a copy when the search stops on an
// entry equal to the position, otherwise the position put in where it stops.
DEVEDIZU_API integers SetBit(const integers& a, std::uint64_t position);
DEVEDIZU_API void SetBit(const integers& a, std::uint64_t position, integers& result);

// Gives a with bit `position` cleared: a copy of a when the bit is 0, otherwise
// a without that entry, one entry shorter. Cost as for SetBit. A position
// above MaxPosition gives a copy of a, since that bit is 0 in every number.
// On an array that breaks the invariant: a without the entry the search stops
// on when it equals the position, otherwise a copy.
DEVEDIZU_API integers ClearBit(const integers& a, std::uint64_t position);
DEVEDIZU_API void ClearBit(const integers& a, std::uint64_t position, integers& result);

// Gives the number of bits up to the highest 1-bit: the highest position plus
// 1, and 0 for zero, so at most MaxPosition + 1. One step, the last entry. On
// an array that breaks the invariant: the last entry plus 1, or 0 when that
// entry is negative.
DEVEDIZU_API std::uint64_t BitLength(const integers& a);

// Gives the number of 1-bits, which is the number of entries: one step. On an
// array that breaks the invariant: the number of entries, whatever they hold.
DEVEDIZU_API std::size_t CountOnes(const integers& a);

}  // namespace Devedizu
