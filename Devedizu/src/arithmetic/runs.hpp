// Numbers as runs of consecutive 1-bits, and the addition, complement and comparison on them.
//
// A number whose span is much wider than its entries holds few runs: 2^n + 1
// is two, 2^n - 1 one. The subtraction and the division of such numbers
// work on the runs, so that what they cost follows the runs rather than the
// span: the complement of a number over a span is the runs of 0-bits
// between its runs, and an addition is a merge of the two lists of runs and
// one pass of carries over the segments between their ends.
//
// The layout: a list of runs (core/lists.hpp's run), each its first and its last
// position, every run apart from the next by at least one 0-bit (first <=
// last, last + 1 < the next first). So every number has one list of runs,
// and two numbers are equal when their lists are. Positions go up to
// MaxPosition + 1, which an addition can reach.
//
// The addition over runs
// ----------------------
// Merge the ends of both lists into one ascending walk: between two
// consecutive ends, each operand is all 1s or all 0s, so the column sum is 0,
// 1 or 2 over the whole segment. With c the carry into the segment, the
// segment [p, q) of the sum is:
//   - sum 0: with c, a 1 at p and no carry on; without, all 0s;
//   - sum 1: without c, all 1s; with c, all 0s and the carry goes on;
//   - sum 2: without c, a 0 at p and 1s after it, carry on (1 + 1 at p,
//     then 1 + 1 + 1 above); with c, all 1s and the carry goes on.
// So adding 2^p to a run of ones from a to b (a <= p <= b) leaves the run
// from a to p - 1 and a carry that comes out at b + 1. One pass over the
// segments, each in a few steps, gives the sum's runs; a run made next to
// the one before it joins it, so the list keeps its form.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/lists.hpp"

namespace Devedizu::runs {

using positions::run;
using list = std::span<const run>;

// The runs of the canonical, non-empty a, into out (room for a.size() runs):
// consecutive entries join. Gives the number of runs.
std::size_t Gather(std::span<const std::int32_t> a, run* out);

// The number of entries that the runs r hold.
std::size_t Entries(list r);

// The entries of the runs r into out, which has room for them and the slack
// (core/lists.hpp) after them. Gives their number.
std::size_t Spread(list r, std::int32_t* out);

// The most runs that the sum of numbers of kx and ky runs can hold. Every
// run of the sum starts at the start of a segment (above), or one past it
// where a sum of 2 without a carry leaves a 0 there; either way each segment
// start, which is the first position of a run of an operand or one past its
// last, starts at most one run. There are at most 2 (kx + ky) of them.
inline std::size_t SumRoom(std::size_t kx, std::size_t ky) {
  return 2 * (kx + ky);
}

// x + y for the runs x and y, into out, which has room for SumRoom(x.size(),
// y.size()) runs and shares no storage with them. Gives the number of runs
// of the sum.
std::size_t Add(list x, list y, run* out);

// The runs of 0-bits of the non-empty runs s from its lowest position to its
// highest: the gaps between its runs, s.size() - 1 of them, into out.
std::size_t Gaps(list s, run* out);

// x <=> y as numbers, for the runs x and y: decided from the top, as the
// comparison of the lists of entries decides.
std::strong_ordering Order(list x, list y);

// The first of the runs r that reaches position p or above (whose last
// position is p or more), found by halving; r.size() when none does.
std::size_t FirstReaching(list r, std::int32_t p);

}  // namespace Devedizu::runs
