// What the arithmetic shares about position lists: the form, what an operand may be assumed to be,
// searches, fills and shifts.
//
// The representation
// ------------------
// A number is the ascending list of the positions of its 1-bits: 10 = 2^1 +
// 2^3 is [1, 3], zero is []. Positions are 0 or greater, strictly ascending,
// never repeated. That form is canonical: every natural number has exactly
// one list, so two numbers are equal when their lists are, and the larger is
// the one whose list is larger at the first difference seen from the top.
// Nothing here turns a number into a dense row of bits; the work is done on
// the positions.
//
// Arrays that break the invariant
// -------------------------------
// The routines are meant for canonical operands, but any array is safe: every
// index is bounded by its array, position sums are formed in 64 bits, and
// every loop has a bound fixed before it starts. What such a call returns is
// defined, not meaningful. Each safeguard is one comparison per step that a
// canonical operand never trips.
//
// Canonical operands (ascending, no repeats, positions from 0 to
// MaxPosition) keep every working array canonical, and the routines make use
// of it: the kernels of the addition know in advance at which step an input
// runs out, and the complement knows that its walk meets every entry of the
// smaller operand. The routines with a path of their own for canonical
// operands (the addition, the subtraction, the division, the product, the
// power and the set operations) check them once (IsCanonical); arrays that break the invariant take
// the general path, whose every loop is bounded by its arrays, and are safe there, but what they
// give may differ from what the one-by-one steps would give.
//
// Working arrays have Slack readable and writable entries past their ends,
// for the merge's reads ahead and the loops that run in whole blocks.
//
// Choices without branches
// ------------------------
// Where a step of the arithmetic, the conversions or the generator chooses by
// the data (which input a merge takes from, whether the carry pass appends,
// carries or slides an entry under the top, which half of a search holds the
// end of a run, whether a bit is 1, whether a digit rounds up), the choice is
// worked out by arithmetic or a conditional move rather than by a branch: for
// random numbers no predictor can guess it, and each wrong guess costs more
// than both ways. A routine that does so says "without a branch" and points
// here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "Devedizu/integers.hpp"
#include "core/arena.hpp"
#include "core/lists.hpp"

namespace Devedizu::positions {

// One above a position, except that the highest int32 stays where it is;
// only a position above MaxPosition, outside the contract, ever needs that.
inline std::int32_t OneAbove(std::int32_t position) {
  return position < INT32_MAX ? position + 1 : position;
}

// A 64-bit position sum held to the 32-bit range. Canonical operands never
// need it; for broken ones it keeps positions near those given, so that no
// wrapped value sets a subtraction walking across the whole range.
inline std::int32_t Saturated(std::int64_t position) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(position, INT32_MIN, INT32_MAX));
}

inline void CopyEntries(const std::int32_t* from, std::size_t n, std::int32_t* to) {
  if (n > 0) std::memmove(to, from, n * sizeof(std::int32_t));
}

// Sets a[0..n) to v, and the slack after it up to a whole block, so that the
// loop runs on whole vectors and ends on a test that repeats.
inline void FillBlocks(std::int32_t* a, std::size_t n, std::int32_t v) {
  for (std::size_t i = 0; i < n; i += Block)
    for (std::size_t j = 0; j < Block; ++j)
      a[i + j] = v;
}

// Writes the positions first + Block, ..., first + run - 1 at to[Block..run):
// the part of a run beyond its first block, which few runs have.
inline void WriteLongRun(std::int32_t* to, std::uint32_t first, std::size_t run) {
  for (std::size_t i = Block; i < run; ++i)
    to[i] = static_cast<std::int32_t>(first + static_cast<std::uint32_t>(i));
}

// Writes the run of positions first, first + 1, ..., first + run - 1 at
// to[0..run). The first block is written whole whatever the run's length,
// even 0, running past its end into room that the next run or the slack
// takes; in a random number only one run in 256 is longer, so the test for
// it is marked unlikely, and the common run goes straight through without a
// taken branch. Worked out modulo 2^32, which is exact for every position
// kept.
inline void WriteRun(std::int32_t* to, std::uint32_t first, std::size_t run) {
  for (std::uint32_t i = 0; i < Block; ++i)
    to[i] = static_cast<std::int32_t>(first + i);
  if (run > Block) [[unlikely]]
    WriteLongRun(to, first, run);
}

// The least and the greatest entry of a non-empty list; of a canonical one,
// its first and its last.
struct extent {
  std::int32_t least;
  std::int32_t greatest;
};

inline extent ExtentOf(std::span<const std::int32_t> a) {
  const auto [least, greatest] = std::minmax_element(a.begin(), a.end());
  return {*least, *greatest};
}

// to[i] = from[i] + by for every entry of from, where `range` holds every
// entry of from: the shift of a number by 2^by, entry by entry. When every
// sum fits in 32 bits, which the range decides, the entries are added modulo
// 2^32; otherwise, which only arrays outside the contract need, each sum is
// formed in 64 bits and held to the 32-bit range (Saturated). Each entry is
// read before it is written, so `to` may be from's own storage.
inline void AddToEach(bare from, std::int64_t by, extent range, std::int32_t* to) {
  const std::size_t n = from.size();
  if (range.least + by < INT32_MIN || range.greatest + by > INT32_MAX) {
    for (std::size_t i = 0; i < n; ++i)
      to[i] = Saturated(std::int64_t{from[i]} + by);
    return;
  }
  const auto step = static_cast<std::uint32_t>(by);
  for (std::size_t i = 0; i < n; ++i)
    to[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(from[i]) + step);
}

