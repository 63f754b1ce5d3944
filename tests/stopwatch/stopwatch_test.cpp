// The stopwatch: its switch, its reports through the console (on a pipe) or
// a replaced report writer, with the clock replaced to stand at chosen times
// of day, and the arithmetic of its own clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Devedizu/decimal.hpp"
#include "Devedizu/stopwatch.hpp"
#include "console.hpp"
#include "console_pipe.hpp"

namespace {

using Devedizu::integers;

// The stopwatch, with the console on a pipe and the clock replaced.
class Stopwatch : public testconsole::PipedConsole {
 protected:
  void SetUp() override {
    PipedConsole::SetUp();
    reads_ = 0;
    Devedizu::ReadClock = [] {
      ++reads_;
      return times_[reads_ - 1 < 2 ? reads_ - 1 : 1];
    };
  }
  void TearDown() override {
    Devedizu::TimingOn = false;
    Devedizu::ReadClock = Devedizu::LocalTimeOfDay;
    Devedizu::WriteReport = Devedizu::WriteReportToConsole;
    PipedConsole::TearDown();
  }
  static std::string Sent() {
    Devedizu::console::Flush();
    return PipedConsole::Sent();
  }
  // The clock's first and every later reading.
  static void StandAt(std::int32_t first, std::int32_t later) {
    times_[0] = first;
    times_[1] = later;
  }
  static inline std::int32_t times_[2] = {0, 0};
  static inline int reads_ = 0;
};

TEST_F(Stopwatch, SwitchedOffWritesNothingAndKeepsItsStart) {
  Devedizu::TimingOn = false;
  Devedizu::TimingStart = 1234;
  StandAt(5000, 6000);
  Devedizu::StopWatch("");
  Devedizu::StopWatch("bitmap");
  EXPECT_EQ(Devedizu::DecimalToBits("10"), (integers{1, 3}));
  EXPECT_EQ(Devedizu::BitsToDecimal({1, 3}), "10");
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(Devedizu::TimingStart, 1234);
  EXPECT_EQ(reads_, 0);
}

TEST_F(Stopwatch, TimesEachConversion) {
  Devedizu::TimingOn = true;
  StandAt(1000, 1250);
  Devedizu::DecimalToBits("10");
  EXPECT_EQ(Sent(), "[ bitmap : 250 ms ]\r\n");
  EXPECT_EQ(Devedizu::TimingStart, 1000);  // a report does not reset
  reads_ = 0;
  StandAt(2000, 2007);
  Devedizu::BitsToDecimal({1, 3});
  EXPECT_EQ(Sent(), "[ decimaal : 7 ms ]\r\n");
}

TEST_F(Stopwatch, AReportAfterMidnightForAResetBeforeItIsNegative) {
  Devedizu::TimingOn = true;
  StandAt(86399500, 500);  // 23:59:59.500, then 00:00:00.500
  Devedizu::DecimalToBits("7");
  EXPECT_EQ(Sent(), "[ bitmap : -86399000 ms ]\r\n");
}

TEST_F(Stopwatch, ZeroIsWrittenWithoutAReportButStillResets) {
  Devedizu::TimingOn = true;
  Devedizu::TimingStart = 0;
  StandAt(4321, 9999);
  EXPECT_EQ(Devedizu::BitsToDecimal({}), "0");
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(Devedizu::TimingStart, 4321);
}

TEST_F(Stopwatch, ADifferenceBeyond32BitsWraps) {
  // No real clock gives such readings; a replaced one may.
  Devedizu::TimingOn = true;
  Devedizu::TimingStart = INT32_MIN;
  StandAt(INT32_MAX, INT32_MAX);
  Devedizu::StopWatch("x");
  EXPECT_EQ(Sent(), "[ x : -1 ms ]\r\n");
}

TEST_F(Stopwatch, AReplacedReportWriterGetsEachLineInsteadOfTheConsole) {
  static std::vector<std::string> lines;
  lines.clear();
  Devedizu::WriteReport = [](std::string_view line) { lines.emplace_back(line); };
  Devedizu::TimingOn = true;
  StandAt(1000, 1250);
  Devedizu::DecimalToBits("10");
  Devedizu::BitsToDecimal({1, 3});
  Devedizu::TimingStart = 0;
  StandAt(INT32_MIN, INT32_MIN);
  Devedizu::StopWatch("most negative");
  EXPECT_EQ(lines, (std::vector<std::string>{"[ bitmap : 250 ms ]", "[ decimaal : 0 ms ]",
                                             "[ most negative : -2147483648 ms ]"}))
      << "the report writer gets each finished line, without its end of line";
  EXPECT_EQ(Sent(), "") << "with a writer of its own nothing goes to the console";
}

TEST(TimeOfDay, CountsMillisecondsSinceMidnight) {
  struct Case {
    int hours, minutes, seconds, milliseconds;
    std::int32_t expected;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},
      {0, 0, 0, 1, 1},
      {0, 0, 1, 0, 1000},
      {0, 1, 0, 0, 60000},
      {1, 0, 0, 0, 3600000},
      {12, 0, 0, 0, 43200000},
      {12, 34, 56, 789, 45296789},
      {23, 59, 59, 999, 86399999},
      {8, 59, 59, 1000, 32400000},  // a fraction rounded up into the next second
      {23, 59, 59, 1000, 0},        // and into the next midnight
  };
  for (const auto& c : cases)
    EXPECT_EQ(Devedizu::TimeOfDay(c.hours, c.minutes, c.seconds, c.milliseconds), c.expected)
        << "milliseconds since midnight at " << c.hours << ":" << c.minutes << ":" << c.seconds
        << "." << c.milliseconds;
}

TEST(LocalTimeOfDay, StaysWithinOneDay) {
  const std::int32_t now = Devedizu::LocalTimeOfDay();
  EXPECT_GE(now, 0);
  EXPECT_LT(now, 86400000);
}

}  // namespace
