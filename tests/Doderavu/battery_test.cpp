// One division of the battery, with the console on a pipe.
#include <gtest/gtest.h>

#include <string>

#include "Devedizu/Devedizu.hpp"
#include "battery.hpp"
#include "console.hpp"
#include "console_pipe.hpp"
#include "gmp_battery.hpp"

namespace {

class TestDivision : public testconsole::PipedConsole {
 protected:
  void TearDown() override {
    Devedizu::TimingOn = false;
    Devedizu::ReadClock = Devedizu::LocalTimeOfDay;
    PipedConsole::TearDown();
  }
};

TEST_F(TestDivision, WritesOneLine) {
  struct Case {
    const char* dividend;
    const char* divisor;
    const char* line;
  };
  const Case cases[] = {
      {"100", "7", "100 / 7 = 14 rest 2\r\n"},
      {"45", "5", "45 / 5 = 9 rest 0\r\n"},  // a zero remainder is "0"
      {"5", "18", "5 / 18 = 0 rest 5\r\n"},
      {"18", "18", "18 / 18 = 1 rest 0\r\n"},
      // An all-zero draw is the empty text, which is zero.
      {"", "123", " / 123 = 0 rest 0\r\n"},
      {"123", "", "123 /  = 0 rest 0\r\n"},
      {"", "", " /  = 0 rest 0\r\n"},
  };
  for (const auto& c : cases) {
    Doderavu::TestDivision(c.dividend, c.divisor);
    Devedizu::console::Flush();
    EXPECT_EQ(Sent(), c.line);
    EXPECT_EQ(gmpbattery::DivisionLine(c.dividend, c.divisor), c.line);
  }
}

TEST_F(TestDivision, FlushesTheOperandsBeforeConvertingThem) {
  // The stopwatch's first reset comes at the start of the first conversion;
  // the clock, replaced, looks at what has gone out by then.
  static std::string outAtFirstReset;
  static bool reset;
  outAtFirstReset.clear();
  reset = false;
  Devedizu::ReadClock = [] {
    if (!reset) outAtFirstReset = Sent();
    reset = true;
    return std::int32_t{0};
  };
  Devedizu::TimingOn = true;
  Doderavu::TestDivision("100", "7");
  Devedizu::console::Flush();
  EXPECT_EQ(outAtFirstReset, "100 / 7 = ");
  EXPECT_EQ(Sent(),
            "[ bitmap : 0 ms ]\r\n[ bitmap : 0 ms ]\r\n"
            "[ decimaal : 0 ms ]\r\n[ decimaal : 0 ms ]\r\n14 rest 2\r\n");
}

}  // namespace
