// The order of a pass: the divisor is converted before the dividend, and the
// remainder before the quotient. Both pairs give the same stopwatch labels,
// so the clock here advances by the bytes allocated: a conversion's report
// then grows with the length of what it converts, and a swap shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "alloc_counter.hpp"
#include "battery.hpp"
#include "console.hpp"
#include "console_pipe.hpp"

namespace {

class PassOrder : public testconsole::PipedConsole {
 protected:
  void TearDown() override {
    Devedizu::TimingOn = false;
    Devedizu::ReadClock = Devedizu::LocalTimeOfDay;
    PipedConsole::TearDown();
  }
};

struct Report {
  std::string label;
  long long elapsed;
};

// The stopwatch's lines "[ label : elapsed ms ]" in `out`, in order.
std::vector<Report> Reports(const std::string& out) {
  std::vector<Report> reports;
  for (std::size_t at = 0; (at = out.find("[ ", at)) != std::string::npos;) {
    const auto colon = out.find(" : ", at);
    const auto end = out.find(" ms ]\r\n", at);
    if (colon == std::string::npos || end == std::string::npos) break;
    reports.push_back(
        {out.substr(at + 2, colon - at - 2), std::stoll(out.substr(colon + 3, end - colon - 3))});
    at = end;
  }
  return reports;
}

TEST_F(PassOrder, DivisorBeforeDividendAndRemainderBeforeQuotient) {
  // A 1000-digit dividend and a 100-digit divisor: a 901-digit quotient and
  // a remainder of at most 100 digits.
  const std::string dividend(1000, '9');
  const std::string divisor(100, '7');
  // Once untimed, so that the kept storage has grown and what is allocated
  // once in a program's life is done: then a conversion allocates only
  // what it hands back.
  Doderavu::TestDivision(dividend, divisor);
  Devedizu::console::Flush();
  Sent();
  Devedizu::ReadClock = [] { return static_cast<std::int32_t>(alloccount::Bytes() & INT32_MAX); };
  Devedizu::TimingOn = true;
  Doderavu::TestDivision(dividend, divisor);
  Devedizu::console::Flush();
  const auto reports = Reports(Sent());
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[0].label, "bitmap");
  EXPECT_EQ(reports[1].label, "bitmap");
  EXPECT_EQ(reports[2].label, "decimaal");
  EXPECT_EQ(reports[3].label, "decimaal");
  EXPECT_LT(reports[0].elapsed, reports[1].elapsed)
      << "the divisor (100 digits) must be converted before the dividend (1000 digits)";
  EXPECT_LT(reports[2].elapsed, reports[3].elapsed)
      << "the remainder (100 digits) must be converted before the quotient (901 digits)";
}

}  // namespace
