// The subtraction on raw position lists, for the division and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "arena.hpp"
#include "lists.hpp"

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

// The positions from lo to top at which the canonical s[0..sn - 1) has a 0
// bit, into c, which has room for top - lo + 1 entries and a block more;
// s[sn - 1] is the end marker. Gives their number.
std::size_t ComplementInto(const std::int32_t* s, std::size_t sn, std::int32_t lo, std::int32_t top,
                           std::int32_t* c);

// The division's working remainder, canonical: entries[0..length), in
// storage with room for what a subtraction may write into it (the entries
// below the lined-up divisor are the remainder's own, and the rest spans no
// more than twice the divisor; see SubtractLinedUp). `below` counts leading
// entries that take in every entry below the next lined-up divisor's lowest
// position: the division's steps lower that position from one to the next,
// and `length` will do before the first.
struct remainder {
  std::int32_t* entries;
  std::size_t length;
  std::size_t below;
};

// The division's lined-up divisor D = B * 2^shift for a canonical divisor B:
// its entries (with the slack after them), B's complement over [B's lowest,
// B's highest] (ComplementInto, with the slack), and the shift.
struct linedup {
  padded entries;
  padded divisorComplement;
  std::int32_t shift;
};

// The division's subtraction R - D, in place, for D <= R: rest has room for
// the entries of R below D's lowest position, plus twice the span from there
// to R's highest and two blocks. Afterwards rest holds R - D, the list that
// SubtractUsingUp gives, and `below` the number of its entries below D's
// lowest position, which R - D keeps as they were. The scratch comes from a
// frame of its own inside f.
void SubtractLinedUp(arena::frame& f, remainder& rest, const linedup& d);

// The division's working remainder as runs (runs.hpp): runs[0..count), in
// storage with room for `room` runs.
struct runremainder {
  run* runs;
  std::size_t count;
  std::size_t room;
};

// The division's lined-up divisor D = B * 2^shift as runs: D's runs, the
// runs of 0-bits between B's runs (its gaps, in B's own place), and the
// shift.
struct linedupruns {
  std::span<const run> runs;
  std::span<const run> divisorGaps;
  std::int32_t shift;
};

// The entries of the runs r, in storage taken from f, with the slack after
// them.
working EntriesOfRuns(arena::frame& f, std::span<const run> r);

// The most runs that the remainder can hold after a subtraction of a
// lined-up divisor of `divisorRuns` runs from one of `restRuns` runs.
std::size_t RunRemainderRoom(std::size_t restRuns, std::size_t divisorRuns);

// The division's subtraction R - D over runs, in place, for D <= R: rest has
// room for RunRemainderRoom(rest.count, d.runs.size()) runs. The steps are those of
// SubtractLinedUp: D's complement is B's gaps shifted, and T's run when T
// lies one above D's top; below lo the remainder's runs stay as they are.
// The scratch comes from a frame of its own inside f.
void SubtractRunsLinedUp(arena::frame& f, runremainder& rest, const linedupruns& d);

}  // namespace Devedizu::positions
