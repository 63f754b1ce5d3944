// The storage the routines keep between calls: results must share nothing
// with it and hold no more room than they need, calls on other threads must
// not meet in it, and the merge's block copies must give what the one-by-one
// merge gives on inputs of any length.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "operands.hpp"

namespace {

using Devedizu::integers;
using Random = std::mt19937_64;
using testoperands::CoinTosses;

// Two rounds of calls run on one thread. The first makes the results and sets a copy of each
// aside, the second runs the same routines on other operands, and then each result must still
// equal its copy. A result that pointed into the routines' storage would show the second round's
// numbers instead.
TEST(KeptStorage, ResultsOutliveTheNextCalls) {
  // Each result is kept while later calls reuse the routines' storage.
  Random random(7);
  const integers a = CoinTosses(random, 3300), b = CoinTosses(random, 330);
  const integers c = CoinTosses(random, 3000), d = CoinTosses(random, 300);
  integers q1, r1, q2, r2;
  Devedizu::DivideBits(a, b, q1, r1);
  const integers product1 = Devedizu::MultiplyBits(q1, b);
  const integers either1 = Devedizu::OrBits(a, b);
  // These two are copied before the sum and the difference are made, so the comparison at the end
  // covers those calls as well as the second round.
  const integers productKept = product1, eitherKept = either1;
  const integers sum1 = Devedizu::AddBits(a, b);
  const integers difference1 = Devedizu::SubtractBits(a, b);
  const std::string text1 = Devedizu::BitsToDecimal(q1);
  const integers q1Kept = q1, r1Kept = r1, sum1Kept = sum1, difference1Kept = difference1;

  // The second round asks for a little less than the first, 3000 and 300 against 3300 and 330, so
  // that room made for the first can serve again and be written over. What the later calls return
  // is dropped, because they matter only for what they do to the storage.
  Devedizu::DivideBits(c, d, q2, r2);
  Devedizu::AddBits(c, d);
  Devedizu::SubtractBits(c, d);
  Devedizu::BitsToDecimal(q2);
  Devedizu::DecimalToBits(text1);
  Devedizu::MultiplyBits(q2, d);
  Devedizu::OrBits(c, d);

  EXPECT_EQ(product1, productKept);
  EXPECT_EQ(either1, eitherKept);
  EXPECT_EQ(q1, q1Kept);
  EXPECT_EQ(r1, r1Kept);
  EXPECT_EQ(sum1, sum1Kept);
  EXPECT_EQ(difference1, difference1Kept);
  // Converting q1 once more checks two things at once: q1 still stands for the same number, and
  // text1 was not changed by the later conversions.
  EXPECT_EQ(Devedizu::BitsToDecimal(q1), text1);
}

TEST(Results, HoldAtMostAFewEntriesMoreThanTheyNeed) {
  // A result handed back is an array or text of its own length, whatever the
  // room its working copy had or the output held before.
  constexpr std::size_t Few = 8;
  Random random(3);
  const integers a = CoinTosses(random, 3300), b = CoinTosses(random, 330);
  // An entry is the position of a set bit, so this number is one entry long. Less 1 it has 2^22 =
  // 4194304 entries, a result far longer than either operand; divided by 1 it stays at one entry.
  const integers power = {1 << 22};
  // (2^(2^20) + 1)^2 + 2^7: sparse, divided and subtracted over runs.
  const integers sparse = {0, 7, (1 << 20) + 1, 1 << 21};
  const std::string nines(1000, '9');
  struct Case {
    const char* name;
    // Gives the size first and the capacity second. The calls run only in the loop below, and they
    // capture by reference, so the operands above must stay unchanged from one case to the next.
    std::function<std::pair<std::size_t, std::size_t>()> sizeAndRoom;
  };
  // The result is taken by reference because a copy may have another capacity than the object the
  // routine handed back.
  const auto of = [](const auto& result) { return std::pair(result.size(), result.capacity()); };
  const auto quotient = [](const integers& x, const integers& y) {
    // Both outputs start with 100000 entries. If a division only shortened them and left their
    // room, the check would compare 100000 with the size plus 8 and fail for these short results.
    integers q = integers(100000, 0), r = integers(100000, 0);
    Devedizu::DivideBits(x, y, q, r);
    // Moving hands over the arrays with the room they have; copying would measure the room of the
    // copies.
    return std::pair(std::move(q), std::move(r));
  };
  const Case cases[] = {
      {"quotient", [&] { return of(quotient(a, b).first); }},
      {"remainder", [&] { return of(quotient(a, b).second); }},
      {"quotient of 2^(2^22) by 1", [&] { return of(quotient(power, {0}).first); }},
      {"remainder of 2^(2^22) by 1", [&] { return of(quotient(power, {0}).second); }},
      {"quotient of a smaller dividend", [&] { return of(quotient(b, a).first); }},
      {"remainder of a smaller dividend", [&] { return of(quotient(b, a).second); }},
      {"quotient of equal numbers", [&] { return of(quotient(a, a).first); }},
      {"remainder of equal numbers", [&] { return of(quotient(a, a).second); }},
      {"quotient by zero", [&] { return of(quotient(a, {}).first); }},
      {"sum", [&] { return of(Devedizu::AddBits(a, b)); }},
      {"sum with carries", [&] { return of(Devedizu::AddBits(a, a)); }},
      {"difference", [&] { return of(Devedizu::SubtractBits(a, b)); }},
      {"difference 2^(2^22) - 1", [&] { return of(Devedizu::SubtractBits(power, {0})); }},
      {"difference over runs",
       [&] {
         // Taking away 2^(2^20) + 1 cancels bit 0 and turns bit 2^20 + 1 into bit 2^20, which
         // leaves the three entries 7, 2^20 and 2^21.
         return of(Devedizu::SubtractBits(sparse, {0, 1 << 20}));
       }},
      {"quotient over runs",
       [&] {
         // With x = 2^(2^20) + 1 the dividend is x^2 + 2^7, so the quotient is x itself, two
         // entries.
         return of(quotient(sparse, {0, 1 << 20}).first);
       }},
      {"remainder over runs",
       [&] {
         // The remainder is 2^7, the single entry 7, so its room may be at most 9 or the in-place
         // room of a string, whichever is more.
         return of(quotient(sparse, {0, 1 << 20}).second);
       }},
      {"merge",
       [&] {
         // The merge overwrites its inputs, so it gets copies; a and b are still needed by the
         // cases after it.
         integers x = a, y = b;
         return of(Devedizu::MergeBits(x, y));
       }},
      {"copy", [&] { return of(Devedizu::CopyBits(a)); }},
      {"bits of 1000 nines", [&] { return of(Devedizu::DecimalToBits(nines)); }},
      {"bits of a text with leading zeros",
       [&] { return of(Devedizu::DecimalToBits(std::string(500, '0') + "7")); }},
      {"decimal text", [&] { return of(Devedizu::BitsToDecimal(a)); }},
      {"doubled text", [&] { return of(Devedizu::DoubleDecimal(nines, true)); }},
      {"product", [&] { return of(Devedizu::MultiplyBits(a, b)); }},
      {"product by one entry", [&] { return of(Devedizu::MultiplyBits(a, {7})); }},
      {"shifted up", [&] { return of(Devedizu::ShiftUpBits(a, 100)); }},
      {"shifted down", [&] { return of(Devedizu::ShiftDownBits(a, 100)); }},
      {"or", [&] { return of(Devedizu::OrBits(a, b)); }},
      {"and", [&] { return of(Devedizu::AndBits(a, b)); }},
      {"xor of equal numbers", [&] { return of(Devedizu::XorBits(a, a)); }},
      {"and not", [&] { return of(Devedizu::AndNotBits(b, a)); }},
      {"bits of a 64-bit value", [&] { return of(Devedizu::Uint64ToBits(~std::uint64_t{0})); }},
      {"parsed text",
       [&] {
         integers number(100000, 0);
         Devedizu::ParseDecimalBits(nines, number);
         return of(number);
       }},
  };
  // A short text lives in the string itself, whose room is fixed.
  const std::size_t inPlace = std::string().capacity();
  for (const Case& c : cases) {
    const auto [size, room] = c.sizeAndRoom();
    // The in-place room decides only where the size plus 8 is below it, as for a text of a few
    // digits.
    EXPECT_LE(room, std::max(size + Few, inPlace))
        << c.name << " holds " << size << " entries in room for " << room;
  }
}

TEST(KeptStorage, ThreadsDoNotMeetInIt) {
  // The same divisions on four threads at once give what one thread gives.
  struct Case {
    integers a, b, q, r;
  };
  Random random(11);
  std::vector<Case> cases(12);
  for (auto& c : cases) {
    // Dividends are drawn with 1500 to 3499 and divisors with 100 to 499, so the threads need
    // differing amounts of room. The expected quotient and remainder are worked out here, before
    // any thread starts.
    c.a = CoinTosses(random, 1500 + static_cast<int>(random() % 2000));
    c.b = CoinTosses(random, 100 + static_cast<int>(random() % 400));
    Devedizu::DivideBits(c.a, c.b, c.q, c.r);
  }
  // Each thread counts in its own element, so no lock is needed, and the counts are read only
  // after the joins.
  std::vector<int> failures(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&cases, &failures, t] {
      for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < cases.size(); ++i) {
          // The threads start at cases 0, 3, 6 and 9 of the 12. Working on the same case at the
          // same time, they could write equal values into shared storage and hide the clash.
          const Case& c = cases[(i + static_cast<std::size_t>(t) * 3) % cases.size()];
          integers q, r;
          Devedizu::DivideBits(c.a, c.b, q, r);
          const integers sum = Devedizu::AddBits(q, r);
          if (q != c.q || r != c.r || sum != Devedizu::AddBits(c.q, c.r)) ++failures[t];
          // q * b + r = a, with the product's storage on each thread too.
          if (Devedizu::AddBits(Devedizu::MultiplyBits(q, c.b), r) != c.a) ++failures[t];
        }
    });
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(KeptStorage, ConversionsOnThreadsDoNotMeetInIt) {
  // Texts converted both ways on four threads at once give what one thread
  // gives.
  Random random(13);
  std::vector<std::string> texts(8);
  std::vector<integers> bits;
  for (auto& text : texts) {
    // The digits run from 1 to 9, never 0, so no text has a leading zero that the way back from
    // bits would lose. Each text has at least 200 digits.
    for (int i = 0; i < 200 + static_cast<int>(random() % 800); ++i)
      text.push_back(static_cast<char>('1' + random() % 9));
    bits.push_back(Devedizu::DecimalToBits(text));
  }
  std::vector<int> failures(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < texts.size(); ++i) {
          // Thread t starts at text t, so that the threads tend to convert different texts at any
          // moment.
          const std::size_t k = (i + static_cast<std::size_t>(t)) % texts.size();
          if (Devedizu::DecimalToBits(texts[k]) != bits[k] ||
              Devedizu::BitsToDecimal(bits[k]) != texts[k])
            ++failures[t];
        }
    });
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(KeptStorage, IsEachThreadsOwnToMeasureAndGiveBack) {
  Random random(17);
  const integers a = CoinTosses(random, 3000), b = CoinTosses(random, 300);
  integers q, r;
  Devedizu::DivideBits(a, b, q, r);
  const std::size_t kept = Devedizu::KeptStorage();
  EXPECT_GT(kept, 0u) << "a division keeps its working storage";
  EXPECT_LE(kept, Devedizu::KeptStorageLimit);
  // Each starting value is one that the checks below reject, so a measurement that was never made
  // cannot pass.
  std::size_t atStart = 1, afterCall = 0, afterGivingBack = 1;
  std::thread other([&] {
    atStart = Devedizu::KeptStorage();
    integers q2, r2;
    Devedizu::DivideBits(a, b, q2, r2);
    afterCall = Devedizu::KeptStorage();
    Devedizu::GiveBackStorage();
    afterGivingBack = Devedizu::KeptStorage();
  });
  // The join must come before the checks, since the other thread writes these variables without a
  // lock.
  other.join();
  EXPECT_EQ(atStart, 0u) << "a new thread starts with storage of its own";
  EXPECT_GT(afterCall, 0u);
  EXPECT_EQ(afterGivingBack, 0u);
  // This has to be compared before this thread gives back its own storage, which sets the amount
  // to 0.
  EXPECT_EQ(Devedizu::KeptStorage(), kept) << "another thread's give-back reached this one";
  Devedizu::GiveBackStorage();
  EXPECT_EQ(Devedizu::KeptStorage(), 0u);
}

