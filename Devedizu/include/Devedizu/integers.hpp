// The number type, integers: a natural number as the ascending positions of
// its 1-bits, and what every routine of the library promises about it.
#pragma once

#include <cstdint>
#include <vector>

namespace Devedizu {

// A natural number as the positions of its 1-bits: the value is the sum of
// 2^e over the elements e. Every value the module makes keeps the invariant
// that the elements are 0 or greater and strictly ascending; the empty array
// is zero. Positions must stay at or below MaxPosition so that a carry or a
// merge's sentinel still fits.
//
// At the top. A result that needs a position above MaxPosition makes the
// product, the power, the shifts up, SetBit and the checked parses throw
// std::overflow_error, with their operands and outputs as they were. The
// addition alone reports nothing: its sum may hold MaxPosition + 1, and a
// carry out of MaxPosition + 1 stays there (Devedizu/arithmetic.hpp).
//
// Every routine of the module is safe on any array, invariant or not: it
// stays within its arrays, overflows nothing and ends. On an array that
// breaks the invariant the result is defined but need not mean anything.
//
// The routines keep working storage between calls, each thread its own
// (Devedizu/storage.hpp).
//
// Threads. Per thread: the kept storage, so the conversions, the comparisons
// and the arithmetic may run on several threads at once, on the same operands
// too, since a call only reads its operands. What a call writes (the outputs
// of DivideBits, the inputs of MergeBits, the array of ReverseBits) no other
// thread may touch while it runs. Shared by all threads: RandomState, which
// every RandomDecimal steps unguarded, so draws on two threads at once race;
// and the stopwatch's globals, which a host sets while no other thread calls
// a conversion or StopWatch (Devedizu/stopwatch.hpp).
//
// Order. The vector's own == agrees with EqualBits, but its own < (and with
// it std::less, and so std::set<integers>, std::map and std::sort without a
// comparator) compares from the lowest position up, which is not the order of
// the numbers: {0, 5} (33) < {1} (2) holds for the vector, while LessBits
// says false. For the numeric order, name LessBits:
//   std::set<integers, decltype(&LessBits)> numbers(&LessBits);
//   std::sort(list.begin(), list.end(), LessBits);
// or hold the numbers as natural (Devedizu/natural.hpp), whose order is the
// numbers' and whose braces hold a value: natural x = {5} is five, where
// integers x = {5} is 32.
using integers = std::vector<std::int32_t>;

// The highest position an operand may hold: one more must still fit.
inline constexpr std::int32_t MaxPosition = INT32_MAX - 1;

}  // namespace Devedizu
