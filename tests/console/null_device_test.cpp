// Standard output on the null device, a character device that is no
// terminal: the buffer goes out at the end of every statement there, the
// rule of a console, whether Start or the first item written looks at the
// descriptor. A program of its own runs with its output there and counts
// through the writer seam how often the buffer went out.
#include <string>

#include <gtest/gtest.h>

#include "locations.hpp"
#include "process.hpp"

namespace {

#ifdef _WIN32
const char* const NullDevicePath = "NUL";
#else
const char* const NullDevicePath = "/dev/null";
#endif

class StandardOutputOnTheNullDevice : public ::testing::TestWithParam<const char*> {};

TEST_P(StandardOutputOnTheNullDevice, GetsEveryStatementAtItsEndLikeAConsole) {
  testprocess::Launch launch;
  launch.program = testlocations::Host;
  launch.arguments = {GetParam()};
  launch.output = testprocess::Output::Path;
  launch.outputPath = NullDevicePath;
  const testprocess::Outcome outcome = testprocess::Run(launch);
  ASSERT_FALSE(outcome.timedOut);
  EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
  EXPECT_EQ(outcome.status, 0) << "on " << NullDevicePath
                               << ", a character device, each statement must go out at its end: "
                               << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(Choosers, StandardOutputOnTheNullDevice,
                         ::testing::Values("start", "first"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
