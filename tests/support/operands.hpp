// Operands for the tests of the arithmetic, drawn from a random engine that
// the test seeds, so that every run is the same: numbers in the shapes that
// drive carries, borrows and the complement's runs into their corners, and
// decimal texts. Each takes the engine the test keeps, of any kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "Devedizu/Devedizu.hpp"

namespace testoperands {

using Devedizu::integers;

// All positions from `low` to below `high`: 2^high - 2^low.
inline integers AllPositions(std::int32_t low, std::int32_t high) {
  integers a;
  for (std::int32_t p = low; p < high; ++p)
    a.push_back(p);
  return a;
}

// a with `by` added to every entry.
inline integers MovedBy(integers a, std::int64_t by) {
  for (std::int32_t& e : a)
    e = static_cast<std::int32_t>(e + by);
  return a;
}

template <typename engine>
std::int64_t Uniform(engine& random, std::int64_t lo, std::int64_t hi) {
  return std::uniform_int_distribution<std::int64_t>(lo, hi)(random);
}

// A size in bits: mostly small, often a few hundred, sometimes beyond 1000
// decimal digits (3322 bits).
template <typename engine>
int RandomSize(engine& random) {
  const auto pick = Uniform(random, 0, 99);
  if (pick < 45) return static_cast<int>(Uniform(random, 0, 70));
  if (pick < 88) return static_cast<int>(Uniform(random, 0, 700));
  return static_cast<int>(Uniform(random, 700, 4200));
}

// A number below 2^size, its top bit set when size > 0, in one of the shapes
// that matter for carries and borrows.
template <typename engine>
integers RandomBits(engine& random, int size) {
  integers a;
  if (size <= 0) return a;
  const int top = size - 1;
  switch (Uniform(random, 0, 5)) {
    case 0:  // every bit a coin toss
      for (int p = 0; p < top; ++p)
        if (Uniform(random, 0, 1) == 1) a.push_back(p);
      break;
    case 1:  // sparse
      for (int p = 0; p < top; ++p)
        if (Uniform(random, 0, 39) == 0) a.push_back(p);
      break;
    case 2: {  // long runs of ones and zeros
      bool ones = Uniform(random, 0, 1) == 1;
      for (int p = 0; p < top;) {
        const int run = static_cast<int>(Uniform(random, 1, 80));
        for (int q = p; q < p + run && q < top; ++q)
          if (ones) a.push_back(q);
        p += run;
        ones = !ones;
      }
      break;
    }
    case 3:  // a power of two
      break;
    case 4:  // 2^size - 1
      for (int p = 0; p < top; ++p)
        a.push_back(p);
      break;
    default:  // dense: few zeros
      for (int p = 0; p < top; ++p)
        if (Uniform(random, 0, 39) != 0) a.push_back(p);
      break;
  }
  a.push_back(top);
  return a;
}

// A decimal text of up to 1200 digits, mostly far fewer: random digits, or runs of one digit,
// with or without leading zeros. Given other `digits`, a text of those, such as hex digits of
// both cases ("0123456789abcdefABCDEF") or binary ones ("01"); the first is the zero.
template <typename engine>
std::string RandomText(engine& random, std::string_view digits = "0123456789") {
  const auto pick = Uniform(random, 0, 9);
  const auto length = pick < 5   ? Uniform(random, 0, 60)
                      : pick < 9 ? Uniform(random, 0, 400)
                                 : Uniform(random, 400, 1200);
  const auto last = static_cast<std::int64_t>(digits.size()) - 1;
  const auto digit = [&] { return digits[static_cast<std::size_t>(Uniform(random, 0, last))]; };
  std::string text;
  if (Uniform(random, 0, 1) == 0) {
    for (std::int64_t i = 0; i < length; ++i)
      text.push_back(digit());
  } else {
    while (static_cast<std::int64_t>(text.size()) < length) {
      const char run = digit();
      text.append(static_cast<std::size_t>(Uniform(random, 1, 200)), run);
    }
    text.resize(static_cast<std::size_t>(length));
  }
  if (Uniform(random, 0, 4) == 0)
    text.insert(0, static_cast<std::size_t>(Uniform(random, 1, 5)), digits.front());
  return text;
}

// Ascending positions below `span`, each present with probability 1/2.
template <typename engine>
integers CoinTosses(engine& random, int span) {
  integers a;
  for (int p = 0; p < span; ++p)
    if (random() % 2 == 1) a.push_back(p);
  if (a.empty() || a.back() != span - 1) a.push_back(span - 1);
  return a;
}

// A valid number below 2^span with runs of ones and of zeros, which drive the
// carries and the complement's runs into their corner cases.
template <typename engine>
integers Runs(engine& random, int span) {
  integers a;
  bool one = random() % 2 == 0;
  for (int p = 0; p < span;) {
    // Two draws, one after the other, so that every compiler makes the same
    // number from the same seed.
    const auto draw = random();
    const int run = 1 + static_cast<int>(draw % (random() % 4 == 0 ? 40 : 3));
    for (int i = 0; i < run && p < span; ++i, ++p)
      if (one) a.push_back(p);
    one = !one;
  }
  if (a.empty()) a.push_back(span - 1);
  return a;
}

// `count` ascending positions from `from`, the gaps chosen by `gap`.
template <typename gap_rule>
integers Ascending(std::size_t count, std::int64_t from, gap_rule gap) {
  integers a;
  std::int64_t p = from;
  for (std::size_t i = 0; i < count; ++i) {
    a.push_back(static_cast<std::int32_t>(p));
    p += gap(i);
  }
  return a;
}

// Numbers whose runs meet every corner of the addition over runs: runs of
// ones and of zeros of every length from 1, sparse entries far apart, and
// numbers that end at MaxPosition, where a carry leaves the highest run.
template <typename engine>
integers RunShape(engine& random) {
  switch (random() % 5) {
    case 0:
      return Runs(random, 1 + static_cast<int>(random() % 200));
    case 1:
      return CoinTosses(random, 1 + static_cast<int>(random() % 100));
    case 2: {
      integers a;
      std::int64_t p = static_cast<std::int64_t>(random() % 5);
      for (std::size_t n = 1 + random() % 6; n > 0; --n, p += 1 + random() % 100000)
        a.push_back(static_cast<std::int32_t>(p));
      return a;
    }
    case 3: {
      // A run of ones up to MaxPosition, or a few entries near it.
      integers a;
      for (std::int64_t p = Devedizu::MaxPosition - static_cast<std::int64_t>(random() % 40);
           p <= Devedizu::MaxPosition; p += 1 + static_cast<std::int64_t>(random() % 2))
        a.push_back(static_cast<std::int32_t>(p));
      return a;
    }
    default: {
      // Runs that start and end on each other's entries: a number and its
      // neighbours.
      integers a = Runs(random, 1 + static_cast<int>(random() % 60));
      for (std::int32_t& e : a)
        e += 3;
      return a;
    }
  }
}

// The lower of two non-empty numbers' lowest positions: what the tests move
// both down by for GMP, since a difference, a quotient and a remainder move
// with both operands, and GMP's time grows with the highest position where
// ours does not.
inline std::int32_t LowestOfBoth(const integers& a, const integers& b) {
  return a.front() < b.front() ? a.front() : b.front();
}

}  // namespace testoperands
