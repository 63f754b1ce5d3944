// The subtraction on raw position lists: its four steps over any layout, the complement walk, and
// the subtraction of two working arrays, for the division, the product and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/arena.hpp"
#include "core/lists.hpp"

namespace Devedizu::positions {

// The end marker. The complement walk reads the smaller operand up to an
// entry it cannot meet; so that the walk needs no test of the index, the
// operand ends in one such entry, -1, which no position equals, written in
// the slack after its last entry.
inline constexpr std::int32_t EndMarker = -1;

// True when a subtraction over a span of `span` positions with `entries`
// entries in its operands costs less on the runs of 1-bits (runs.hpp) than
// on the entries: when the span is wider than RunsFactor times the entries.
// A random number's runs are half its entries, and on those the kernels of
// the addition are faster than the carry pass over runs; a sparse number's
// complement is nearly all of its span, and its runs are a few.
inline constexpr std::size_t RunsFactor = 8;
inline bool RunsPay(std::size_t span, std::size_t entries) {
  return span / RunsFactor > entries;
}

// How a subtraction or a division holds its working numbers: as RunsPay
// chooses, or, for the tests that hold the two to each other, as entries or
// as runs whatever the span. Arrays that break the invariant are held as
// entries whatever is asked.
enum class layout { chosen, entries, runs };

// True when a subtraction or a division of canonical operands takes runs:
// as `held` asks, or, where it leaves the choice, as RunsPay finds for the
// `span` positions and the `entries` entries it weighs.
inline bool OverRuns(layout held, std::size_t span, std::size_t entries) {
  return held == layout::chosen ? RunsPay(span, entries) : held == layout::runs;
}

// |a - b| for working arrays a and b, whose slack it uses up: the smaller
// of the two takes the end marker. Canonical operands take the kernels, or
// the additions over runs where the span is much wider than the entries
// (RunsPay); any others the general path. The difference lies in storage
// taken from f, as do the smaller operand's complement and the complement
// plus its lowest position; it shares none with a or b. Its cost follows the
// span from the smaller operand's lowest position to the larger's highest,
// plus the entries of both, except over runs, where it follows the entries
// of both and of the difference (which can itself be long: 2^n - 1 has n).
working SubtractUsingUp(arena::frame& f, working a, working b, form operands,
                        layout held = layout::chosen);

// The complement subtraction L - S, for L > S > 0 (subtract.cpp's essay),
// in the same four steps whatever holds the operands: `s` holds them in one
// layout, and each step is that layout's routine of the step's name.
//   1. ComplementOf: C, S's 0-bits from its lowest position lo up to T, the
//      highest of L;
//   2. PlusLowest: C + 2^lo, which is 2^(T + 1) - S;
//   3. PlusLarger: L + (C + 2^lo), which is 2^(T + 1) + (L - S);
//   4. DropTop: that without its top, 2^(T + 1), so L - S, which the layout
//      keeps.
// The layouts: entries (canonical, or any arrays on the general path) and
// runs of 1-bits (subtract.cpp), and the division's remainder less its
// lined-up divisor, as entries or as runs (divide.cpp), where each step is
// made another way that gives the same list. Scratch, and what a layout
// keeps, come from f.
template <typename operands>
void SubtractByComplement(arena::frame& f, operands& s) {
  const auto complement = ComplementOf(f, s);
  const auto twos = PlusLowest(f, s, complement);
  const auto sum = PlusLarger(f, s, twos);
  DropTop(s, sum);
}

// The positions from lo to top at which the canonical s has a 0 bit, into
// c, which has room for top - lo + 1 entries; s ends in the end marker,
// written in its slack. Gives their number.
std::size_t ComplementInto(padded s, std::int32_t lo, std::int32_t top, working c);

// C + 2^lo for C lying above lo, made in `block` with its first entry left
// free, C in the rest: lo put there.
inline working LowestInFront(working block, std::int32_t lo) {
  block[0] = lo;
  return block;
}

// The steps of the subtraction shared by the layouts over runs: the sum of
// two lists of runs, and C + 2^lo for the runs C, each in runs from f; and a
// sum of 2^(T + 1) and the difference without its top, the position after
// the last run's last.
std::span<run> RunsSum(arena::frame& f, std::span<const run> x, std::span<const run> y);
std::span<run> RunsPlusLowest(arena::frame& f, std::span<const run> complement, std::int32_t lo);
std::span<run> RunsWithoutTop(std::span<run> sum);

// The entries of the runs r, in storage taken from f, with the slack after
// them.
working EntriesOfRuns(arena::frame& f, std::span<const run> r);

}  // namespace Devedizu::positions
