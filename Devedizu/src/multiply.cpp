// The product: shifted copies added in a balanced tree, and above a threshold Karatsuba's split.
//
// Multiplication: shifts and additions
// ------------------------------------
// a * b is the sum of b * 2^p over the positions p of a, and b * 2^p is b with
// p added to every position. The copies are added two at a time, each
// addition a merge and one carry pass (add.cpp), whose one-pass argument
// needs two canonical inputs: every partial sum is a canonical number, so
// the argument holds at every step and the product comes out canonical.
//
// Added one by one into a running sum, the running sum would be gone over
// once per copy. Added in a balanced tree instead (neighbouring copies in
// pairs, then neighbouring pairs, and so on), every level goes over each
// entry once, and there are about log2 of the number of copies levels. The
// copies are of the longer operand, shifted by each position of the shorter,
// so that there are as few of them as can be.
//
// The tree is walked depth first, as a binary counter counts: each new pair
// of copies goes on a stack of partial sums, and while the two on top stand
// for as many copies each, they become one. So the stack holds at most one
// sum of each size, and what is kept at a time is about twice the product,
// not every copy at once: for dense operands, whose sums fold into far fewer
// entries than their copies have, that is the difference between fitting in
// the cache and not.
//
// The tree's cost is a step for every pair of entries, m * n, on each level
// where the sums do not fold, so m * n * log2(m) for sparse factors. A dense
// factor's sums fold: a sum of 2^k copies has about n + 2^k entries, so the
// levels halve and the whole is about 2 * m * n.
//
// Copies that add up alike are added once. Two copies of a pair, shifted
// by s and s + d, add up to factor * (1 + 2^d) moved up by s; a dense
// factor's gaps d are a few positions, and each comes again and again. So
// the sum for each gap that comes twice or more is made once, and the pairs
// with that gap are copies of it moved up, which halves a dense product's
// additions. Four copies in the same way, by the pattern of their three gaps
// (fewer of those come again, and only where there are many copies).
//
// The split: three products instead of four
// -----------------------------------------
// Cut both factors at a position h above their lowest: a = a1 * 2^h + a0,
// where a0 holds a's entries below la + h (la its lowest) and a1 those from
// la + h up, less h; b likewise, at lb + h. Then, as Karatsuba found,
//   a * b = z0 + z1 * 2^h + z2 * 2^(2h), with z0 = a0 * b0, z2 = a1 * b1,
//   z1 = a0 * b1 + a1 * b0 = (a0 + a1)(b0 + b1) - z0 - z2,
// three products of halves where the plain expansion has four. Each is a
// product of canonical lists in its own right, made the same way, so the
// split recurses; on dense factors of n entries it costs n^log2(3), about
// n^1.585, steps. The rest is the list arithmetic: the two sums a0 + a1 and
// b0 + b1 (additions), z0 + z2 (an addition) taken from the third product
// (a subtraction, subtract.cpp), and the product itself:
//   - a0 < 2^(la + h) and b0 < 2^(lb + h), so z0 < 2^(la + lb + 2h), while
//     a1 >= 2^la and b1 >= 2^lb put z2 * 2^(2h) at or above it: the two do
//     not meet, and z0 followed by z2 with 2h added to every entry is their
//     sum, a concatenation.
//   - z1 * 2^h comes in by one addition, and only where it lies: the entries
//     of z0 below its lowest position go into the product as they are.
// h is half the wider factor's span (its highest position less its lowest,
// plus 1), rounded down. The narrower factor is split at the same h, and as
// it spans more than half as much (see the cut below), all four parts hold
// entries, and every part and sum spans less than the factor it came from,
// so the recursion ends.
//
// When the split pays
// -------------------
// The split wins by the sums: where a0 and a1 overlap and their sum folds,
// (a0 + a1)(b0 + b1) costs about what one of the four products of halves
// does. A sparse factor's sum does not fold; it has as many entries as the
// factor, and its product costs as much as the whole. So the sums are made
// first, and the factors split only when three products of their lengths,
// |a0| |b0| + |a1| |b1| + |a0 + a1| |b0 + b1|, come below the four of the
// halves, |a| |b|: that is, when |a0 + a1| |b0 + b1| is below the two cross
// terms |a0| |b1| + |a1| |b0|. Otherwise the tree takes them, and the sums,
// a pass over each factor, are all that the look cost. So the three parts
// of a split have fewer pairs of entries between them than the whole, the
// windows of a cut (below) as many: no level of the recursion has more
// pairs than the one above it, whatever the factors. Below a threshold of
// entries in the shorter factor (SplitThreshold, multiply.hpp) the tree
// takes every product: the tree's steps per pair of entries fall as the
// factors lengthen (more pairs of copies share a gap, and the additions run
// longer on the vector kernel), so that three products of halves cost
// about what one whole does until the factors hold a few hundred entries.
//
// Factors of unlike spans: the cut
// --------------------------------
// When one factor spans at most half of what the other does, a split at half
// the wider span leaves the narrower one whole in its lower part. The wider
// factor is cut instead into windows as wide as the narrower one's span w,
// counted from its lowest position: window k holds its entries from
// la + k * w up to below la + (k + 1) * w. Each window times the narrower
// factor is a product of like spans, made as above, and lies from
// la + lb + k * w to below la + lb + (k + 2) * w. So the products of the even
// windows do not meet one another and concatenate into one list, those of
// the odd ones into another, and one addition gives the product. Windows
// with no entries are passed over, so that a sparse wide factor costs its
// windows that hold something: each entry's window times the narrow factor,
// a step per pair, without the tree's levels.
//
// Overflow: with ta and tb the two highest positions, the product is at
// least 2^(ta + tb) and below 2^(ta + tb + 2). A sum ta + tb above
// MaxPosition is too large at once. Otherwise every shifted copy fits, and
// every partial result (a partial sum, a part's product, z0 + z2, z1 and
// its shift) is at most the product, so the one position that can still go
// over, MaxPosition + 1, shows as the last entry of a partial result; each
// product and each addition of the tree is looked at before it goes on.
//
// Working storage: every list comes from the thread's arena (arena.hpp),
// with the slack after it that the additions read ahead into. A product
// hands back its list in the frame it is given, and makes its parts in a
// frame of its own inside it, given back when it returns: the storage of a
// split is a few times its factors' entries on each level of the recursion,
// and the levels halve, so the whole is a few times the product's.

