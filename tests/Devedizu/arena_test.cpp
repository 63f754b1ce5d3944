// The thread's arena: frames that nest as calls do, public routines called
// while a frame is open, storage grown in place or moved, and the limit on
// what a thread keeps at its exact edge. Under AddressSanitizer a frame that
// gave back storage an outer frame still used shows as a use after free.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <stdexcept>
#include <thread>

#include "Devedizu/Devedizu.hpp"
#include "core/arena.hpp"
#include "operands.hpp"

namespace {

using Devedizu::integers;
using Devedizu::KeptStorageLimit;
namespace arena = Devedizu::arena;
using testoperands::CoinTosses;

// Runs `body` on a thread of its own, whose arena starts empty.
template <typename Body>
void OnANewThread(Body body) {
  std::thread thread(body);
  thread.join();
}

// n entries counting up from `first`, as a frame's block holds them.
void Fill(std::int32_t* block, std::size_t n, std::int32_t first) {
  std::iota(block, block + n, first);
}

bool Holds(const std::int32_t* block, std::size_t n, std::int32_t first) {
  for (std::size_t i = 0; i < n; ++i)
    if (block[i] != first + static_cast<std::int32_t>(i)) return false;
  return true;
}

TEST(Arena, AnInnerFrameGivesBackOnlyWhatItTook) {
  OnANewThread([] {
    arena::frame outer;
    std::int32_t* const kept = arena::Take<std::int32_t>(outer, 100);
    Fill(kept, 100, 1);
    const std::int32_t* again = nullptr;
    {
      arena::frame inner(outer);
      std::int32_t* const scratch = arena::Take<std::int32_t>(inner, 100000);
      Fill(scratch, 100000, -5);
      again = scratch;
      EXPECT_TRUE(Holds(kept, 100, 1));
    }
    // The inner frame's storage is taken again, from where it began.
    arena::frame next(outer);
    EXPECT_EQ(arena::Take<std::int32_t>(next, 100000), again);
    EXPECT_TRUE(Holds(kept, 100, 1));
  });
}

TEST(Arena, APublicRoutineCalledInsideAFrameLeavesTheFrameItsStorage) {
  // As when a routine of the library calls another, or a report writer of
  // the host's calls the library: what the open frame took stays as it was,
  // those whose storage passes the limit included, and the limit is applied
  // when the outermost frame closes.
  std::mt19937_64 random(23);
  const integers a = CoinTosses(random, 3300), b = CoinTosses(random, 330);
  integers q, r;
  Devedizu::DivideBits(a, b, q, r);
  // 2^22 - 1 lists 2^22 positions, and its working arrays pass the limit.
  const integers wide = {std::int32_t{1} << 22};
  const integers ones = Devedizu::SubtractBits(wide, {0});
  OnANewThread([&] {
    {
      arena::frame outer;
      std::int32_t* const held = arena::Take<std::int32_t>(outer, 5000);
      Fill(held, 5000, 7);
      integers q2, r2;
      Devedizu::DivideBits(a, b, q2, r2);
      EXPECT_EQ(q2, q);
      EXPECT_EQ(r2, r);
      EXPECT_EQ(Devedizu::SubtractBits(wide, {0}), ones);
      EXPECT_GT(Devedizu::KeptStorage(), KeptStorageLimit)
          << "storage above the limit is given back only as the outermost frame closes";
      EXPECT_EQ(Devedizu::MultiplyBits(q, b), Devedizu::SubtractBits(a, r));
      EXPECT_TRUE(Holds(held, 5000, 7));
      // Giving back with a frame open leaves what the frame holds.
      Devedizu::GiveBackStorage();
      EXPECT_TRUE(Holds(held, 5000, 7));
      std::int32_t* const more = arena::Take<std::int32_t>(outer, 3000);
      Fill(more, 3000, 9);
      EXPECT_EQ(Devedizu::AddBits(a, b), Devedizu::AddBits(b, a));
      EXPECT_TRUE(Holds(held, 5000, 7));
      EXPECT_TRUE(Holds(more, 3000, 9));
    }
    EXPECT_EQ(Devedizu::KeptStorage(), 0u) << "asked to give it back, it went as the frame closed";
    Devedizu::SubtractBits(wide, {0});
    EXPECT_GT(Devedizu::KeptStorage(), KeptStorageLimit)
        << "a big call's storage is kept for the next";
    for (std::size_t call = 0; call < Devedizu::StorageCallsRemembered; ++call)
      Devedizu::SubtractBits(a, b);
    EXPECT_LE(Devedizu::KeptStorage(), KeptStorageLimit) << "small calls after it brought it down";
  });
}

TEST(Arena, KeepsStorageAgainAfterAGiveBackInsideAFrameIsDone) {
  // The request is done as the outermost frame closes, from whichever frame
  // it came, and then it is cleared: the calls after it keep their storage
  // between them again, a few kilobytes here.
  std::mt19937_64 random(41);
  const integers a = CoinTosses(random, 3300), b = CoinTosses(random, 330);
  OnANewThread([&] {
    for (const bool fromInner : {false, true}) {
      SCOPED_TRACE(fromInner ? "asked inside a nested frame" : "asked inside the outermost frame");
      {
        arena::frame outer;
        Fill(arena::Take<std::int32_t>(outer, 1000), 1000, 3);
        if (fromInner) {
          arena::frame inner(outer);
          Fill(arena::Take<std::int32_t>(inner, 1000), 1000, 4);
          Devedizu::GiveBackStorage();
        } else {
          Devedizu::GiveBackStorage();
        }
      }
      EXPECT_EQ(Devedizu::KeptStorage(), 0u);
      for (int call = 0; call < 2; ++call) {
        integers q, r;
        Devedizu::DivideBits(a, b, q, r);
        EXPECT_GT(Devedizu::KeptStorage(), 0u) << "after call " << call;
      }
    }
  });
}

// An outer frame used while a frame inside it is open: a take, a block
// grown, a frame opened inside it. Each would hand out storage that the
// inner frame holds, or that it gives back as it closes.
TEST(ArenaDeathTest, AnOuterFrameUsedWhileAnInnerOneIsOpenEndsTheProgram) {
  struct use {
    const char* what;
    void (*run)();
  };
  const use uses[] = {
      {"a take",
       [] {
         arena::frame outer;
         arena::frame inner(outer);
         arena::Take<std::int32_t>(outer, 16);
       }},
      {"a take after the inner frame took",
       [] {
         arena::frame outer;
         arena::frame inner(outer);
         arena::Take<std::int32_t>(inner, 16);
         arena::Take<std::int32_t>(outer, 16);
       }},
      {"a block grown",
       [] {
         arena::frame outer;
         std::int32_t* const block = arena::Take<std::int32_t>(outer, 16);
         arena::frame inner(outer);
         arena::Grow(outer, block, 16, 16, 32);
       }},
      {"a frame opened inside it",
       [] {
         arena::frame outer;
         arena::frame inner(outer);
         arena::frame another(outer);
       }},
  };
  for (const use& u : uses)
    EXPECT_DEATH(u.run(), "") << u.what;
}

TEST(Arena, GrowsTheLastBlockInPlaceAndMovesAnyOther) {
  OnANewThread([] {
    arena::frame f;
    std::int32_t* first = arena::Take<std::int32_t>(f, 16);
    Fill(first, 16, 100);
    // The last block taken, with room in its chunk: it stays where it is.
    std::int32_t* const grown = arena::Grow(f, first, 16, 16, 32);
    EXPECT_EQ(grown, first);
    EXPECT_TRUE(Holds(grown, 16, 100));
    // Another block after it: it moves, with what it holds.
    std::int32_t* const second = arena::Take<std::int32_t>(f, 8);
    Fill(second, 8, 50);
    std::int32_t* const moved = arena::Grow(f, grown, 32, 16, 64);
    EXPECT_NE(moved, grown);
    EXPECT_TRUE(Holds(moved, 16, 100));
    EXPECT_TRUE(Holds(second, 8, 50));
    // Beyond what the chunk has: a new chunk, what it held kept.
    const std::size_t huge = Devedizu::arena::Bytes();
    std::int32_t* const far = arena::Grow(f, moved, 64, 16, huge);
    EXPECT_TRUE(Holds(far, 16, 100));
    EXPECT_GT(Devedizu::arena::Bytes(), huge);
  });
}

TEST(Arena, ABlockAfterOneGrownInPlaceIsAligned) {
  // Grown by one entry of four bytes, in place: the block taken after it
  // still starts on the alignment, where an 8-byte count may be stored.
  OnANewThread([] {
    arena::frame f;
    std::int32_t* const first = arena::Take<std::int32_t>(f, 16);
    std::int32_t* const grown = arena::Grow(f, first, 16, 16, 17);
    EXPECT_EQ(grown, first);
    std::int32_t* const again = arena::Grow(f, grown, 17, 17, 18);
    EXPECT_EQ(again, first) << "a block grown in place grows in place again";
    const auto* const next = arena::Take<std::size_t>(f, 1);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(next) % arena::Alignment, 0u);
    EXPECT_GE(reinterpret_cast<const std::byte*>(next),
              reinterpret_cast<const std::byte*>(first + 18));
  });
}

