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

// The division's working remainder R, canonical, in two pieces whose
// entries together are R's: low[0..below), the dividend's own entries below
// the last lined-up divisor's lowest position, which no step writes; and
// part[0..length), the rest, which each step replaces by its sum. The part
// lies in one of two buffers of `room` entries and the slack, `holding`, at
// least `headroom` entries in while no step has written it; each step's
// sum goes into the other, `spare`, `headroom` entries in, and the two then
// change places, so that no step copies the part it merges. The steps lower
// the lined-up divisor's lowest position from one to the next: the entries
// of `low` that a step's position takes in go in front of the part, into
// the headroom while it has room for them (SubtractLinedUp).
struct remainder {
  const std::int32_t* low;
  std::size_t below;
  std::int32_t* part;
  std::size_t length;
  std::int32_t* holding;
  std::int32_t* spare;
  std::size_t headroom;
  std::size_t room;
};

// The working remainder of a division of the canonical a by the canonical
// b: all of a in `low`, where it is read as it stands and must stay while
// the remainder is worked on, and the two buffers, from f, with room for
// what a step writes (SubtractLinedUp).
remainder RemainderFor(arena::frame& f, bare a, bare b);

// The entries of the working remainder rest, as one list.
integers RemainderEntries(const remainder& rest);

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

// The division's subtraction R - D, for D <= R, where rest is a working
// remainder of a division by d's divisor (RemainderFor): afterwards rest
// holds R - D, the list that SubtractUsingUp gives, `below` the number of
// its entries below D's lowest position, which R - D keeps as they were,
// and the part its entries from there up. It takes no scratch: f is handed
// to the subtraction's steps, which take nothing from it.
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