#include "Devedizu/multiply.hpp"

#include "multiply.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <stdexcept>

#include "add.hpp"
#include "arena.hpp"
#include "kernels/choice.hpp"
#include "positions.hpp"
#include "subtract.hpp"
#include "targets.hpp"

namespace Devedizu {
namespace positions {

constinit thread_local ways taken = {0, 0, 0, 0};

namespace {

using list = std::span<const std::int32_t>;
using made = std::span<std::int32_t>;

[[noreturn]] void ProductTooLarge() {
  throw std::overflow_error("MultiplyBits: the product needs a position above MaxPosition");
}

// A partial result whose last entry is above MaxPosition makes the product
// too large; for canonical factors it is MaxPosition + 1, held in the int32.
void CheckTop(const std::int32_t* sum, std::size_t length) {
  if (length > 0 && sum[length - 1] > MaxPosition) ProductTooLarge();
}

// The positions from the canonical, non-empty a's lowest to its highest.
std::uint64_t Width(list a) {
  return static_cast<std::uint64_t>(std::int64_t{a.back()} - a.front() + 1);
}

// The most entries a product of the canonical, non-empty a and b can have:
// no more than the pairs of their entries, and no more than the positions
// from la + lb to ta + tb + 1.
std::size_t ProductRoom(list a, list b) {
  const std::uint64_t pairs = std::uint64_t{a.size()} * b.size();
  return static_cast<std::size_t>(std::min(pairs, Width(a) + Width(b)));
}

// ---- The tree ----------------------------------------------------------------

// to[0..n) = from[0..n) + by, in whole blocks that run into the slack of
// both (AddToEach's blocks, positions.hpp, modulo 2^32), for the sums and
// parts that the tree and the split move up and down, whose entries stay
// from 0 to MaxPosition + 1. The tree copies about as many entries as its
// additions read: compiled here for the widest vectors (targets.hpp), and
// with no entry read ahead of the loop, each block is one load, one
// addition and one store, where AddToEach inlined into the tree came out
// part vector and part scalar.
DEVEDIZU_WIDE_VECTORS
void MoveBy(const std::int32_t* from, std::size_t n, std::int64_t by, std::int32_t* to) {
  const auto step = static_cast<std::uint32_t>(by);
  for (std::size_t i = 0; i < n; i += Block) {
    std::uint32_t block[Block];
    std::memcpy(block, from + i, sizeof block);
    for (std::uint32_t& entry : block)
      entry += step;
    std::memcpy(to + i, block, sizeof block);
  }
}

// A partial sum on a counter's stack: where it starts, its length, and how
// many copies it adds up.
struct partial {
  std::size_t at;
  std::size_t length;
  std::size_t copies;
};

// The gaps between the two shifts of a pair that the tree looks for again:
// a dense factor's are mostly a few positions.
constexpr std::size_t PairGaps = 32;

// The sums made for pairs of copies, by the gap between their shifts: a
// sum and its length, or none.
struct pairsum {
  std::int32_t* entries = nullptr;
  std::size_t length = 0;
};
using pairsums = std::array<pairsum, PairGaps>;

// The gap between shifts j and j + 1, or PairGaps when it is not below that
// (or, in an array that breaks the invariant, negative).
std::size_t GapAt(list shifts, std::size_t j) {
  const std::int64_t gap = std::int64_t{shifts[j + 1]} - shifts[j];
  return gap >= 0 && gap < std::int64_t{PairGaps} ? static_cast<std::size_t>(gap) : PairGaps;
}

// The four copies of shifts j to j + 3 add up to factor * (1 + 2^d1 + 2^e +
// 2^(e + d2)) moved up by shift j, where d1 and d2 are the gaps within the
// two pairs and e the gap between them: the key of their pattern, or
// NoQuad when a gap is too wide to look for again.
constexpr std::size_t QuadGaps = 64;
constexpr std::uint32_t NoQuad = ~std::uint32_t{0};

std::uint32_t QuadAt(list shifts, std::size_t j) {
  const auto d1 = static_cast<std::uint32_t>(shifts[j + 1] - shifts[j]);
  const auto e = static_cast<std::uint32_t>(shifts[j + 2] - shifts[j]);
  const auto d2 = static_cast<std::uint32_t>(shifts[j + 3] - shifts[j + 2]);
  if (d1 >= PairGaps || d2 >= PairGaps || e >= QuadGaps) return NoQuad;
  return d1 | d2 << 5 | e << 10;
}

// The quads' sums made once each: the patterns that come again, ascending,
// and for each a sum and its length.
struct quadsums {
  std::span<std::uint32_t> keys;
  std::int32_t* sums = nullptr;
  std::size_t* lengths = nullptr;
  std::size_t room = 0;
};

// The slot of the quad at shift j, or keys.size() when it has none.
std::size_t QuadSlot(const quadsums& q, list shifts, std::size_t j) {
  if (q.keys.empty() || j + 3 >= shifts.size()) return q.keys.size();
  const std::uint32_t key = QuadAt(shifts, j);
  const auto at = std::lower_bound(q.keys.begin(), q.keys.end(), key);
  return at != q.keys.end() && *at == key ? static_cast<std::size_t>(at - q.keys.begin())
                                          : q.keys.size();
}

// What the counters of one tree share: the copies' shifts and the factor,
// whether both keep the invariant (the kernels) or not (the general path),
// the buffers of a pair's two copies, and the sums made once.
struct treework {
  list shifts;
  list factor;
  extent range;
  bool canonical;
  std::int32_t* x;
  std::int32_t* y;
  pairsums made;
  quadsums quads;
};

// One addition of the tree, into out, which has room for m + n entries and
// the slack.
struct addition {
  std::int32_t* a;
  std::size_t m;
  std::int32_t* b;
  std::size_t n;
  std::int32_t* out;
};

// A binary counter of partial sums (the essay). The stack lies in `stack`,
// one sum after another, each with the slack after it that an addition
// reads ahead into; `top` is where the next sum goes. An addition of the two
// sums on top writes above them and its sum moves down to where the lower
// one began. At most one sum of each count of copies is on the stack, a
// power of two each, and one lone copy at the end.
struct counter {
  std::int32_t* stack;
  std::size_t room;
  std::size_t top = 0;
  std::array<partial, 66> sums{};
  std::size_t depth = 0;
};

// x's sum on the kernel, or on the general path, which uses up its inputs.
std::size_t Add(const treework& w, const addition& x) {
  return w.canonical ? kernels::MergeAndCarry(x.a, x.m, x.b, x.n, x.out)
                     : AddUsingUp(x.a, x.m, x.b, x.n, x.out);
}

// x's sum and y's, at once on the kernel of two (choice.hpp) where both keep
// the invariant.
std::array<std::size_t, 2> AddBoth(const treework& w, const addition& x, const addition& y) {
  if (!w.canonical) return {Add(w, x), Add(w, y)};
  return kernels::MergeAndCarryTwo({x.a, x.m, x.b, x.n, x.out}, {y.a, y.m, y.b, y.n, y.out});
}

// Room on c's stack for a sum of `entries` entries and the slack after it.
void RoomFor(arena::frame& f, counter& c, std::size_t entries) {
  const std::size_t need = c.top + entries + Slack;
  if (need <= c.room) return;
  ++taken.grown;
  const std::size_t more = std::max(need, c.room + c.room / 2);
  c.stack = arena::Grow(f, c.stack, c.room, c.top, more);
  c.room = more;
}

// Puts the sum of `length` entries at c's top on the stack, as `copies`
// copies.
void Push(counter& c, std::size_t length, std::size_t copies) {
  c.sums[c.depth++] = {c.top, length, copies};
  c.top += length + Slack;
}

// True when the two sums on top of c stand for as many copies each.
bool EqualOnTop(const counter& c) {
  return c.depth >= 2 && c.sums[c.depth - 1].copies == c.sums[c.depth - 2].copies;
}

// The addition of the two sums on top of c, into the room above them.
addition TopTwo(arena::frame& f, counter& c) {
  const partial first = c.sums[c.depth - 2], second = c.sums[c.depth - 1];
  RoomFor(f, c, first.length + second.length);
  return {c.stack + first.at, first.length, c.stack + second.at, second.length, c.stack + c.top};
}

// Puts the sum of the two on top of c, of `length` entries above them, in
// their place.
void ReplaceTopTwo(counter& c, std::size_t length) {
  const partial first = c.sums[c.depth - 2], second = c.sums[c.depth - 1];
  const std::int32_t* const sum = c.stack + c.top;
  CheckTop(sum, length);
  CopyEntries(sum, length, c.stack + first.at);
  c.depth -= 2;
  c.top = first.at;
  Push(c, length, first.copies + second.copies);
}

void AddTopTwo(arena::frame& f, const treework& w, counter& c) {
  ReplaceTopTwo(c, Add(w, TopTwo(f, c)));
}

// The same on two counters at once.
void AddTopTwoOfEach(arena::frame& f, const treework& w, counter& c, counter& d) {
  const addition x = TopTwo(f, c), y = TopTwo(f, d);
  const auto [first, second] = AddBoth(w, x, y);
  ReplaceTopTwo(c, first);
  ReplaceTopTwo(d, second);
}

// Adds the sums on top of c while two of them stand for as many copies.
void Settle(arena::frame& f, const treework& w, counter& c) {
  while (EqualOnTop(c))
    AddTopTwo(f, w, c);
}

// The same on two counters, their additions at once while both have one.
void SettleBoth(arena::frame& f, const treework& w, counter& c, counter& d) {
  while (EqualOnTop(c) && EqualOnTop(d))
    AddTopTwoOfEach(f, w, c, d);
  Settle(f, w, c);
  Settle(f, w, d);
}

// Puts the copies of shifts j and j + 1 onto c as one sum, or the copy of
// shift j when it is the last: a sum made once moved up, or the two copies
// added.
void PushPair(arena::frame& f, const treework& w, counter& c, std::size_t j) {
  const list shifts = w.shifts;
  const std::size_t n = w.factor.size();
  const bool two = j + 1 < shifts.size();
  const pairsum sum = two && w.canonical ? w.made[GapAt(shifts, j) % PairGaps] : pairsum{};
  if (sum.entries != nullptr) {
    RoomFor(f, c, sum.length);
    MoveBy(sum.entries, sum.length, shifts[j], c.stack + c.top);
    CheckTop(c.stack + c.top, sum.length);
    Push(c, sum.length, 2);
  } else if (two) {
    // The factor may be the caller's array, without the slack to run
    // blocks into.
    AddToEach(w.factor.data(), n, shifts[j], w.range, w.x, false);
    AddToEach(w.factor.data(), n, shifts[j + 1], w.range, w.y, false);
    RoomFor(f, c, 2 * n);
    const std::size_t length = Add(w, {w.x, n, w.y, n, c.stack + c.top});
    CheckTop(c.stack + c.top, length);
    Push(c, length, 2);
  } else {
    RoomFor(f, c, n);
    AddToEach(w.factor.data(), n, shifts[j], w.range, c.stack + c.top, false);
    Push(c, n, 1);
  }
}

// Puts the quad of shifts 4q to 4q + 3 onto c: its sum moved up where its
// pattern comes again (made once, before), otherwise its two pairs, whose
// addition the caller makes. Gives whether the caller has that addition to
// make.
bool PushQuad(arena::frame& f, const treework& w, counter& c, std::size_t q) {
  const std::size_t j = 4 * q;
  const std::size_t slot = QuadSlot(w.quads, w.shifts, j);
  if (slot < w.quads.keys.size()) {
    const std::int32_t* const sum = w.quads.sums + slot * w.quads.room;
    const std::size_t length = w.quads.lengths[slot];
    RoomFor(f, c, length);
    MoveBy(sum, length, w.shifts[j], c.stack + c.top);
    CheckTop(c.stack + c.top, length);
    Push(c, length, 4);
    return false;
  }
  PushPair(f, w, c, j);
  PushPair(f, w, c, j + 2);
  return true;
}

// Adds up what is left on c, the smaller sums on top.
void Fold(arena::frame& f, const treework& w, counter& c) {
  while (c.depth >= 2)
    AddTopTwo(f, w, c);
}

// A counter whose stack starts with room for `room` entries, from f.
counter Counter(arena::frame& f, std::size_t room) {
  return {arena::Take<std::int32_t>(f, room), room};
}

// The most entries, slack included, that a counter's stack holds when it
// takes `quads` quads (PushQuad), then the rest of `copies` copies pair by
// pair (PushPair), settling after each, folds what is left, and at last
// adds its sum to another of `others` copies: what the counter does, played
// on lengths alone. A sum of c copies of a factor of n entries holds at most
// c * n entries and no more than the `span` positions that all copies reach
// together; an addition needs the room for both its sums above them, a pair
// for its two copies, a lone copy for itself (RoomFor). Sized so up front,
// a counter whose stack is not the frame's last block never moves, which
// would leave its old stack behind in the frame.
std::size_t CounterRoom(std::size_t quads, std::size_t copies, std::size_t others, std::size_t n,
                        std::size_t span) {
  const auto length = [n, span](std::size_t c) { return std::min(c * n, span); };
  std::array<std::size_t, 66> counts{};
  std::size_t depth = 0, held = 0, most = 0;
  const auto room = [&](std::size_t entries) { most = std::max(most, held + entries + Slack); };
  const auto push = [&](std::size_t count, std::size_t entries) {
    room(entries);
    counts[depth++] = count;
    held += length(count) + Slack;
  };
  const auto addTopTwo = [&] {
    const std::size_t c = counts[depth - 2], d = counts[depth - 1];
    room(length(c) + length(d));
    held -= length(c) + length(d) + 2 * Slack;
    depth -= 2;
    push(c + d, 0);
  };
  const auto settle = [&] {
    while (depth >= 2 && counts[depth - 1] == counts[depth - 2])
      addTopTwo();
  };
  // A quad made once moves up a sum no longer than its two pairs' and the
  // room for their addition: the bound takes the pairs.
  for (std::size_t q = 0; q < quads; ++q) {
    push(2, 2 * n);
    push(2, 2 * n);
    addTopTwo();
    settle();
  }
  for (std::size_t j = 4 * quads; j < copies; j += 2) {
    if (j + 1 < copies)
      push(2, 2 * n);
    else
      push(1, n);
    settle();
  }
  while (depth >= 2)
    addTopTwo();
  if (others > 0) room(length(copies) + length(others));
  return most;
}

// a * b, both non-empty, by the tree of shifted copies (the essay), in
// storage taken from f: the product with the slack after it, and before it
// the copies' buffers and the sums made once. With `canonical` both keep
// the invariant and the additions take the kernels; otherwise the general
// path. a and b may be the caller's arrays, without the slack.
//
// On the kernels the copies go to two counters in step: the first half of
// the quads to one, the rest to the other, so that each addition of one has
// its like in the other at the same time, and the two are made at once on
// the kernel of two additions (merge_carry.hpp). The general path keeps the
// one counter, and its order of additions.
made Tree(arena::frame& f, list a, list b, bool canonical) {
  ++taken.trees;
  const bool aIsShorter = a.size() <= b.size();
  treework w{aIsShorter ? a : b, aIsShorter ? b : a, {}, canonical, nullptr, nullptr, {}, {}};
  const list shifts = w.shifts;
  const list factor = w.factor;
  w.range = canonical ? extent{factor.front(), factor.back()} : ExtentOf(factor);
  const std::size_t n = factor.size();
  const std::size_t copies = shifts.size();

  // Neighbouring copies in pairs, from two buffers.
  w.x = Working(f, n).data();
  w.y = Working(f, n).data();
  // The sums of pairs whose gap comes again, factor + factor * 2^gap, made
  // once each, in one block, two at a time: such a pair is its sum moved up
  // by the lower shift, a copy instead of an addition.
  if (canonical) {
    std::array<std::size_t, PairGaps + 1> pairs{};
    for (std::size_t j = 0; j + 1 < copies; j += 2)
      ++pairs[GapAt(shifts, j)];
    std::array<std::size_t, PairGaps> gaps{};
    std::size_t again = 0;
    for (std::size_t gap = 1; gap < PairGaps; ++gap)
      if (pairs[gap] > 1) gaps[again++] = gap;
    if (again > 0) {
      std::int32_t* const block = arena::Take<std::int32_t>(f, again * (2 * n + Slack));
      // The third copy's buffer is given back when the sums are made.
      arena::frame scratch(f);
      std::int32_t* const z = Working(scratch, n).data();
      AddToEach(factor.data(), n, 0, w.range, w.x, false);
      for (std::size_t k = 0; k < again; k += 2) {
        std::int32_t* const sum = block + k * (2 * n + Slack);
        AddToEach(factor.data(), n, static_cast<std::int64_t>(gaps[k]), w.range, w.y, false);
        if (k + 1 == again) {
          w.made[gaps[k]] = {sum, Add(w, {w.x, n, w.y, n, sum})};
          break;
        }
        AddToEach(factor.data(), n, static_cast<std::int64_t>(gaps[k + 1]), w.range, z, false);
        std::int32_t* const next = sum + (2 * n + Slack);
        const auto [first, second] = AddBoth(w, {w.x, n, w.y, n, sum}, {w.x, n, z, n, next});
        w.made[gaps[k]] = {sum, first};
        w.made[gaps[k + 1]] = {next, second};
      }
    }
  }
  // The quads whose pattern comes again, likewise: each is the sum of its
  // first pair and its second moved up by the gap between them, made once,
  // before the counters start, two at a time. Both pairs' gaps come again
  // with the pattern, so both have their sums.
  if (canonical && copies >= 8) {
    std::span<std::uint32_t> keys(arena::Take<std::uint32_t>(f, copies / 4), 0);
    for (std::size_t j = 0; j + 3 < copies; j += 4)
      if (const std::uint32_t key = QuadAt(shifts, j); key != NoQuad)
        keys = {keys.data(), keys.size() + 1}, keys.back() = key;
    std::sort(keys.begin(), keys.end());
    std::size_t again = 0;
    for (std::size_t k = 0; k < keys.size();) {
      std::size_t same = k + 1;
      while (same < keys.size() && keys[same] == keys[k])
        ++same;
      if (same - k > 1) keys[again++] = keys[k];
      k = same;
    }
    if (again > 0) {
      quadsums& quads = w.quads;
      quads.keys = keys.first(again);
      quads.room = std::min<std::size_t>(
                       4 * n, static_cast<std::size_t>(Width(factor)) + QuadGaps + PairGaps + 1) +
                   Slack;
      quads.sums = arena::Take<std::int32_t>(f, again * quads.room);
      quads.lengths = arena::Take<std::size_t>(f, again);
      // Each pair moved up, and the sum, which has room only for what a
      // quad can hold, made where the kernel has room for both pairs: the
      // counters take that room again when the sums are made.
      arena::frame scratch(f);
      std::array<std::int32_t*, 2> upper = {Working(scratch, 2 * n).data(),
                                            Working(scratch, 2 * n).data()};
      std::array<std::int32_t*, 2> sums = {Working(scratch, 4 * n).data(),
                                           Working(scratch, 4 * n).data()};
      std::array<addition, 2> pending;
      for (std::size_t k = 0; k < again; k += 2) {
        const std::size_t both = std::min<std::size_t>(2, again - k);
        for (std::size_t t = 0; t < both; ++t) {
          const std::uint32_t key = quads.keys[k + t];
          const pairsum first = w.made[key & 31], second = w.made[(key >> 5) & 31];
          MoveBy(second.entries, second.length, key >> 10, upper[t]);
          pending[t] = {first.entries, first.length, upper[t], second.length, sums[t]};
        }
        const std::array<std::size_t, 2> lengths =
            both == 2 ? AddBoth(w, pending[0], pending[1])
                      : std::array{Add(w, pending[0]), std::size_t{0}};
        for (std::size_t t = 0; t < both; ++t) {
          CopyEntries(sums[t], lengths[t], quads.sums + (k + t) * quads.room);
          quads.lengths[k + t] = lengths[t];
        }
      }
    }
  }

  // The counters. Their stacks are the frame's last blocks, so that the
  // last grows in place where its chunk has the room.
  const std::size_t quadCount = canonical ? copies / 4 : 0;
  const std::size_t half = quadCount / 2;
  // On the kernels the first counter's stack has the room it will need:
  // the second's is the frame's last block, which grows in place.
  const std::size_t span = canonical ? static_cast<std::size_t>(Width(factor) + Width(shifts)) : 0;
  const std::size_t firstCopies = 4 * half;
  counter first = Counter(f, half > 0 ? CounterRoom(half, firstCopies, 0, n, span) : 0);
  counter second =
      Counter(f, canonical ? CounterRoom(half, copies - firstCopies, firstCopies, n, span)
                           : 4 * (n + Slack));
  for (std::size_t q = 0; q < half; ++q) {
    const bool addFirst = PushQuad(f, w, first, q);
    const bool addSecond = PushQuad(f, w, second, half + q);
    if (addFirst && addSecond)
      AddTopTwoOfEach(f, w, first, second);
    else if (addFirst)
      AddTopTwo(f, w, first);
    else if (addSecond)
      AddTopTwo(f, w, second);
    SettleBoth(f, w, first, second);
  }
  // The rest on the second counter, pair by pair.
  for (std::size_t j = 8 * half; j < copies; j += 2) {
    PushPair(f, w, second, j);
    Settle(f, w, second);
  }
  while (first.depth >= 2 && second.depth >= 2)
    AddTopTwoOfEach(f, w, first, second);
  Fold(f, w, first);
  Fold(f, w, second);
  const partial last = second.sums[0];
  if (first.depth == 0) return {second.stack + last.at, last.length};
  // The two counters' sums, above the second's.
  const partial other = first.sums[0];
  RoomFor(f, second, other.length + last.length);
  std::int32_t* const product = second.stack + second.top;
  const std::size_t length =
      Add(w, {first.stack + other.at, other.length, second.stack + last.at, last.length, product});
  CheckTop(product, length);
  return {product, length};
}

// ---- The split and the cut ---------------------------------------------------

made Product(arena::frame& f, list a, list b, const splitting& how);

// a * b for canonical a and b that span alike, split at h (the essay), in
// storage taken from f; the tree's when the sums do not fold enough. a and b
// have the slack after their ends; so does the product.
made Split(arena::frame& f, list a, list b, std::uint32_t h, const splitting& how) {
  const std::size_t i = CountBelow(a.data(), a.size(), static_cast<std::int32_t>(a.front() + h));
  const std::size_t j = CountBelow(b.data(), b.size(), static_cast<std::int32_t>(b.front() + h));
  const list a0 = a.first(i), b0 = b.first(j);
  // The upper parts less h, and the two sums. They stay in f until it
  // closes: the parts' products read them after the products' own frame
  // has opened.
  const made a1 = Working(f, a.size() - i), b1 = Working(f, b.size() - j);
  MoveBy(a.data() + i, a1.size(), -std::int64_t{h}, a1.data());
  MoveBy(b.data() + j, b1.size(), -std::int64_t{h}, b1.data());
  std::int32_t* const sumA = Working(f, a.size()).data();
  std::int32_t* const sumB = Working(f, b.size()).data();
  const list sa(sumA, AddInto(a0.data(), i, a1.data(), a1.size(), sumA));
  const list sb(sumB, AddInto(b0.data(), j, b1.data(), b1.size(), sumB));
  if (how.byCost && std::uint64_t{sa.size()} * sb.size() >=
                        std::uint64_t{i} * b1.size() + std::uint64_t{a1.size()} * j)
    return Tree(f, a, b, true);
  ++taken.splits;

  // The product, z0 and z2 * 2^(2h) side by side and z1 * 2^h added: its
  // room holds the three and the final addition's slack. z1 < (a0 + a1)(b0 +
  // b1) lies from la + lb up to that product's highest position.
  const std::size_t room1 =
      static_cast<std::size_t>(std::int64_t{sa.back()} + sb.back() + 2 - a.front() - b.front());
  const std::size_t room = ProductRoom(a0, b0) + ProductRoom(a1, b1) + room1;
  std::int32_t* const out = arena::Take<std::int32_t>(f, room + Slack);
  arena::frame parts(f);
  const made z0 = Product(parts, a0, b0, how);
  const made z2 = Product(parts, a1, b1, how);
  const made p = Product(parts, sa, sb, how);
  // z1 = p - (z0 + z2), then z1 * 2^h in a working array of its own. z0 +
  // z2 <= p, and z1 > 0 since all four parts hold entries.
  const made z02 = Working(parts, z0.size() + z2.size());
  const std::size_t z02Length = AddInto(z0.data(), z0.size(), z2.data(), z2.size(), z02.data());
  const made difference = SubtractUsingUp(parts, p, z02.first(z02Length), true);
  const made z1 = Working(parts, difference.size());
  AddToEach(difference.data(), z1.size(), h, {difference.front(), difference.back()}, z1.data(),
            false);

  // z0's entries below z1 * 2^h go into the product as they are; the rest of
  // z0, and z2 * 2^(2h) after it, meet z1 * 2^h in one addition.
  const std::size_t below = CountBelow(z0.data(), z0.size(), z1.front());
  CopyEntries(z0.data(), below, out);
  const std::size_t z0Rest = z0.size() - below;
  std::int32_t* const upper = Working(parts, z0Rest + z2.size()).data();
  CopyEntries(z0.data() + below, z0Rest, upper);
  MoveBy(z2.data(), z2.size(), 2 * std::int64_t{h}, upper + z0Rest);
  const std::size_t length =
      below + AddInto(upper, z0Rest + z2.size(), z1.data(), z1.size(), out + below);
  CheckTop(out, length);
  return {out, length};
}

// Calls visit(window, k) for each window of the canonical, non-empty
// `wide` that holds entries, k its index: its entries from wide's lowest
// plus k * w up to below wide's lowest plus (k + 1) * w, a part of wide.
template <typename Visit>
void ForEachWindow(list wide, std::uint64_t w, Visit visit) {
  const std::int64_t base = wide.front();
  for (std::size_t from = 0; from < wide.size();) {
    const std::uint64_t k = static_cast<std::uint64_t>(wide[from] - base) / w;
    const auto end = static_cast<std::uint64_t>(base) + (k + 1) * w;
    const std::size_t to = end > static_cast<std::uint64_t>(INT32_MAX)
                               ? wide.size()
                               : from + CountBelow(wide.data() + from, wide.size() - from,
                                                   static_cast<std::int32_t>(end));
    visit(wide.subspan(from, to - from), k);
    from = to;
  }
}

// wide * narrow for canonical factors where narrow spans at most half of what
// wide does: wide cut into windows as wide as narrow's span (the essay), in
// storage taken from f. Both have the slack after their ends; so does the
// product.
made Cut(arena::frame& f, list wide, list narrow, const splitting& how) {
  ++taken.cuts;
  const std::uint64_t w = Width(narrow);
  // The products of the even windows, and those of the odd ones, each
  // concatenated in order.
  std::array<std::size_t, 2> room = {0, 0};
  ForEachWindow(wide, w,
                [&](list window, std::uint64_t k) { room[k % 2] += ProductRoom(window, narrow); });
  std::int32_t* const out = arena::Take<std::int32_t>(f, room[0] + room[1] + Slack);
  arena::frame windows(f);
  const std::array<std::int32_t*, 2> sides = {Working(windows, room[0]).data(),
                                              Working(windows, room[1]).data()};
  std::array<std::size_t, 2> length = {0, 0};
  ForEachWindow(wide, w, [&](list window, std::uint64_t k) {
    arena::frame one(windows);
    const made z = Product(one, window, narrow, how);
    CopyEntries(z.data(), z.size(), sides[k % 2] + length[k % 2]);
    length[k % 2] += z.size();
  });
  const std::size_t total = AddInto(sides[0], length[0], sides[1], length[1], out);
  CheckTop(out, total);
  return {out, total};
}

// a * b for canonical a and b with the slack after their ends, in storage
// taken from f, with the slack after it: by the tree, the cut or the split,
// as `how` and the factors choose (the essay).
made Product(arena::frame& f, list a, list b, const splitting& how) {
  if (a.empty() || b.empty()) return {};
  if (std::min(a.size(), b.size()) < how.threshold) return Tree(f, a, b, true);
  const std::uint64_t wa = Width(a), wb = Width(b);
  const std::uint64_t wide = std::max(wa, wb);
  if (2 * std::min(wa, wb) <= wide) return wa > wb ? Cut(f, a, b, how) : Cut(f, b, a, how);
  // Below 4 positions a split would not narrow the sums.
  if (wide < 4) return Tree(f, a, b, true);
  return Split(f, a, b, static_cast<std::uint32_t>(wide / 2), how);
}

}  // namespace

integers MultiplyWith(const integers& a, const integers& b, splitting how) {
  if (a.empty() || b.empty()) return integers();
  // The largest entries, not the last ones, so that an array outside the
  // contract cannot shift a copy past the 32-bit range either.
  const extent rangeA = ExtentOf(a);
  const extent rangeB = ExtentOf(b);
  if (std::int64_t{rangeA.greatest} + rangeB.greatest > MaxPosition) ProductTooLarge();
  how.threshold = std::max<std::size_t>(how.threshold, 2);

  arena::frame call;
  made product;
  if (!BothCanonical(a, b))
    product = Tree(call, a, b, false);
  else if (std::min(a.size(), b.size()) < how.threshold)
    product = Tree(call, a, b, true);
  else
    product = Product(call, CopyInto(call, a), CopyInto(call, b), how);
  return integers(product.begin(), product.end());
}

}  // namespace positions

// ---- The public routine ------------------------------------------------------

integers MultiplyBits(const integers& a, const integers& b) {
  return positions::MultiplyWith(a, b, positions::Chosen);
}

}  // namespace Devedizu
