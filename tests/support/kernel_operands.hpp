// Pairs of canonical operands for the tests that hold every kernel to the one-by-one steps: each
// shape makes a pair of any two lengths.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <utility>

#include "Devedizu/integers.hpp"
#include "operands.hpp"

namespace kerneloperands {

using Devedizu::integers;
using Devedizu::MaxPosition;
using testoperands::Ascending;

struct shape {
  const char* name;
  // The two operands of the given lengths; positions from 0 to MaxPosition.
  std::pair<integers, integers> (*make)(std::size_t m, std::size_t n, std::mt19937& random);
};

// Lengths from 0 to Widest: beyond two vectors of 16 entries.
inline constexpr std::size_t Widest = 40;

// The lengths of the additions' table: every one from 0 to Widest, then
// some on either side of one, two and three links of 64 entries, where the
// AVX-512 kernel reads 64 entries of each input at a time.
inline constexpr auto Lengths = [] {
  constexpr std::size_t longer[] = {63, 64, 65, 96, 127, 128, 129, 192, 193};
  std::array<std::size_t, Widest + 1 + std::size(longer)> lengths{};
  for (std::size_t k = 0; k <= Widest; ++k)
    lengths[k] = k;
  for (std::size_t k = 0; k < std::size(longer); ++k)
    lengths[Widest + 1 + k] = longer[k];
  return lengths;
}();

// Long runs of ones and of zeros, equal operands, ranges that are disjoint,
// nested or interleaved, and positions near 0 and near MaxPosition.
inline const shape Shapes[] = {
    {"random gaps near 0",
     [](std::size_t m, std::size_t n, std::mt19937& random) {
       const auto gap = [&](std::size_t) { return 1 + static_cast<std::int64_t>(random() % 3); };
       const integers a = Ascending(m, random() % 3, gap);
       return std::pair{a, Ascending(n, random() % 3, gap)};
     }},
    {"runs of ones that overlap",
     [](std::size_t m, std::size_t n, std::mt19937& random) {
       const auto one = [](std::size_t) { return std::int64_t{1}; };
       const integers a = Ascending(m, random() % 4, one);
       return std::pair{a, Ascending(n, random() % 8, one)};
     }},
    {"runs of ones and of zeros",
     [](std::size_t m, std::size_t n, std::mt19937& random) {
       const auto runs = [&](std::size_t i) {
         return (i / 5) % 2 == 0 ? std::int64_t{1} : 1 + static_cast<std::int64_t>(random() % 30);
       };
       const integers a = Ascending(m, random() % 5, runs);
       return std::pair{a, Ascending(n, random() % 5, runs)};
     }},
    {"equal operands",
     [](std::size_t m, std::size_t, std::mt19937& random) {
       const integers a = Ascending(
           m, 0, [&](std::size_t) { return 1 + static_cast<std::int64_t>(random() % 2); });
       return std::pair{a, a};
     }},
    {"one a prefix of the other",
     [](std::size_t m, std::size_t n, std::mt19937& random) {
       const integers a = Ascending(std::max(m, n), 0, [&](std::size_t) {
         return 1 + static_cast<std::int64_t>(random() % 4);
       });
       return std::pair{integers(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(m)),
                        integers(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n))};
     }},
    {"disjoint ranges, a below",
     [](std::size_t m, std::size_t n, std::mt19937&) {
       const auto one = [](std::size_t) { return std::int64_t{1}; };
       return std::pair{Ascending(m, 0, one), Ascending(n, static_cast<std::int64_t>(m) + 1, one)};
     }},
    {"disjoint ranges, a above, touching",
     [](std::size_t m, std::size_t n, std::mt19937&) {
       const auto one = [](std::size_t) { return std::int64_t{1}; };
       return std::pair{Ascending(m, static_cast<std::int64_t>(n), one), Ascending(n, 0, one)};
     }},
    {"b nested in a's range",
     [](std::size_t m, std::size_t n, std::mt19937& random) {
       const integers a = Ascending(m, 0, [](std::size_t) { return std::int64_t{5}; });
       const std::int64_t from = static_cast<std::int64_t>(m) * 2 + random() % 3;
       return std::pair{a, Ascending(n, from, [](std::size_t) { return std::int64_t{1}; })};
     }},
    {"alternating, never equal",
     [](std::size_t m, std::size_t n, std::mt19937&) {
       const auto two = [](std::size_t) { return std::int64_t{2}; };
       return std::pair{Ascending(m, 0, two), Ascending(n, 1, two)};
     }},
    {"near MaxPosition",
     [](std::size_t m, std::size_t n, std::mt19937& random) {
       const auto gap = [&](std::size_t) { return 1 + static_cast<std::int64_t>(random() % 2); };
       integers a = Ascending(m, 0, gap), b = Ascending(n, 0, gap);
       // Shifted so that the higher of the two ends at MaxPosition.
       const std::int64_t top = std::max(a.empty() ? 0 : a.back(), b.empty() ? 0 : b.back());
       for (integers* x : {&a, &b})
         for (std::int32_t& e : *x)
           e = static_cast<std::int32_t>(std::int64_t{e} + MaxPosition - top);
       return std::pair{a, b};
     }},
};

}  // namespace kerneloperands