// A result taken before the frame of the parts it is made from: it outlives
// them, and what they took is taken again, from where they began, once they
// are gone.
TEST(Arena, AResultTakenBeforeItsPartsOutlivesThem) {
  OnANewThread([] {
    arena::frame f;
    const std::int32_t* scratch = nullptr;
    const std::int32_t* result = nullptr;
    {
      auto [out, parts] = arena::ResultThenParts<std::int32_t>(f, 1000);
      result = out;
      std::int32_t* const part = arena::Take<std::int32_t>(parts, 5000);
      Fill(part, 5000, -7);
      scratch = part;
      EXPECT_GE(part, out + 1000) << "the parts lie above the result";
      Fill(out, 1000, 3);
    }
    EXPECT_TRUE(Holds(result, 1000, 3));
    arena::frame next(f);
    EXPECT_EQ(arena::Take<std::int32_t>(next, 5000), scratch);
  });
}

// Through the tail of a frame, as the product's tree grows its stacks: the
// block taken last grows in place, the one before it moves.
TEST(Arena, TheTailGrowsItsLastBlockInPlace) {
  OnANewThread([] {
    arena::frame f;
    {
      // A chunk with the room to grow in, kept for the blocks below.
      arena::frame room(f);
      arena::Take<std::int32_t>(room, 1000);
    }
    std::int32_t* const lower = arena::Take<std::int32_t>(f, 16);
    std::int32_t* const last = arena::Take<std::int32_t>(f, 16);
    Fill(lower, 16, 1);
    Fill(last, 16, 40);
    const arena::tail t{f};
    EXPECT_EQ(arena::Grow(t, last, 16, 16, 48), last);
    std::int32_t* const moved = arena::Grow(t, lower, 16, 16, 32);
    EXPECT_NE(moved, lower);
    EXPECT_TRUE(Holds(moved, 16, 1));
    EXPECT_TRUE(Holds(last, 16, 40));
  });
}

