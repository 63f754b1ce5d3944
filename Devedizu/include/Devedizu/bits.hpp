// The number type, its decimal conversions, comparisons and copy, and the
// stopwatch trace that times the conversions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Devedizu {

// A natural number as the positions of its 1-bits: the value is the sum of
// 2^e over the elements e. Every value the module makes keeps the invariant
// that the elements are 0 or greater and strictly ascending; the empty array
// is zero. Positions must stay at or below 2^31 - 2 so that a carry or a
// merge's sentinel still fits.
using integers = std::vector<std::int32_t>;

// Gives the bit positions of the number written in `digits`, most significant
// digit first; leading zeros are allowed and "" is zero.
integers DecimalToBits(std::string_view digits);

// Gives the decimal text of `a`, without leading zeros, "0" for zero.
std::string BitsToDecimal(const integers& a);

// Gives the decimal text of twice `digits` plus `carry`; "" with a carry is "1".
std::string DoubleDecimal(std::string_view digits, bool carry);

// True exactly when a < b as numbers.
bool LessBits(const integers& a, const integers& b);

// True exactly when a and b hold the same entries.
bool EqualBits(const integers& a, const integers& b);

// Gives a new array with the entries of `a`, sharing nothing with it.
integers CopyBits(const integers& a);

// The stopwatch trace switch; nothing in the programs turns it on.
extern bool TimingOn;
// Time of the last stopwatch reset, in milliseconds since local midnight.
extern std::int32_t TimingStart;

// The clock the stopwatch reads: milliseconds since local midnight. Tests
// replace it to stand at chosen times of day.
using ClockReader = std::int32_t (*)();
extern ClockReader ReadClock;

// With TimingOn: the empty label resets TimingStart to the clock; any other
// label writes "[ label : elapsed ms ]" and an end of line to the console.
// With TimingOn false it does nothing at all.
void StopWatch(std::string_view label);

}  // namespace Devedizu