TEST(MergeBits, GivesWhatTheOneByOneMergeGivesAtAnyLength) {
  // Lengths around the block sizes and the reads ahead, ties included: the
  // merge is std::merge with a's entries first, and leaves both inputs full
  // of the sentinel.
  Random random(5);
  const std::size_t lengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 100, 1000};
  for (const std::size_t m : lengths)
    for (const std::size_t n : lengths) {
      integers a, b;
      // The start is 0 to 2 and each step adds 1 to 3 before the entry is stored: a start of 2 and
      // steps 1, 3, 2 give 3, 6, 8. Entries therefore rise strictly within one input, and ties
      // occur only between the two. The largest possible entry is 2 + 1000 * 3 = 3002.
      std::int32_t p = static_cast<std::int32_t>(random() % 3);
      for (std::size_t i = 0; i < m; ++i)
        a.push_back(p += 1 + static_cast<std::int32_t>(random() % 3));
      p = static_cast<std::int32_t>(random() % 3);
      for (std::size_t i = 0; i < n; ++i)
        b.push_back(p += 1 + static_cast<std::int32_t>(random() % 3));
      integers expected(m + n);
      // Both entries of a tie are kept, so the result has exactly m + n entries: {2, 4} and {2, 3}
      // give {2, 2, 3, 4}.
      std::merge(a.begin(), a.end(), b.begin(), b.end(), expected.begin());
      // One more than the largest entry of both, so last entries 9 and 12 give 13. Reading the
      // last entries needs non-empty inputs, which is why the lengths start at 1.
      const std::int32_t sentinel = std::max(a.back(), b.back()) + 1;
      integers x = a, y = b;
      EXPECT_EQ(Devedizu::MergeBits(x, y), expected) << m << " and " << n;
      // Comparing whole arrays also checks that each input keeps its length.
      EXPECT_EQ(x, integers(m, sentinel));
      EXPECT_EQ(y, integers(n, sentinel));
    }
}

}  // namespace