// A first chunk of exactly KeptStorageLimit bytes: a take whose chunk, with
// its headroom to the next power of two, reaches the limit and no further.
void TakeAChunkOfTheLimit(arena::frame& f) {
  arena::Take<std::uint8_t>(f, KeptStorageLimit / 2);
}

TEST(Arena, KeepsStorageOfExactlyTheLimit) {
  OnANewThread([] {
    {
      arena::frame f;
      TakeAChunkOfTheLimit(f);
      EXPECT_EQ(Devedizu::KeptStorage(), KeptStorageLimit)
          << "headroom that reaches the limit exactly is taken";
    }
    EXPECT_EQ(Devedizu::KeptStorage(), KeptStorageLimit) << "the limit itself is kept";
    // Calls that need next to nothing keep it all the same.
    for (std::size_t call = 0; call < 2 * Devedizu::StorageCallsRemembered; ++call) {
      arena::frame f;
      arena::Take<std::uint8_t>(f, 1);
    }
    EXPECT_EQ(Devedizu::KeptStorage(), KeptStorageLimit);
  });
}

TEST(Arena, TakesHalfAgainAsHeadroomAboveTheLimit) {
  OnANewThread([] {
    arena::frame f;
    TakeAChunkOfTheLimit(f);
    // Half the limit more does not fit the chunk: the new one is sized to
    // what is asked and half as much again, not to a power of two.
    arena::Take<std::uint8_t>(f, KeptStorageLimit / 2);
    EXPECT_GT(Devedizu::KeptStorage(), KeptStorageLimit * 7 / 4);
    EXPECT_LT(Devedizu::KeptStorage(), KeptStorageLimit * 7 / 4 + 4 * arena::Alignment);
  });
}

