// The merge's step, the carry pass's step and the set operations' step, each written once: the
// kernels and the plain steps are made of them.
//
// Each step chooses without a branch (positions.hpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Devedizu::steps {

// Two inputs being merged, a[i..) and b[j..), with their next entries held
// apart: x = a[i] and y = b[j]. Entries are compared as E, which is
// std::uint32_t for canonical lists (whose positions, from 0 to MaxPosition
// + 1, order the same either way) and std::int32_t for any other array.
template <typename E>
struct heads {
  E x, y;
  std::size_t i, j;
};

// The heads of a[i..) and b[j..).
template <typename E>
heads<E> HeadsAt(const std::int32_t* a, std::size_t i, const std::int32_t* b, std::size_t j) {
  return {static_cast<E>(a[i]), static_cast<E>(b[j]), i, j};
}

// Two inputs being merged, with their next two entries each held apart: x =
// a[i], x1 = a[i + 1], y = b[j], y1 = b[j + 1], compared as E (heads).
template <typename E>
struct headpairs {
  E x, x1, y, y1;
  std::size_t i, j;
};

// b[k] as the merge compares it: with `by` added, for a shifted list
// (kernels/merge_carry.hpp), or 0 for a list as it stands; unsigned, an
// entry of the slack plus `by` wraps round rather than overflow.
template <typename E>
inline E ReadShifted(const std::int32_t* b, std::size_t k, E by) {
  return static_cast<E>(static_cast<E>(b[k]) + by);
}

// The next two entries of a[i..) and of b[j..), b's read with `by` added
// (ReadShifted); a[i + 1] and b[j + 1] must be readable.
template <typename E>
headpairs<E> HeadPairsAt(const std::int32_t* a, std::size_t i, const std::int32_t* b, std::size_t j,
                         E by) {
  return {static_cast<E>(a[i]),
          static_cast<E>(a[i + 1]),
          ReadShifted(b, j, by),
          ReadShifted(b, j + 1, by),
          i,
          j};
}

// One merge step: gives the smaller of the two heads, a's of two equal ones
// (so that equal entries come side by side, a's first), and moves its input
// on. a[i + 2] and b[j + 2] must be readable: the entry after the two held
// of each input is read before the choice, so that a step's comparison
// waits only on the conditional moves of the step before, and the read that
// the index of one step sets has two steps' time before its entry is
// compared. The chain from one comparison to the next is then the loop's
// limit on its own. With the next entry alone held and the one after it
// read, the read had one step's time and was in that chain: on an AMD EPYC
// (Zen 5) the portable kernel took 8 % less time for the battery's main
// addition and 10 % less for a long one with two held, for two conditional
// moves more a step; with three held, the moves cost more than the chain
// gave. The counts move on last: their additions with carry overwrite the
// flags that the conditional moves share. b's entries are read with `by`
// added, as HeadPairsAt reads them.
template <typename E>
inline E TakeSmaller(headpairs<E>& h, const std::int32_t* a, const std::int32_t* b, E by) {
  const auto x2 = static_cast<E>(a[h.i + 2]);
  const E y2 = ReadShifted(b, h.j + 2, by);
  const bool takeB = h.y < h.x;
  const E taken = takeB ? h.y : h.x;
  const E nextX = takeB ? h.x : h.x1;
  const E nextX1 = takeB ? h.x1 : x2;
  const E nextY = takeB ? h.y1 : h.y;
  const E nextY1 = takeB ? y2 : h.y1;
  h.j += h.y < h.x ? 1 : 0;
  h.i += h.x <= h.y ? 1 : 0;
  h.x = nextX;
  h.x1 = nextX1;
  h.y = nextY;
  h.y1 = nextY1;
  return taken;
}

// What one step of a set operation's walk gives: the smaller of the two
// heads, and which inputs it was the head of (both, when the heads are
// equal).
template <typename E>
struct met {
  E entry;
  bool inA, inB;
};

// One step of a set operation's walk up two ascending lists: gives the
// smaller head and moves on each input whose head it is, both when the two
// are equal, so that an entry in both is taken once. a[i + 1] and b[j + 1]
// must be readable, for the reads ahead that it makes before it chooses.
template <typename E>
inline met<E> Meet(heads<E>& h, const std::int32_t* a, const std::int32_t* b) {
  const auto x1 = static_cast<E>(a[h.i + 1]);
  const auto y1 = static_cast<E>(b[h.j + 1]);
  const bool inA = h.x <= h.y;
  const bool inB = h.y <= h.x;
  const E entry = inB ? h.y : h.x;
  h.x = inA ? x1 : h.x;
  h.y = inB ? y1 : h.y;
  h.i += inA ? 1 : 0;
  h.j += inB ? 1 : 0;
  return {entry, inA, inB};
}

// One carry-pass step over a merged canonical list: the sum so far ends in
// its top t, held apart, which will go to out[r]; e is the next merged
// entry, never below t - 1 (arithmetic/add.cpp's essay). The smaller of t and e is
// stored where the top stands; the sum grows there unless e meets t, which
// is a carry; the new top is e, or e + 1 after a carry or when e went in
// under a top of e + 1. Positions are unsigned values here, all from 0 to
// MaxPosition + 1, and with e at least t - 1 the difference t - e is 1, 0,
// or wraps round past 2^31 (e above t): the one difference gives all three
// choices, the entry stored (e only where t - e is 1), the carry (t - e below
// 2) and the growth (t - e not 0). Written as two comparisons of t with e,
// GCC compared them three times a step and widened a flag on top; from the
// one difference both compilers test it twice, and the battery's pass took
// 2 % less time with either (on an AMD EPYC, Zen 5, portable kernel).
inline void Carry(std::int32_t* out, std::size_t& r, std::uint32_t& t, std::uint32_t e) {
  const std::uint32_t above = t - e;
  const std::uint32_t carry = above < 2 ? 1u : 0u;
  out[r] = static_cast<std::int32_t>(above == 1 ? e : t);
  t = e + carry;
  r += above != 0 ? 1 : 0;
}

}  // namespace Devedizu::steps
