// The stopwatch: its switch and start, the clock it reads, and its reports.
#include <charconv>
#include <chrono>
#include <ctime>
#include <string>

#include "Devedizu/stopwatch.hpp"
#include "console.hpp"

namespace Devedizu {

bool TimingOn = false;
std::int32_t TimingStart = 0;
ClockReader ReadClock = LocalTimeOfDay;
ReportWriter WriteReport = WriteReportToConsole;

namespace {

constexpr std::int32_t MillisecondsPerDay = 86400000;

}  // namespace

std::int32_t TimeOfDay(int hours, int minutes, int seconds, int milliseconds) {
  const std::int64_t sinceMidnight =
      (std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60 + seconds) * 1000 + milliseconds;
  return static_cast<std::int32_t>(sinceMidnight % MillisecondsPerDay);
}

// The local time comes from the console's platform layer, which holds the
// system calls; here it becomes milliseconds since midnight.
std::int32_t LocalTimeOfDay() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto seconds = floor<std::chrono::seconds>(now);
  const auto millisecond = round<milliseconds>(now - seconds);
  const std::time_t calendar = system_clock::to_time_t(seconds);
  std::tm local{};
  if (!console::LocalTime(calendar, local)) return 0;
  return TimeOfDay(local.tm_hour, local.tm_min, local.tm_sec,
                   static_cast<int>(millisecond.count()));
}

void StopWatch(std::string_view label) {
  if (!TimingOn) return;
  if (label.empty()) {
    TimingStart = ReadClock();
    return;
  }
  // Taken as a 32-bit difference, wrapped, exactly as the two clock readings
  // give it: across midnight it comes out negative.
  const auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadClock()) -
                                                 static_cast<std::uint32_t>(TimingStart));
  char digits[12];  // "-2147483648" and room to spare
  const char* const end = std::to_chars(digits, digits + sizeof digits, elapsed).ptr;
  std::string line;
  line.reserve(label.size() + 24);
  line.append("[ ")
      .append(label)
      .append(" : ")
      .append(digits, static_cast<std::size_t>(end - digits))
      .append(" ms ]");
  WriteReport(line);
}

void WriteReportToConsole(std::string_view line) {
  console::WriteLine(line);
}

}  // namespace Devedizu