// What a call on a new frame needs: `bytes` in one take.
void CallNeeding(std::size_t bytes) {
  arena::frame f;
  arena::Take<std::uint8_t>(f, bytes);
}

TEST(Arena, KeepsAboveTheLimitWhatItsRecentCallsNeeded) {
  OnANewThread([] {
    // A call that needs four times the limit keeps what it took, which is
    // within StorageNeedFactor times that, as long as one of the last
    // StorageCallsRemembered calls needed as much.
    const std::size_t big = 4 * KeptStorageLimit;
    CallNeeding(big);
    const std::size_t kept = Devedizu::KeptStorage();
    EXPECT_GT(kept, big);
    EXPECT_LE(kept, Devedizu::StorageNeedFactor * big);
    for (std::size_t call = 1; call < Devedizu::StorageCallsRemembered; ++call) {
      CallNeeding(1000);
      ASSERT_EQ(Devedizu::KeptStorage(), kept) << "after small call " << call;
    }
    // The big call is now older than those remembered: what the small ones
    // needed, four times over, is below the limit, and all of it goes.
    CallNeeding(1000);
    EXPECT_EQ(Devedizu::KeptStorage(), 0u);

    // A loop of big calls takes its storage once.
    CallNeeding(big);
    const std::size_t again = Devedizu::KeptStorage();
    for (int call = 0; call < 40; ++call) {
      CallNeeding(big);
      ASSERT_EQ(Devedizu::KeptStorage(), again) << "after big call " << call;
    }
  });
}

TEST(Arena, GivesBackTheBlocksTakenLastFirst) {
  OnANewThread([] {
    // A call that holds the limit's worth, then four times it on top: two
    // chunks. Calls that need only the first keep it and give the second
    // back, once the big call is no longer remembered.
    {
      arena::frame f;
      arena::Take<std::uint8_t>(f, KeptStorageLimit / 2);
      arena::Take<std::uint8_t>(f, 4 * KeptStorageLimit);
    }
    const std::size_t both = Devedizu::KeptStorage();
    EXPECT_GT(both, 4 * KeptStorageLimit);
    for (std::size_t call = 0; call < Devedizu::StorageCallsRemembered; ++call)
      CallNeeding(KeptStorageLimit / 2);
    EXPECT_EQ(Devedizu::KeptStorage(), KeptStorageLimit) << "the first chunk stays";
  });
}

TEST(Arena, ACallThatThrowsLeavesNoMoreThanTheLimit) {
  OnANewThread([] {
    CallNeeding(4 * KeptStorageLimit);
    EXPECT_GT(Devedizu::KeptStorage(), KeptStorageLimit);
    try {
      arena::frame f;
      arena::Take<std::uint8_t>(f, 4 * KeptStorageLimit);
      throw std::runtime_error("the call fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Devedizu::KeptStorage(), 0u);
    // Giving back forgets what the calls before needed.
    CallNeeding(4 * KeptStorageLimit);
    Devedizu::GiveBackStorage();
    CallNeeding(1000);
    EXPECT_LE(Devedizu::KeptStorage(), KeptStorageLimit);
  });
}

}  // namespace
