// The number type, its decimal conversions, comparisons and copy, and the
// stopwatch trace that times the conversions.
#pragma once

#include "Devedizu/export.hpp"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Devedizu {

// A natural number as the positions of its 1-bits: the value is the sum of
// 2^e over the elements e. Every value the module makes keeps the invariant
// that the elements are 0 or greater and strictly ascending; the empty array
// is zero. Positions must stay at or below MaxPosition so that a carry or a
// merge's sentinel still fits.
//
// Every routine of the module is safe on any array, invariant or not: it
// stays within its arrays, overflows nothing and ends. On an array that
// breaks the invariant the result is defined but need not mean anything.
//
// The conversions and the arithmetic keep their working storage from one call
// to the next, each thread its own: once it has grown to the numbers in use,
// a call allocates only the array or text it hands back, sized to what it
// holds. Results share nothing with the kept storage. When a call ends, by
// return or by exception, with its thread keeping more than KeptStorageLimit
// bytes, all of the thread's storage is given back. A call that cannot get
// the memory it needs throws std::bad_alloc and leaves its operands and
// outputs as they were.
//
// Threads. Per thread: the kept storage, so the conversions, the comparisons
// and the arithmetic may run on several threads at once, on the same operands
// too, since a call only reads its operands. What a call writes (the outputs
// of DivideBits, the inputs of MergeBits, the array of ReverseBits) no other
// thread may touch while it runs. Shared by all threads: RandomState, which
// every RandomDecimal steps unguarded, so draws on two threads at once race;
// and the stopwatch's TimingOn, TimingStart, ReadClock and WriteReport, all
// unguarded, so a host sets them while no other thread calls a conversion or
// StopWatch. With TimingOn true, every conversion resets TimingStart, so
// conversions then belong on one thread at a time; StopWatch with a label
// only reads the globals and may run on several threads at once, and the
// default report writer keeps each report whole and in order.
//
// Order. The vector's own == agrees with EqualBits, but its own < (and with
// it std::less, and so std::set<integers>, std::map and std::sort without a
// comparator) compares from the lowest position up, which is not the order of
// the numbers: {0, 5} (33) < {1} (2) holds for the vector, while LessBits
// says false. For the numeric order, name LessBits:
//   std::set<integers, decltype(&LessBits)> numbers(&LessBits);
//   std::sort(list.begin(), list.end(), LessBits);
using integers = std::vector<std::int32_t>;

// The highest position an operand may hold: one more must still fit.
inline constexpr std::int32_t MaxPosition = INT32_MAX - 1;

// The most working storage, in bytes, that a thread keeps between calls.
inline constexpr std::size_t KeptStorageLimit = std::size_t{4} << 20;

// The bytes of working storage that the calling thread keeps, at most
// KeptStorageLimit between calls.
DEVEDIZU_API std::size_t KeptStorage();

// Gives back all the working storage that the calling thread keeps; the next
// call on the thread allocates it again.
DEVEDIZU_API void GiveBackStorage();

// Gives the bit positions of the number written in `digits`, most significant
// digit first; leading zeros are allowed and "" is zero. A character other
// than "0" to "9" counts as the digit 0. A text too long for its bits to fit
// below MaxPosition (over 646 million digits) gives its value modulo
// 2^(MaxPosition + 1).
DEVEDIZU_API integers DecimalToBits(std::string_view digits);

// Gives the decimal text of `a`, without leading zeros, "0" for zero. Time
// grows with the square of the highest position, which the caller keeps
// reasonable. On an array that breaks the invariant the entries count from
// the last one down for as long as each is not negative and lies below the
// one counted before it; the first entry that breaks this ends the count, and
// no entry before it counts: {3, -1} gives "0", {0, -1, 4} gives "16".
DEVEDIZU_API std::string BitsToDecimal(const integers& a);

// Gives the decimal text of twice `digits` plus `carry`; "" with a carry is
// "1". A character other than "0" to "9" counts as the digit 0.
DEVEDIZU_API std::string DoubleDecimal(std::string_view digits, bool carry);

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

// The stopwatch trace switch; nothing in the programs turns it on.
DEVEDIZU_API extern bool TimingOn;
// Time of the last stopwatch reset, in milliseconds since local midnight.
DEVEDIZU_API extern std::int32_t TimingStart;

// The clock the stopwatch reads: milliseconds since local midnight. Tests
// replace it to stand at chosen times of day.
using ClockReader = std::int32_t (*)();
DEVEDIZU_API extern ClockReader ReadClock;

// The default clock: the current local time of day in whole milliseconds
// since local midnight, from 0 up to, not including, 86400000.
DEVEDIZU_API std::int32_t LocalTimeOfDay();

// The arithmetic of the default clock: a local time of day as milliseconds
// since local midnight, from 0 up to, not including, 86400000. The
// milliseconds are the fraction of the second rounded to the nearest, so
// they may be 1000; rounding 23:59:59.9995 or later up reaches the next
// midnight, which is 0.
DEVEDIZU_API std::int32_t TimeOfDay(int hours, int minutes, int seconds, int milliseconds);

// Where the stopwatch's reports go: each call gets one finished report line,
// "[ label : elapsed ms ]", without its end of line. A host program replaces
// it to send the reports elsewhere; it may be called from several threads at
// once.
using ReportWriter = void (*)(std::string_view line);
DEVEDIZU_API extern ReportWriter WriteReport;

// The default report writer: the line and a carriage return and line feed as
// one write statement of the console layer, whole and in the order of the
// calls even from several threads. The console needs no set-up by the host:
// its first write decides between a terminal, where each report goes out at
// once, and redirected output, where reports go out in full buffers and
// what is pending at normal exit. A failed write of standard output ends the
// program, as it does in this module's own programs: one line on standard
// error and exit status 1 (a host that has not set SIGPIPE aside is ended by
// that signal first when its reader goes away). A host that must not end
// that way, or that owns its standard output, sets WriteReport to a writer
// of its own.
DEVEDIZU_API void WriteReportToConsole(std::string_view line);

// With TimingOn: the empty label resets TimingStart to the clock; any other
// label hands "[ label : elapsed ms ]" to WriteReport, where elapsed is the
// clock minus TimingStart as a signed 32-bit difference with no correction
// across midnight. With TimingOn false it does nothing at all: the clock is
// not read and nothing is written.
DEVEDIZU_API void StopWatch(std::string_view label);

}  // namespace Devedizu
