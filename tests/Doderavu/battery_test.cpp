// One division of the battery, with the console on a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "Devedizu/Devedizu.hpp"
#include "battery.hpp"
#include "console.hpp"
#include "gmp_battery.hpp"

namespace {

class TestDivision : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(out_), 0);
    ::fcntl(out_[0], F_SETFL, O_NONBLOCK);
    console::Attach(out_[1], 0, false);
    readEnd_ = out_[0];
  }
  void TearDown() override {
    Devedizu::TimingOn = false;
    Devedizu::ReadClock = Devedizu::LocalTimeOfDay;
    console::Attach(1, 0, false);
    ::close(out_[0]);
    ::close(out_[1]);
  }
  // What has gone out through the pipe so far.
  static std::string Sent() {
    std::string got;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(readEnd_, chunk, sizeof chunk)) > 0)
      got.append(chunk, static_cast<std::size_t>(n));
    return got;
  }
  static inline int readEnd_ = -1;
  int out_[2] = {-1, -1};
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
    console::Flush();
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
  console::Flush();
  EXPECT_EQ(outAtFirstReset, "100 / 7 = ");
  EXPECT_EQ(Sent(),
            "[ bitmap : 0 ms ]\r\n[ bitmap : 0 ms ]\r\n"
            "[ decimaal : 0 ms ]\r\n[ decimaal : 0 ms ]\r\n14 rest 2\r\n");
}

}  // namespace
