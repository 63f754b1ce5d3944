// Doderavu's resident memory over a long run: every value of a pass is
// released at its end, so after 2000 passes the program holds what it held
// after 100.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "battery_lines.hpp"
#include "locations.hpp"
#include "process.hpp"

namespace {

using testprocess::Input;
using testprocess::Launch;
using testprocess::Outcome;
using testprocess::Output;

TEST(LongRun, ResidentMemoryStaysFlatFromPassToPass) {
#ifdef UNDER_SANITIZERS
  GTEST_SKIP() << "the sanitizers' allocator holds freed memory back on purpose";
#endif
  constexpr std::size_t Early = 100;
  constexpr std::size_t Late = 2000;
  Launch launch;
  launch.program = testlocations::Doderavu;
  launch.input = Input::Null;  // at its end: the passes follow without pause
  launch.output = Output::Pipe;
  launch.stopAfterLines = Late;
  launch.rssAtLines = {Early, Late};
  launch.timeoutMs = testprocess::LongRunMs;
  const Outcome outcome = testprocess::Run(launch);
  ASSERT_FALSE(outcome.timedOut);
  ASSERT_EQ(outcome.rssKbAtLines.size(), 2u);
  const long early = outcome.rssKbAtLines[0];
  const long late = outcome.rssKbAtLines[1];
  std::printf("resident memory after %zu passes: %ld KiB, after %zu: %ld KiB\n", Early, early, Late,
              late);
  ASSERT_GT(early, 0);
  // A few percent for the pass that is under way when each is taken.
  EXPECT_LE(late, early + early / 20);

  // And the passes are still the right ones.
  const auto got = failuretest::CompleteLines(outcome.out);
  const auto expected = failuretest::ReferenceLines(Late);
  ASSERT_GE(got.size(), Late);
  for (std::size_t i = 0; i < Late; ++i)
    ASSERT_EQ(got[i], expected[i]) << "line " << i + 1;
}

}  // namespace