// The same on runs: both ends of every run moved by `by`, where `range`
// holds every end.
inline void AddToEach(std::span<const run> from, std::int64_t by, extent range, run* to) {
  const bool fits = range.least + by >= INT32_MIN && range.greatest + by <= INT32_MAX;
  const auto moved = [by, fits](std::int32_t p) {
    return fits ? static_cast<std::int32_t>(static_cast<std::uint32_t>(p) +
                                            static_cast<std::uint32_t>(by))
                : Saturated(std::int64_t{p} + by);
  };
  for (std::size_t i = 0; i < from.size(); ++i)
    to[i] = {moved(from[i].first), moved(from[i].last)};
}

// True when a[0..n) falls somewhere: an entry at or below the one before it.
// Looked at whole, without stopping, so that the loop runs on whole vectors.
inline bool Falls(const std::int32_t* a, std::size_t n) {
  std::uint32_t fall = 0;
  for (std::size_t i = 1; i < n; ++i)
    fall |= a[i - 1] >= a[i] ? 1u : 0u;
  return fall != 0;
}

// True when `a` keeps the invariant.
inline bool IsCanonical(std::span<const std::int32_t> a) {
  return a.empty() || (!Falls(a.data(), a.size()) && a.front() >= 0 && a.back() <= MaxPosition);
}

// True when both operands keep the invariant, so that every working array
// made from them does too.
inline bool BothCanonical(std::span<const std::int32_t> a, std::span<const std::int32_t> b) {
  return IsCanonical(a) && IsCanonical(b);
}

// The path that operands a and b take: canonical where both keep the invariant.
inline form FormOf(std::span<const std::int32_t> a, std::span<const std::int32_t> b) {
  return BothCanonical(a, b) ? form::canonical : form::any;
}

// How many leading entries x of a[0..n) have before(x, v), found by halving
// when a is ascending. Any array gives a count from 0 to n. The halves are
// chosen without a branch (above).
template <typename Before>
std::size_t CountLeading(const std::int32_t* a, std::size_t n, std::int32_t v, Before before) {
  if (n == 0) return 0;
  const std::int32_t* base = a;
  while (n > 1) {
    const std::size_t half = n / 2;
    base += static_cast<std::size_t>(before(base[half], v)) * half;
    n -= half;
  }
  return static_cast<std::size_t>(base - a) + static_cast<std::size_t>(before(*base, v));
}

// How many leading entries of a[0..n) are at most v (CountLeading).
inline std::size_t CountAtMost(const std::int32_t* a, std::size_t n, std::int32_t v) {
  return CountLeading(a, n, v, [](std::int32_t x, std::int32_t y) { return x <= y; });
}

// How many leading entries of a[0..n) are below v (CountLeading).
inline std::size_t CountBelow(const std::int32_t* a, std::size_t n, std::int32_t v) {
  return CountLeading(a, n, v, [](std::int32_t x, std::int32_t y) { return x < y; });
}

// A working array of n entries and the slack after them, from f.
inline working Working(arena::frame& f, std::size_t n) {
  return working(arena::Take<std::int32_t>(f, n + Slack), n);
}

// A working copy of `from`, with the slack after it, from f.
inline working CopyInto(arena::frame& f, bare from) {
  const working copy = Working(f, from.size());
  CopyEntries(from.data(), from.size(), copy.data());
  return copy;
}

// A result made in working storage, handed to the caller as a new array of
// its own length.
inline integers Handed(std::span<const std::int32_t> result) {
  return integers(result.begin(), result.end());
}

// The same into the caller's `out`, in the room it has, or in a new array
// when it has too little; std::bad_alloc leaves it as it was. `result`
// shares no storage with it.
inline void HandTo(std::span<const std::int32_t> result, integers& out) {
  out.assign(result.begin(), result.end());
}

// The same, except that an `out` too small for the result is given room for
// `room` entries: what a routine needs to write its result straight into
// the caller's array, which its next call then finds there.
inline void HandTo(std::span<const std::int32_t> result, integers& out, std::size_t room) {
  if (out.capacity() >= result.size()) {
    out.assign(result.begin(), result.end());
    return;
  }
  integers roomy;
  roomy.reserve(std::max(room, result.size()));
  roomy.assign(result.begin(), result.end());
  out.swap(roomy);
}

// `out` made n entries long for the caller to overwrite: in its own room
// when it has enough, otherwise as a new array of exactly n entries, so that
// its old entries are not copied; std::bad_alloc leaves it as it was. Only
// an `out` that is no operand still to be read, or one that keeps at least
// n entries, may be passed.
inline std::int32_t* Overwritten(integers& out, std::size_t n) {
  if (out.capacity() < n) {
    integers fresh(n);
    out.swap(fresh);
  } else {
    out.resize(n);
  }
  return out.data();
}

}  // namespace Devedizu::positions
