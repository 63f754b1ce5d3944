// The sanitizer build ends a program at its first report, in the test
// programs' children too, under the options the test preset sets.
#include <gtest/gtest.h>

#include <string>

#include "locations.hpp"
#include "process.hpp"

namespace {

struct Fault {
  const char* name;
  const char* argument;  // the canary's name for it
  const char* report;
  bool atExit;  // reported only when the program ends, after its last line
};

void PrintTo(const Fault& c, std::ostream* os) {
  *os << c.name;
}

class Sanitizers : public ::testing::TestWithParam<Fault> {};

TEST_P(Sanitizers, EndTheProgramAtTheFirstReport) {
  testprocess::Launch launch;
  launch.program = testlocations::Canary;
  launch.arguments = {GetParam().argument};
  const testprocess::Outcome outcome = testprocess::Run(launch);
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_FALSE(outcome.exited && outcome.status == 0) << outcome.err;
  EXPECT_NE(outcome.err.find(GetParam().report), std::string::npos) << outcome.err;
  if (!GetParam().atExit) {
    EXPECT_EQ(outcome.out.find("went on"), std::string::npos) << "it went on after the report";
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, Sanitizers,
                         ::testing::Values(Fault{"HeapOverflow", "heap-overflow",
                                                 "AddressSanitizer: heap-buffer-overflow", false},
                                           Fault{"SignedOverflow", "signed-overflow",
                                                 "runtime error: signed integer overflow", false},
                                           Fault{"Leak", "leak",
                                                 "LeakSanitizer: detected memory leaks", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
