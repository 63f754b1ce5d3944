// A host program whose own console layer is a namespace `console` with the
// library's routine names links, and each console gets its own writes: the
// library's report on standard output, the host's text on standard error.
#include <gtest/gtest.h>

#include "locations.hpp"
#include "process.hpp"

namespace {

TEST(AHostsOwnConsole, LinksAndKeepsItsWritesApartFromTheLibrarys) {
  testprocess::Launch launch;
  launch.program = testlocations::Host;
  const testprocess::Outcome outcome = testprocess::Run(launch);
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "[ library : 0 ms ]\r\n")
      << "the library's report must go out through the library's own console";
  EXPECT_EQ(outcome.err, "host: the host's own console")
      << "the host's writes must reach the host's console and nothing else";
}

}  // namespace
