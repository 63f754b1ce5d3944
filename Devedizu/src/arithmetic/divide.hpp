// The long division's working numbers and its subtraction of a lined-up divisor, in either layout,
// and the division in a layout of the tests' choosing, for the tests that hold the layouts to each
// other and the division's steps to the plain subtraction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "Devedizu/integers.hpp"
#include "arithmetic/subtract.hpp"
#include "core/arena.hpp"
#include "core/lists.hpp"

namespace Devedizu::positions {

// The division's working remainder, canonical: entries[0..length), in
// storage with room for `room` entries, enough for what a subtraction may
// write into it (the entries below the lined-up divisor are the remainder's
// own, and the rest spans no more than twice the divisor; see
// SubtractLinedUp). `below` counts leading entries that take in every entry
// below the next lined-up divisor's lowest position: the division's steps
// lower that position from one to the next, and `length` will do before the
// first.
struct remainder {
  std::int32_t* entries;
  std::size_t length;
  std::size_t below;
  std::size_t room;
};

// The division's lined-up divisor D = B * 2^shift for a canonical divisor B,
// which is never written out: B, B's lowest position followed by B's
// complement over [B's lowest, one above B's highest] (ComplementInto), and
// the shift. Each C + 2^lo of the division's steps is a prefix of that list,
// shifted.
struct linedup {
  padded divisor;
  padded divisorTwos;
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

// The most runs that the remainder can hold after a subtraction of a
// lined-up divisor of `divisorRuns` runs from one of `restRuns` runs.
std::size_t RunRemainderRoom(std::size_t restRuns, std::size_t divisorRuns);

// The division's subtraction R - D over runs, in place, for D <= R: rest has
// room for RunRemainderRoom(rest.count, d.runs.size()) runs. The steps are
// those of SubtractLinedUp: D's complement is B's gaps shifted, and T's run
// when T lies one above D's top; below lo the remainder's runs stay as they
// are. The scratch comes from a frame of its own inside f.
void SubtractRunsLinedUp(arena::frame& f, runremainder& rest, const linedupruns& d);

// DivideBits, with the working numbers held as `held` says (subtract.hpp).
void DivideHeld(const integers& a, const integers& b, integers& quotient, integers& remainder,
                layout held);

}  // namespace Devedizu::positions
