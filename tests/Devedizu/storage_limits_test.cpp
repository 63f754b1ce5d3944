// The kept storage measured against the heap: its count against the bytes
// actually live, the peak while a buffer grows, the largest single block
// against what a call asks for, and what is kept during and after a run of
// calls above the limit.
// The program replaces the global allocation functions with ones that keep
// these figures, so it runs on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "operands.hpp"

namespace {

// Each block carries its size in front of it, so that a release knows what
// it gives back.
constexpr std::size_t Header = alignof(std::max_align_t);
std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> largest{0};

void* Allocate(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(Header + size));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  const std::size_t now = live.fetch_add(size) + size;
  std::size_t high = peak.load();
  while (now > high && !peak.compare_exchange_weak(high, now)) {
  }
  std::size_t most = largest.load();
  while (size > most && !largest.compare_exchange_weak(most, size)) {
  }
  return block + Header;
}

void Release(void* p) {
  if (p == nullptr) return;
  unsigned char* const block = static_cast<unsigned char*>(p) - Header;
  live.fetch_sub(*reinterpret_cast<std::size_t*>(block));
  std::free(block);
}

// The figures from now on: the peak starts at what is live, the largest at 0.
void StartWatching() {
  peak.store(live.load());
  largest.store(0);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}

namespace {

using Devedizu::integers;
using Devedizu::KeptStorageLimit;
using Random = std::mt19937_64;

using testoperands::CoinTosses;

std::string RandomText(Random& random, std::size_t digits) {
  std::string text;
  for (std::size_t i = 0; i < digits; ++i)
    text.push_back(static_cast<char>('1' + random() % 9));
  return text;
}

// The heap bytes of a result: a text's room has its terminating null too.
std::size_t BytesOf(const integers& result) {
  return result.capacity() * sizeof(result[0]);
}
std::size_t BytesOf(const std::string& result) {
  return result.capacity() + 1;
}

// A public call that works in kept storage: `make` makes its operands to a
// size and gives the call on them, which gives the bytes of its result; the
// result is dropped when it returns.
struct call {
  const char* name;
  std::function<std::function<std::size_t()>(int span)> make;
};

std::vector<call> Calls() {
  return {
      {"AddBits",
       [](int span) {
         Random random(1);
         return [a = CoinTosses(random, span), b = CoinTosses(random, span)] {
           return BytesOf(Devedizu::AddBits(a, b));
         };
       }},
      {"SubtractBits",
       [](int span) {
         Random random(2);
         return [a = CoinTosses(random, span), b = CoinTosses(random, span / 2)] {
           return BytesOf(Devedizu::SubtractBits(a, b));
         };
       }},
      {"OrBits",
       [](int span) {
         Random random(3);
         return [a = CoinTosses(random, span), b = CoinTosses(random, span)] {
           return BytesOf(Devedizu::OrBits(a, b));
         };
       }},
      {"DecimalToBits",
       [](int span) {
         Random random(4);
         return [text = RandomText(random, static_cast<std::size_t>(span) / 16)] {
           return BytesOf(Devedizu::DecimalToBits(text));
         };
       }},
      {"BitsToDecimal",
       [](int span) {
         Random random(5);
         return [a = CoinTosses(random, span / 16)] { return BytesOf(Devedizu::BitsToDecimal(a)); };
       }},
  };
}

// Every public call that works in kept storage: those above, and the ones
// whose working arrays grow inside the call too (the quotient's shifts, the
// product's stack of partial sums).
std::vector<call> AllCalls() {
  std::vector<call> calls = Calls();
  calls.push_back({"DivideBits", [](int span) {
                     Random random(6);
                     // A divisor a few positions shorter than the dividend: few
                     // steps, each over working arrays as long as the operands.
                     return [a = CoinTosses(random, span), b = CoinTosses(random, span - 40)] {
                       integers q, r;
                       Devedizu::DivideBits(a, b, q, r);
                       return BytesOf(q) + BytesOf(r);
                     };
                   }});
  calls.push_back({"MultiplyBits", [](int span) {
                     Random random(7);
                     return [a = CoinTosses(random, 16), b = CoinTosses(random, span / 2)] {
                       return BytesOf(Devedizu::MultiplyBits(a, b));
                     };
                   }});
  return calls;
}

// Runs `body` on a thread of its own, whose kept storage starts empty.
void OnANewThread(const std::function<void()>& body) {
  std::thread thread(body);
  thread.join();
}

TEST(KeptStorage, CountsEveryByteItKeeps) {
  // After calls of every kind, the bytes live on the heap beyond those live
  // before them are the kept storage, and the count says as much.
  for (const call& c : AllCalls())
    OnANewThread([&c] {
      const auto small = c.make(3000), large = c.make(20000);
      // The thread's first touch of its kept storage, before the count
      // starts: on Windows the C++ runtime then registers the storage's
      // destructor for the thread's exit in a block of its own from
      // operator new, which is not kept storage and stays until the thread
      // ends.
      (void)Devedizu::KeptStorage();
      const std::size_t before = live.load();
      small();
      large();
      EXPECT_EQ(live.load() - before, Devedizu::KeptStorage()) << c.name;
      Devedizu::GiveBackStorage();
      EXPECT_EQ(live.load(), before) << c.name << ": storage live after the give-back";
    });
}

TEST(KeptStorage, LetsTheOldStorageGoBeforeTakingTheNew) {
  // A call on larger numbers than the last grows the kept buffers; at its
  // peak the heap holds the storage kept after it and its result, none of
  // the storage that it replaced.
  for (const call& c : Calls())
    OnANewThread([&c] {
      const auto small = c.make(4000), large = c.make(64000);
      small();
      const std::size_t keptBefore = Devedizu::KeptStorage();
      const std::size_t elsewhere = live.load() - keptBefore;
      StartWatching();
      const std::size_t result = large();
      const std::size_t keptAfter = Devedizu::KeptStorage();
      ASSERT_GT(keptAfter, keptBefore) << c.name << " did not grow its storage";
      EXPECT_LE(peak.load() - elsewhere, keptAfter + result)
          << c.name << " held storage that it replaced while taking the new";
    });
}

TEST(KeptStorage, TakesHalfAgainAsHeadroomAboveTheLimit) {
  // Numbers whose working arrays, with the headroom of a power of two that
  // kept storage takes within the limit, would pass it: each array is then
  // sized to what the call asks and half as much again, and none of those
  // asked for here is above 0.7 of the limit.
  constexpr int Span = static_cast<int>(KeptStorageLimit / sizeof(std::int32_t) * 7 / 10);
  for (const call& c : Calls())
    OnANewThread([&c] {
      const auto run = c.make(Span);
      StartWatching();
      run();
      EXPECT_LE(largest.load(), KeptStorageLimit * 3 / 2) << c.name;
    });
}

TEST(KeptStorage, StaysForALoopOfCallsAboveTheLimit) {
  // Calls whose working storage passes the limit, the division's among
  // them: the first takes it from the heap, and the same calls after it
  // allocate nothing but their results, whose blocks are the largest.
  constexpr int Span = static_cast<int>(KeptStorageLimit / sizeof(std::int32_t) * 2);
  for (const call& c : AllCalls()) {
    // The conversions pass the limit only on texts of a quarter of a million
    // digits, whose passes take minutes under the sanitizers.
    if (std::string(c.name).find("Decimal") != std::string::npos) continue;
    OnANewThread([&c] {
      const auto run = c.make(Span);
      run();
      const std::size_t kept = Devedizu::KeptStorage();
      EXPECT_GT(kept, KeptStorageLimit) << c.name;
      for (int again = 0; again < 3; ++again) {
        StartWatching();
        const std::size_t result = run();
        EXPECT_EQ(Devedizu::KeptStorage(), kept) << c.name;
        EXPECT_LE(largest.load(), result) << c.name << " took storage again";
      }
    });
  }
}

TEST(KeptStorage, IsGivenBackOnceTheCallsThatNeededItAreOver) {
  // After calls above the limit, as many small calls as the thread
  // remembers leave it keeping no more than the limit.
  constexpr int Span = static_cast<int>(KeptStorageLimit / sizeof(std::int32_t) * 2);
  for (const call& c : AllCalls()) {
    if (std::string(c.name).find("Decimal") != std::string::npos) continue;
    OnANewThread([&c] {
      c.make(Span)();
      const auto small = c.make(3000);
      for (std::size_t call = 0; call < Devedizu::StorageCallsRemembered; ++call)
        small();
      EXPECT_LE(Devedizu::KeptStorage(), KeptStorageLimit) << c.name;
    });
  }
}

TEST(KeptStorage, IsGivenBackWhenItsThreadEnds) {
  // Threads that keep storage of every kind and end without giving it back:
  // afterwards the heap holds no more than before them.
  for (const call& c : AllCalls()) {
    const auto run = c.make(3000);
    const std::size_t before = live.load();
    for (int i = 0; i < 3; ++i)
      OnANewThread([&run] {
        run();
        EXPECT_GT(Devedizu::KeptStorage(), 0u);
      });
    EXPECT_EQ(live.load(), before) << c.name << ": a thread's storage outlived it";
  }
}

}  // namespace
