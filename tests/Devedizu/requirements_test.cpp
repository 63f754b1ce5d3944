// The promises that the inner routines' types carry, and the checks of their requirements: a view
// of a list converts only to one that promises less, and a build that checks ends the program at
// the first requirement broken.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "arithmetic/add.hpp"
#include "arithmetic/divide.hpp"
#include "arithmetic/runs.hpp"
#include "arithmetic/subtract.hpp"
#include "core/arena.hpp"
#include "core/lists.hpp"
#include "core/require.hpp"
#include "kernels/choice.hpp"

namespace {

using Devedizu::positions::bare;
using Devedizu::positions::padded;
using Devedizu::positions::Slack;
using Devedizu::positions::working;

// A view converts where it keeps or weakens the promise, and nowhere else: a bare list or a
// caller's array does not become one with slack, nor a read-only one a writable one.
static_assert(std::is_convertible_v<working, padded>);
static_assert(std::is_convertible_v<working, bare>);
static_assert(std::is_convertible_v<padded, bare>);
static_assert(std::is_convertible_v<const std::vector<std::int32_t>&, bare>);
static_assert(std::is_convertible_v<std::span<const std::int32_t>, bare>);
static_assert(std::is_convertible_v<padded, std::span<const std::int32_t>>);
static_assert(std::is_convertible_v<working, std::span<std::int32_t>>);
static_assert(!std::is_convertible_v<bare, padded>);
static_assert(!std::is_convertible_v<std::span<const std::int32_t>, padded>);
static_assert(!std::is_convertible_v<const std::vector<std::int32_t>&, padded>);
static_assert(!std::is_convertible_v<padded, working>);
static_assert(!std::is_convertible_v<bare, working>);
static_assert(!std::is_convertible_v<padded, std::span<std::int32_t>>);
// A view is an address and a length, passed as a pointer and a count are.
static_assert(sizeof(padded) == sizeof(std::span<const std::int32_t>));
static_assert(std::is_trivially_copyable_v<padded> && std::is_trivially_copyable_v<working>);

TEST(Views, KeepTheirEntriesAndSlackThroughTheirParts) {
  std::vector<std::int32_t> storage = {1, 2, 3, 4, 5};
  storage.resize(storage.size() + Slack, -7);
  const working all(storage.data(), 5);
  // The last entries, and the first: the slack after them holds what follows in the storage.
  const padded tail = all.from(3);
  ASSERT_EQ(tail.size(), 2u);
  EXPECT_EQ(tail.front(), 4);
  EXPECT_EQ(tail[2], -7);
  const padded head = all.first(2);
  ASSERT_EQ(head.size(), 2u);
  EXPECT_EQ(head.back(), 2);
  EXPECT_EQ(head[2 + Slack - 1], storage[2 + Slack - 1]);
  const std::span<const std::int32_t> read = all;
  EXPECT_EQ(std::vector<std::int32_t>(read.begin(), read.end()),
            (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

// Each broken requirement, alone: the view's index past its slack, the first and last entries of
// an empty list, and a part longer than the list.
TEST(RequirementsDeathTest, ABrokenOneEndsTheProgramWhereTheLibraryChecks) {
  if (!Devedizu::require::Checked())
    GTEST_SKIP() << "this build compiles the requirements out (a release build)";
  struct breach {
    const char* what;
    void (*run)();
  };
  static std::int32_t storage[4 + Slack] = {};
  const breach breaches[] = {
      {"an index past the slack", [] { static_cast<void>(padded(storage, 4)[4 + Slack]); }},
      {"an index past a bare list's end", [] { static_cast<void>(bare(storage, 4)[4]); }},
      {"the first entry of an empty list", [] { static_cast<void>(padded(storage, 0).front()); }},
      {"the last entry of an empty list", [] { static_cast<void>(working(storage, 0).back()); }},
      {"more first entries than the list has",
       [] { static_cast<void>(padded(storage, 4).first(5)); }},
      {"a part from beyond the end", [] { static_cast<void>(padded(storage, 4).from(5)); }},
  };
  for (const breach& b : breaches)
    EXPECT_DEATH(b.run(), "Devedizu: requirement failed: ") << b.what;
}

// The library's own routines, each called once with one requirement of its contract broken: an
// addition's output without the room for the sum, a kernel handed an empty input, a set
// operation's output too short, a division's remainder without the room its step writes in, a
// list of runs gathered from no entries, and a complement walk whose operand lacks the end
// marker. Each would write past its storage or read past its operand; a build that checks stops
// it first.
TEST(RequirementsDeathTest, TheInnerRoutinesCheckTheirOwn) {
  if (!Devedizu::require::Checked())
    GTEST_SKIP() << "this build compiles the requirements out (a release build)";
  namespace kernels = Devedizu::kernels;
  namespace positions = Devedizu::positions;
  struct breach {
    const char* what;
    void (*run)();
  };
  static std::int32_t storage[64 + 2 * Slack] = {0, 1, 2, 3, 4, 5, 6, 7};
  static std::int32_t out[64 + 2 * Slack] = {};
  const breach breaches[] = {
      {"an addition into less room than its sum",
       [] { positions::AddInto(padded(storage, 4), padded(storage + 4, 4), working(out, 7)); }},
      {"a kernel's addition of an empty input",
       [] { kernels::MergeAndCarry(padded(storage, 0), padded(storage, 4), working(out, 4)); }},
      {"two additions at once, the second without its room",
       [] {
         kernels::MergeAndCarryTwo({padded(storage, 2), padded(storage, 2), working(out, 4)},
                                   {padded(storage, 2), padded(storage, 2), working(out, 3)});
       }},
      {"a union into less room than both operands",
       [] {
         kernels::Combine(kernels::operation::either, positions::bare(storage, 4),
                          positions::bare(storage + 4, 4), working(out, 5));
       }},
      {"a division's step whose remainder has too little room",
       [] {
         Devedizu::arena::frame f;
         // R = {0, ..., 7} less D = {1, 2}: buffers with room for two entries, where the part
         // from D's lowest up has seven.
         static std::int32_t rest[8 + Slack] = {0, 1, 2, 3, 4, 5, 6, 7};
         static std::int32_t buffers[2 * (2 + Slack)] = {};
         static std::int32_t divisor[2 + Slack] = {0, 1};
         static std::int32_t twos[2 + Slack] = {0, 2};
         positions::remainder r = {rest, 8, buffers, 0, buffers, buffers + 2 + Slack, 0, 2};
         positions::SubtractLinedUp(f, r, {padded(divisor, 2), padded(twos, 2), 1});
       }},
      {"the runs of no entries",
       [] {
         Devedizu::positions::run runs[1];
         Devedizu::runs::Gather(std::span<const std::int32_t>(storage, 0), runs);
       }},
      {"a complement of an operand without the end marker",
       [] {
         static std::int32_t operand[2 + Slack] = {1, 3, 5};
         positions::ComplementInto(padded(operand, 2), 1, 3, working(out, 3));
       }},
  };
  for (const breach& b : breaches)
    EXPECT_DEATH(b.run(), "Devedizu: requirement failed: ") << b.what;
}

}  // namespace
