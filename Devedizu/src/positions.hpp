// What the arithmetic shares about lists of positions: the representation
// and what the routines may assume of an array, the searches, block copies
// and fills, saturation, and the copies of operands into kept storage.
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

#include "Devedizu/bits.hpp"
#include "workspace.hpp"

namespace Devedizu::positions {

using workspace::Take;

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

// What a routine may assume of the arrays it works on: anything, or that
// they keep the invariant (ascending, no repeats, positions from 0 to
// MaxPosition) and have Slack readable entries past their ends. The
// arithmetic keeps the invariant, so what it makes from canonical operands is
// canonical too, and its working arrays have the slack: a few entries after
// each array for the reads ahead and for loops that run in whole blocks of 8.
//
// The routines make use of canonical inputs: the merge of two canonical
// arrays knows in advance at which step one of them runs out, and the
// complement knows that its walk meets every entry of the smaller operand.
// The division, AddBits and SubtractBits check their operands once; arrays
// that break the invariant take the general path, whose every loop is
// bounded by its arrays, and are safe there, but what they give may differ
// from what the one-by-one steps would give.
enum class Inputs { Any, Canonical };
inline constexpr std::size_t Slack = 8;

// Sets a[0..n) to v, and the slack after it up to a whole block of 8, so
// that the loop runs on whole vectors and ends on a test that repeats.
inline void FillBlocks(std::int32_t* a, std::size_t n, std::int32_t v) {
  for (std::size_t i = 0; i < n; i += 8)
    for (std::size_t j = 0; j < 8; ++j)
      a[i + j] = v;
}

// True when `a` keeps the invariant. Looked at whole, without stopping, so
// that the loop runs on whole vectors.
inline bool IsCanonical(std::span<const std::int32_t> a) {
  if (a.empty()) return true;
  std::uint32_t fall = 0;
  for (std::size_t i = 1; i < a.size(); ++i)
    fall |= a[i - 1] >= a[i] ? 1u : 0u;
  return fall == 0 && a.front() >= 0 && a.back() <= MaxPosition;
}

// How many leading entries of a[0..n) are at most v, or below v, found by
// halving when a is ascending. Any array gives a count from 0 to n. The
// halves are chosen without a branch (above).
inline std::size_t CountAtMost(const std::int32_t* a, std::size_t n, std::int32_t v) {
  if (n == 0) return 0;
  const std::int32_t* base = a;
  while (n > 1) {
    const std::size_t half = n / 2;
    base += static_cast<std::size_t>(base[half] <= v) * half;
    n -= half;
  }
  return static_cast<std::size_t>(base - a) + static_cast<std::size_t>(*base <= v);
}

inline std::size_t CountBelow(const std::int32_t* a, std::size_t n, std::int32_t v) {
  if (n == 0) return 0;
  const std::int32_t* base = a;
  while (n > 1) {
    const std::size_t half = n / 2;
    base += static_cast<std::size_t>(base[half] < v) * half;
    n -= half;
  }
  return static_cast<std::size_t>(base - a) + static_cast<std::size_t>(*base < v);
}

// A copy of `from` in `to`, with the slack after it.
inline std::span<std::int32_t> CopyInto(const integers& from, integers& to) {
  std::int32_t* const entries = Take(to, from.size() + Slack);
  CopyEntries(from.data(), from.size(), entries);
  return {entries, from.size()};
}

// How the arithmetic may treat copies of a and b.
inline Inputs InputsOf(const integers& a, const integers& b) {
  return IsCanonical(a) && IsCanonical(b) ? Inputs::Canonical : Inputs::Any;
}

}  // namespace Devedizu::positions
