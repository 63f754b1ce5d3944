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
// is zero. Positions must stay at or below MaxPosition so that a carry or a
// merge's sentinel still fits.
//
// Every routine of the module is safe on any array, invariant or not: it
// stays within its arrays, overflows nothing and ends. On an array that
// breaks the invariant the result is defined but need not mean anything.
//
// The conversions and the arithmetic keep their working storage from one call
// to the next, each thread its own: once it has grown to the numbers in use,
// a call allocates only the array or text it hands back. Calls on different
// threads share nothing (the stopwatch globals apart), and results share
// nothing with the kept storage. Storage that a call grows beyond about four
// megabytes is given back when it ends.
using integers = std::vector<std::int32_t>;

// The highest position an operand may hold: one more must still fit.
inline constexpr std::int32_t MaxPosition = INT32_MAX - 1;

// Gives the bit positions of the number written in `digits`, most significant
// digit first; leading zeros are allowed and "" is zero. A character other
// than "0" to "9" counts as the digit 0. A text too long for its bits to fit
// below MaxPosition (over 646 million digits) gives its value modulo
// 2^(MaxPosition + 1).
integers DecimalToBits(std::string_view digits);

// Gives the decimal text of `a`, without leading zeros, "0" for zero. Time
// grows with the square of the highest position, which the caller keeps
// reasonable. Entries that break the invariant are skipped: walking down from
// the last entry, an entry counts only when it lies below the one counted
// before it and is not negative.
std::string BitsToDecimal(const integers& a);

// Gives the decimal text of twice `digits` plus `carry`; "" with a carry is
// "1". A character other than "0" to "9" counts as the digit 0.
std::string DoubleDecimal(std::string_view digits, bool carry);

// True exactly when a < b as numbers; decided by the first differing pair of
// entries counted from the top.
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

// The default clock: the current local time of day in whole milliseconds
// since local midnight, from 0 up to, not including, 86400000.
std::int32_t LocalTimeOfDay();

// The arithmetic of the default clock: a local time of day as milliseconds
// since local midnight, from 0 up to, not including, 86400000. The
// milliseconds are the fraction of the second rounded to the nearest, so
// they may be 1000; rounding 23:59:59.9995 or later up reaches the next
// midnight, which is 0.
std::int32_t TimeOfDay(int hours, int minutes, int seconds, int milliseconds);

// Where the stopwatch's reports go: each call gets one finished report line,
// "[ label : elapsed ms ]", without its end of line. A host program replaces
// it to send the reports elsewhere; it may be called from several threads at
// once.
using ReportWriter = void (*)(std::string_view line);
extern ReportWriter WriteReport;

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
void WriteReportToConsole(std::string_view line);

// With TimingOn: the empty label resets TimingStart to the clock; any other
// label hands "[ label : elapsed ms ]" to WriteReport, where elapsed is the
// clock minus TimingStart as a signed 32-bit difference with no correction
// across midnight. With TimingOn false it does nothing at all: the clock is
// not read and nothing is written.
void StopWatch(std::string_view label);

}  // namespace Devedizu
