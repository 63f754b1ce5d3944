// The stopwatch that times the decimal conversions: its switch and start, the
// clock it reads, and where its reports go.
//
// Threads. TimingOn, TimingStart, ReadClock and WriteReport are shared by all
// threads and unguarded, so a host sets them while no other thread calls a
// conversion or StopWatch. With TimingOn true, every conversion resets
// TimingStart, so conversions then belong on one thread at a time; StopWatch
// with a label only reads the globals and may run on several threads at
// once, and the default report writer keeps each report whole and in order.
#pragma once

#include "Devedizu/export.hpp"

#include <cstdint>
#include <string_view>

namespace Devedizu {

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
