// The stopwatch's own clock against the system's, in a time zone far from
// UTC: it reads the local time of day, not the time in UTC, and rounds to
// the nearest millisecond rather than cutting the fraction off. Each reading
// is bracketed by two readings of the system clock, taken just before and
// just after it and turned into local times of day by the system itself.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Devedizu/bits.hpp"

namespace {

using std::chrono::system_clock;

constexpr std::int64_t MillisecondsPerDay = 86400000;

// 13 hours 30 minutes east of UTC, with no summer time, in the POSIX form
// that the C runtimes of both systems read. Far from UTC, and off by a half
// hour, so that neither UTC nor a whole-hour zone can pass for it.
constexpr const char* FarZone = "XYZ-13:30";
constexpr std::int64_t FarZoneOffset = (13 * 60 + 30) * 60 * 1000;

void SetZone(const std::optional<std::string>& zone) {
#ifdef _WIN32
  ::_putenv_s("TZ", zone ? zone->c_str() : "");
  ::_tzset();
#else
  if (zone)
    ::setenv("TZ", zone->c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
#endif
}

std::int64_t Milliseconds(system_clock::time_point at) {
  return std::chrono::round<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - (a % b < 0 ? 1 : 0);
}

std::int64_t UtcTimeOfDay(system_clock::time_point at) {
  const std::int64_t ms = Milliseconds(at);
  return ms - FloorDiv(ms, MillisecondsPerDay) * MillisecondsPerDay;
}

// The system's own local time of day at `at`, rounded to the nearest
// millisecond: the rounded instant, its second turned into a local time by
// the C runtime, and its milliseconds.
std::int64_t SystemTimeOfDay(system_clock::time_point at) {
  const std::int64_t ms = Milliseconds(at);
  const auto seconds = static_cast<std::time_t>(FloorDiv(ms, 1000));
  std::tm local{};
#ifdef _WIN32
  ::localtime_s(&local, &seconds);
#else
  ::localtime_r(&seconds, &local);
#endif
  return ((std::int64_t{local.tm_hour} * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
         (ms - FloorDiv(ms, 1000) * 1000);
}

// The stopwatch's clock between two readings of the system's.
struct Bracket {
  std::int64_t before, reading, after;
};

Bracket ReadBracketed() {
  const auto before = system_clock::now();
  const std::int32_t reading = Devedizu::LocalTimeOfDay();
  const auto after = system_clock::now();
  return {SystemTimeOfDay(before), reading, SystemTimeOfDay(after)};
}

class FarFromUtc : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* zone = std::getenv("TZ")) saved_ = zone;
    SetZone(FarZone);
    const auto now = system_clock::now();
    const std::int64_t offset =
        (SystemTimeOfDay(now) - UtcTimeOfDay(now) + MillisecondsPerDay) % MillisecondsPerDay;
    if (offset != FarZoneOffset) {
#ifdef _WIN32
      GTEST_SKIP() << "this C runtime does not take the time zone from TZ";
#else
      FAIL() << "the system's local time is " << offset << " ms from UTC under TZ=" << FarZone;
#endif
    }
  }
  void TearDown() override {
    SetZone(saved_);
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(FarFromUtc, TheStopwatchReadsTheLocalTimeOfDay) {
  for (;;) {
    const Bracket b = ReadBracketed();
    if (b.after < b.before) continue;  // local midnight in between
    // A second either way: only the zone is in question here.
    ASSERT_TRUE(b.reading >= b.before - 1000 && b.reading <= b.after + 1000)
        << "the stopwatch's clock read " << b.reading << " ms since midnight where the system's "
        << "local time was " << b.before
        << " ms (UTC then: " << (b.before - FarZoneOffset + MillisecondsPerDay) % MillisecondsPerDay
        << " ms): it must read the local time, not UTC";
    return;
  }
}

TEST_F(FarFromUtc, TheStopwatchRoundsToTheNearestMillisecond) {
  // A reading whose instant lies in the upper half of a millisecond shows a
  // cut: it falls below the rounded reading taken before it. About half of
  // the readings land there, so a thousand leave nothing to chance.
  for (int i = 0; i < 1000; ++i) {
    const Bracket b = ReadBracketed();
    if (b.after < b.before) continue;  // local midnight in between
    ASSERT_TRUE(b.reading >= b.before && b.reading <= b.after)
        << "the stopwatch's clock read " << b.reading << " ms since midnight, outside the "
        << "system's rounded readings " << b.before << " before it and " << b.after
        << " after it: its milliseconds must be rounded to the nearest, not cut";
  }
}

}  // namespace
