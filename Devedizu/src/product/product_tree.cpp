// The product's base case: shifted copies of the longer factor added in a balanced tree.
//
// Multiplication: shifts and additions
// ------------------------------------
// a * b is the sum of b * 2^p over the positions p of a, and b * 2^p is b with
// p added to every position. The copies are added two at a time, each
// addition a merge and one carry pass (arithmetic/add.cpp), whose one-pass argument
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
// the cache and not. On canonical factors two such counters count in step,
// each over half of the copies: their additions come in pairs of like
// lengths, which the kernel of two additions at once makes side by side
// (kernels/merge_carry.hpp), and their two sums are added last.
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
// The phases
// ----------
// So a tree runs in three phases, each a routine: the sums of the pairs whose
// gap comes again (MakePairSums), then those of the quads whose pattern comes
// again (MakeQuadSums), both for canonical factors only, and then the
// counters, which take every copy (Count). The counters' walk is one
// template over what a pass does with a sum: the pass that adds makes the
// sums; the pass that bounds, run first on canonical factors, gives each sum
// the most entries that a sum of its copies can have. Both push, add and
// fold in the same order (where the pass that adds moves up a sum made once,
// the pass that bounds takes the room of the additions it stands for), and
// no sum is longer than its bound, so the most that the pass that bounds
// finds a stack holding is room enough for the pass that adds: that is the
// stack's room, taken before the first sum, and the stack never grows. The
// stacks are the last blocks the tree takes from its frame, and the product
// is made on the second.

#include "product/product_tree.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "arithmetic/add.hpp"
#include "core/arena.hpp"
#include "core/positions.hpp"
#include "core/require.hpp"
#include "kernels/choice.hpp"
#include "product/product_lists.hpp"
#include "product/product_ways.hpp"

namespace Devedizu::positions {

namespace {

// ---- What the phases share ---------------------------------------------------

// The gaps between the two shifts of a pair that the tree looks for again:
// a dense factor's are mostly a few positions. Each is a field of GapBits
// bits in a quad's key.
constexpr unsigned GapBits = 5;
constexpr std::size_t PairGaps = std::size_t{1} << GapBits;

// The sums made for pairs of copies, by the gap between their shifts: a
// sum with the slack after it, or none (empty).
using pairsum = working;
using pairsums = std::array<pairsum, PairGaps>;

// The gap between shifts j and j + 1, or PairGaps when it is not below that
// (or, in an array that breaks the invariant, negative).
std::size_t GapAt(bare shifts, std::size_t j) {
  const std::int64_t gap = std::int64_t{shifts[j + 1]} - shifts[j];
  return gap >= 0 && gap < std::int64_t{PairGaps} ? static_cast<std::size_t>(gap) : PairGaps;
}

// The four copies of shifts j to j + 3 add up to factor * (1 + 2^d1 + 2^e +
// 2^(e + d2)) moved up by shift j, where d1 and d2 are the gaps within the
// two pairs and e, below QuadGaps, the gap between them. The key of their
// pattern holds d1 in its lowest GapBits bits, d2 in the next GapBits and e
// above them, so that two quads have one key when they have one pattern; a
// quad with a gap too wide to look for again has none (NoQuad).
constexpr std::size_t QuadGaps = 64;
constexpr std::uint32_t NoQuad = ~std::uint32_t{0};
static_assert((QuadGaps << (2 * GapBits)) - 1 < NoQuad, "a pattern's key is never NoQuad");

std::uint32_t QuadAt(bare shifts, std::size_t j) {
  const auto d1 = static_cast<std::uint32_t>(shifts[j + 1] - shifts[j]);
  const auto e = static_cast<std::uint32_t>(shifts[j + 2] - shifts[j]);
  const auto d2 = static_cast<std::uint32_t>(shifts[j + 3] - shifts[j + 2]);
  if (d1 >= PairGaps || d2 >= PairGaps || e >= QuadGaps) return NoQuad;
  return d1 | d2 << GapBits | e << (2 * GapBits);
}

// The fields of a pattern's key: d1, d2 and e.
std::size_t FirstGap(std::uint32_t key) {
  return key & (PairGaps - 1);
}
std::size_t SecondGap(std::uint32_t key) {
  return (key >> GapBits) & (PairGaps - 1);
}
std::uint32_t GapBetween(std::uint32_t key) {
  return key >> (2 * GapBits);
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
std::size_t QuadSlot(const quadsums& q, bare shifts, std::size_t j) {
  if (q.keys.empty() || j + 3 >= shifts.size()) return q.keys.size();
  const std::uint32_t key = QuadAt(shifts, j);
  const auto at = std::lower_bound(q.keys.begin(), q.keys.end(), key);
  return at != q.keys.end() && *at == key ? static_cast<std::size_t>(at - q.keys.begin())
                                          : q.keys.size();
}

// What the phases of one tree share: the copies' shifts and the factor,
// the path their form takes (the kernels on the canonical one), the buffers
// of a pair's two copies, and the sums made once.
struct treework {
  bare shifts;
  bare factor;
  extent range;
  form path;
  working x;
  working y;
  pairsums made;
  quadsums quads;
};

bool Canonical(const treework& w) {
  return w.path == form::canonical;
}

// The sum made once for the pair of shifts j and j + 1, or none. No two
// shifts of a canonical list are equal, so the slot of gap 0 stays empty,
// and a gap with no slot (GapAt's PairGaps) finds it.
pairsum MadeFor(const treework& w, std::size_t j) {
  return w.made[GapAt(w.shifts, j) % PairGaps];
}

// One addition of the tree, a + b into out, whose length is the room for
// both.
struct summands {
  working a;
  working b;
  working out;
};

// x's sum on the kernel, or on the general path, which uses up its inputs.
std::size_t Add(const treework& w, const summands& x) {
  DEVEDIZU_REQUIRE(x.out.size() >= x.a.size() + x.b.size());
  return Canonical(w) ? kernels::MergeAndCarry(x.a, x.b, x.out) : AddUsingUp(x.a, x.b, x.out);
}

// x as the kernels' operands.
kernels::addends Addends(const summands& x) {
  DEVEDIZU_REQUIRE(x.out.size() >= x.a.size() + x.b.size());
  return {x.a, x.b, x.out};
}

// x's sum and y's, at once on the kernel of two (kernels/choice.hpp) where both keep
// the invariant.
std::array<std::size_t, 2> AddBoth(const treework& w, const summands& x, const summands& y) {
  if (!Canonical(w)) return {Add(w, x), Add(w, y)};
  return kernels::MergeAndCarryTwo(Addends(x), Addends(y));
}

// ---- The pairs' sums made once -----------------------------------------------

// The sums of the pairs whose gap comes again, factor + factor * 2^gap, made
// once each for canonical factors, in one block of f, two at a time: such a
// pair is its sum moved up by the lower shift, a copy instead of an
// addition.
void MakePairSums(arena::frame& f, treework& w) {
  const bare shifts = w.shifts;
  const bare factor = w.factor;
  const std::size_t n = factor.size();
  std::array<std::size_t, PairGaps + 1> pairs{};
  for (std::size_t j = 0; j + 1 < shifts.size(); j += 2)
    ++pairs[GapAt(shifts, j)];
  std::array<std::size_t, PairGaps> gaps{};
  std::size_t again = 0;
  for (std::size_t gap = 1; gap < PairGaps; ++gap)
    if (pairs[gap] > 1) gaps[again++] = gap;
  if (again == 0) return;
  // Each sum has the room of its two copies, and the slack after it.
  const std::size_t room = 2 * n + Slack;
  std::int32_t* const block = arena::Take<std::int32_t>(f, again * room);
  // The third copy's buffer is given back when the sums are made.
  arena::frame scratch(f);
  const working z = Working(scratch, n);
  AddToEach(factor, 0, w.range, w.x.data());
  for (std::size_t k = 0; k < again; k += 2) {
    const working sum(block + k * room, 2 * n);
    AddToEach(factor, static_cast<std::int64_t>(gaps[k]), w.range, w.y.data());
    if (k + 1 == again) {
      w.made[gaps[k]] = sum.first(Add(w, {w.x, w.y, sum}));
      break;
    }
    AddToEach(factor, static_cast<std::int64_t>(gaps[k + 1]), w.range, z.data());
    const working next(sum.data() + room, 2 * n);
    const auto [first, second] = AddBoth(w, {w.x, w.y, sum}, {w.x, z, next});
    w.made[gaps[k]] = sum.first(first);
    w.made[gaps[k + 1]] = next.first(second);
  }
}

// ---- The quads' sums made once -----------------------------------------------

// Below two quads no pattern comes again.
constexpr std::size_t FewestCopiesForQuads = 8;

// The patterns that come again among the quads of the canonical shifts,
// ascending, in a block of f: every quad's key, sorted, and each key that
// comes twice or more kept once.
std::span<std::uint32_t> PatternsAgain(arena::frame& f, bare shifts) {
  std::span<std::uint32_t> keys(arena::Take<std::uint32_t>(f, shifts.size() / 4), 0);
  for (std::size_t j = 0; j + 3 < shifts.size(); j += 4)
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
  return keys.first(again);
}

// The most entries a quad's sum of the canonical factor holds: no more than
// its four copies have, and no more than the positions from the factor's
// lowest to its highest moved up by e + d2 (below QuadGaps + PairGaps), and
// one more for the carry out of the top.
std::size_t QuadRoom(bare factor) {
  return std::min<std::size_t>(4 * factor.size(),
                               static_cast<std::size_t>(Width(factor)) + QuadGaps + PairGaps + 1);
}

// The sums of the quads whose pattern comes again, likewise, for canonical
// factors: each is the sum of its first pair and its second moved up by the
// gap between them, made once, before the counters start, two at a time.
// Both pairs' gaps come again with the pattern, so both have their sums.
void MakeQuadSums(arena::frame& f, treework& w) {
  const std::span<std::uint32_t> keys = PatternsAgain(f, w.shifts);
  if (keys.empty()) return;
  const std::size_t n = w.factor.size();
  quadsums& quads = w.quads;
  quads.keys = keys;
  quads.room = QuadRoom(w.factor) + Slack;
  quads.sums = arena::Take<std::int32_t>(f, keys.size() * quads.room);
  quads.lengths = arena::Take<std::size_t>(f, keys.size());
  // Each pair moved up, and the sum, which has room only for what a quad can
  // hold, made where the kernel has room for both pairs: the counters take
  // that room again when the sums are made.
  arena::frame scratch(f);
  const std::array<working, 2> upper = {Working(scratch, 2 * n), Working(scratch, 2 * n)};
  const std::array<working, 2> sums = {Working(scratch, 4 * n), Working(scratch, 4 * n)};
  std::array<summands, 2> pending;
  for (std::size_t k = 0; k < keys.size(); k += 2) {
    const std::size_t both = std::min<std::size_t>(2, keys.size() - k);
    for (std::size_t t = 0; t < both; ++t) {
      const std::uint32_t key = keys[k + t];
      const pairsum first = w.made[FirstGap(key)], second = w.made[SecondGap(key)];
      MoveBy(second, GapBetween(key), upper[t]);
      pending[t] = {first, upper[t].first(second.size()), sums[t]};
    }
    const std::array<std::size_t, 2> lengths = both == 2
                                                   ? AddBoth(w, pending[0], pending[1])
                                                   : std::array{Add(w, pending[0]), std::size_t{0}};
    for (std::size_t t = 0; t < both; ++t) {
      DEVEDIZU_REQUIRE(lengths[t] + Slack <= quads.room);
      CopyEntries(sums[t].data(), lengths[t], quads.sums + (k + t) * quads.room);
      quads.lengths[k + t] = lengths[t];
    }
  }
}

// ---- The counters ------------------------------------------------------------

// A partial sum on a counter's stack: where it starts, its length, and how
// many copies it adds up.
struct partial {
  std::size_t at;
  std::size_t length;
  std::size_t copies;
};

// The most sums on a counter's stack. Each stands for a power of two of
// copies, and once the counter has settled no two for the same power: at
// most one for each bit of a count of copies. Above them, for a moment, a
// quad's two pairs wait for their addition.
constexpr std::size_t MostSums = std::numeric_limits<std::size_t>::digits + 2;

// A binary counter of partial sums (the essay). The stack lies in `stack`,
// one sum after another, each with the slack after it that an addition
// reads ahead into; `top` is where the next sum goes, and `room` what the
// stack holds. An addition of the two sums on top writes above them and its
// sum moves down to where the lower one began. At most one sum of each
// count of copies is on the stack, a power of two each, and one lone copy
// at the end. On the pass that bounds, `stack` is null and `room` the most
// that the stack has had to hold.
struct counter {
  std::int32_t* stack;
  std::size_t room;
  std::size_t top = 0;
  std::array<partial, MostSums> sums{};
  std::size_t depth = 0;
};

// Puts the sum of `length` entries at c's top on the stack, as `copies`
// copies.
void Push(counter& c, std::size_t length, std::size_t copies) {
  DEVEDIZU_REQUIRE(c.depth < MostSums);
  c.sums[c.depth++] = {c.top, length, copies};
  c.top += length + Slack;
}

// True when the two sums on top of c stand for as many copies each.
bool EqualOnTop(const counter& c) {
  return c.depth >= 2 && c.sums[c.depth - 1].copies == c.sums[c.depth - 2].copies;
}

// The sum s on c's stack, with the slack after it.
working Entries(const counter& c, partial s) {
  return working(c.stack + s.at, s.length);
}

// The room for `entries` entries above c's top, and the slack after them,
// which the pass that adds has made (Room) before it writes there.
working Above(const counter& c, std::size_t entries) {
  DEVEDIZU_REQUIRE(c.top + entries + Slack <= c.room);
  return working(c.stack + c.top, entries);
}

// What each pass does with a sum, in the same routines for both: Room (room
// on a stack for a sum of so many entries above its top), PushPair and
// PushQuad (the copies of a pair, a quad, onto a stack), Sum and SumBoth
// (the addition of the two sums on top of a stack, of two stacks at once,
// into the room above them: its length) and Lower (a sum so made moved down
// to where the lower of the two began).

// The pass that adds: the tree's copies and sums made once, and the tail of
// the frame whose last blocks the stacks are, in which they grow.
struct adding {
  const treework& w;
  arena::tail grow;
};

void Room(const adding& p, counter& c, std::size_t entries) {
  const std::size_t need = c.top + entries + Slack;
  if (need <= c.room) return;
  ++taken.grown;
  // By half as much again at least, so that a stack that grows sum by sum
  // on the general path moves a few times only where its chunk is full.
  const std::size_t more = std::max(need, c.room + c.room / 2);
  c.stack = arena::Grow(p.grow, c.stack, c.room, c.top, more);
  c.room = more;
}

// The copies of shifts j and j + 1 as one sum, or the copy of shift j when
// it is the last: a sum made once moved up, or the two copies added.
void PushPair(const adding& p, counter& c, std::size_t j) {
  const treework& w = p.w;
  const bare shifts = w.shifts;
  const std::size_t n = w.factor.size();
  const bool two = j + 1 < shifts.size();
  const pairsum sum = two && Canonical(w) ? MadeFor(w, j) : pairsum{};
  if (!sum.empty()) {
    Room(p, c, sum.size());
    MoveBy(sum, shifts[j], Above(c, sum.size()));
    CheckTop(c.stack + c.top, sum.size());
    Push(c, sum.size(), 2);
  } else if (two) {
    // The factor may be the caller's array, without the slack to run
    // blocks into.
    AddToEach(w.factor, shifts[j], w.range, w.x.data());
    AddToEach(w.factor, shifts[j + 1], w.range, w.y.data());
    Room(p, c, 2 * n);
    const std::size_t length = Add(w, {w.x, w.y, Above(c, 2 * n)});
    CheckTop(c.stack + c.top, length);
    Push(c, length, 2);
  } else {
    Room(p, c, n);
    AddToEach(w.factor, shifts[j], w.range, Above(c, n).data());
    Push(c, n, 1);
  }
}

// The quad of shifts 4q to 4q + 3: its sum moved up where its pattern comes
// again (made once, before), otherwise its two pairs, whose addition the
// walk makes. Gives whether the walk has that addition to make.
bool PushQuad(const adding& p, counter& c, std::size_t q) {
  const treework& w = p.w;
  const std::size_t j = 4 * q;
  const std::size_t slot = QuadSlot(w.quads, w.shifts, j);
  if (slot < w.quads.keys.size()) {
    const padded sum(w.quads.sums + slot * w.quads.room, w.quads.lengths[slot]);
    const std::size_t length = sum.size();
    Room(p, c, length);
    MoveBy(sum, w.shifts[j], Above(c, length));
    CheckTop(c.stack + c.top, length);
    Push(c, length, 4);
    return false;
  }
  PushPair(p, c, j);
  PushPair(p, c, j + 2);
  return true;
}

// The addition of the two sums on top of c, into the room above them.
summands TopTwo(const counter& c) {
  DEVEDIZU_REQUIRE(c.depth >= 2);
  const partial first = c.sums[c.depth - 2], second = c.sums[c.depth - 1];
  return {Entries(c, first), Entries(c, second), Above(c, first.length + second.length)};
}

std::size_t Sum(const adding& p, const counter& c) {
  const std::size_t length = Add(p.w, TopTwo(c));
  CheckTop(c.stack + c.top, length);
  return length;
}

std::array<std::size_t, 2> SumBoth(const adding& p, const counter& c, const counter& d) {
  const std::array<std::size_t, 2> lengths = AddBoth(p.w, TopTwo(c), TopTwo(d));
  CheckTop(c.stack + c.top, lengths[0]);
  CheckTop(d.stack + d.top, lengths[1]);
  return lengths;
}

void Lower(const adding& /*p*/, counter& c, std::size_t at, std::size_t length) {
  CopyEntries(c.stack + c.top, length, c.stack + at);
}

// The pass that bounds: no sum is made, and each is as long as a sum of its
// copies can be. A sum of c copies of the factor's n entries holds at most
// c * n entries, and no more than the `span` positions that all copies
// reach together.
struct bounding {
  std::size_t n;
  std::size_t span;
  std::size_t copies;
};

std::size_t Bound(const bounding& p, std::size_t copies) {
  return std::min(copies * p.n, p.span);
}

void Room(const bounding& /*p*/, counter& c, std::size_t entries) {
  c.room = std::max(c.room, c.top + entries + Slack);
}

// A pair needs the room for its two copies, a lone copy for itself; a pair
// whose sum was made once moves up no more than that.
void PushPair(const bounding& p, counter& c, std::size_t j) {
  const std::size_t copies = j + 1 < p.copies ? 2 : 1;
  Room(p, c, copies * p.n);
  Push(c, Bound(p, copies), copies);
}

// A quad whose sum was made once moves up a sum no longer than its two
// pairs' and the room for their addition: the bound takes the pairs.
bool PushQuad(const bounding& p, counter& c, std::size_t q) {
  PushPair(p, c, 4 * q);
  PushPair(p, c, 4 * q + 2);
  return true;
}

std::size_t Sum(const bounding& p, const counter& c) {
  return Bound(p, c.sums[c.depth - 2].copies + c.sums[c.depth - 1].copies);
}

std::array<std::size_t, 2> SumBoth(const bounding& p, const counter& c, const counter& d) {
  return {Sum(p, c), Sum(p, d)};
}

void Lower(const bounding& /*p*/, counter& /*c*/, std::size_t /*at*/, std::size_t /*length*/) {}

// ---- The counters' walk, for either pass ---------------------------------------

// Room on c's stack for the sum of the two on top, above them.
template <typename Pass>
void RoomForTopTwo(const Pass& p, counter& c) {
  Room(p, c, c.sums[c.depth - 2].length + c.sums[c.depth - 1].length);
}

// Puts the sum of the two on top of c, of `length` entries above them, in
// their place.
template <typename Pass>
void ReplaceTopTwo(const Pass& p, counter& c, std::size_t length) {
  const partial first = c.sums[c.depth - 2], second = c.sums[c.depth - 1];
  Lower(p, c, first.at, length);
  c.depth -= 2;
  c.top = first.at;
  Push(c, length, first.copies + second.copies);
}

template <typename Pass>
void AddTopTwo(const Pass& p, counter& c) {
  RoomForTopTwo(p, c);
  ReplaceTopTwo(p, c, Sum(p, c));
}

// The same on two counters at once.
template <typename Pass>
void AddTopTwoOfEach(const Pass& p, counter& c, counter& d) {
  RoomForTopTwo(p, c);
  RoomForTopTwo(p, d);
  const auto [first, second] = SumBoth(p, c, d);
  ReplaceTopTwo(p, c, first);
  ReplaceTopTwo(p, d, second);
}

// Adds the sums on top of c while two of them stand for as many copies.
template <typename Pass>
void Settle(const Pass& p, counter& c) {
  while (EqualOnTop(c))
    AddTopTwo(p, c);
}

// The same on two counters, their additions at once while both have one.
template <typename Pass>
void SettleBoth(const Pass& p, counter& c, counter& d) {
  while (EqualOnTop(c) && EqualOnTop(d))
    AddTopTwoOfEach(p, c, d);
  Settle(p, c);
  Settle(p, d);
}

// Adds up what is left on c, the smaller sums on top.
template <typename Pass>
void Fold(const Pass& p, counter& c) {
  while (c.depth >= 2)
    AddTopTwo(p, c);
}

// How the walk deals the `copies` out: the first `half` quads to the first
// counter, as many after them to the second, and the copies from there on
// to the second, pair by pair.
struct deal {
  std::size_t half;
  std::size_t copies;
};

// The walk: the two counters take their quads in step, each settling after
// each, so that each addition of one has its like in the other at the same
// time; the second takes the rest; both fold what is left, the smaller sums
// on top, and at last the second makes room for the addition of the two
// counters' sums above its own.
template <typename Pass>
void Walk(const Pass& p, counter& first, counter& second, deal d) {
  for (std::size_t q = 0; q < d.half; ++q) {
    const bool addFirst = PushQuad(p, first, q);
    const bool addSecond = PushQuad(p, second, d.half + q);
    if (addFirst && addSecond)
      AddTopTwoOfEach(p, first, second);
    else if (addFirst)
      AddTopTwo(p, first);
    else if (addSecond)
      AddTopTwo(p, second);
    SettleBoth(p, first, second);
  }
  for (std::size_t j = 4 * (2 * d.half); j < d.copies; j += 2) {
    PushPair(p, second, j);
    Settle(p, second);
  }
  while (first.depth >= 2 && second.depth >= 2)
    AddTopTwoOfEach(p, first, second);
  Fold(p, first);
  Fold(p, second);
  if (first.depth > 0) Room(p, second, first.sums[0].length + second.sums[0].length);
}

// The rooms the two counters' stacks need for the walk of canonical
// factors: the most that the pass that bounds finds each holding.
std::array<std::size_t, 2> StackRooms(const treework& w, deal d) {
  const bounding p = {w.factor.size(), static_cast<std::size_t>(Width(w.factor) + Width(w.shifts)),
                      d.copies};
  counter first{nullptr, 0}, second{nullptr, 0};
  Walk(p, first, second, d);
  return {first.room, second.room};
}

// The two counters with stacks of the rooms given, the last blocks taken
// from f, the first's and then the second's, and what the walk may still do
// with f: grow them. f takes nothing after them, so the second, which alone
// grows, grows in place while its chunk has the room, and the product, made
// on it, is the last block of f.
struct stacks {
  counter first;
  counter second;
  arena::tail grow;
};

stacks TakeStacks(arena::frame& f, std::array<std::size_t, 2> rooms) {
  return {{arena::Take<std::int32_t>(f, rooms[0]), rooms[0]},
          {arena::Take<std::int32_t>(f, rooms[1]), rooms[1]},
          arena::tail{f}};
}

// Every copy through the counters (the essay), the product on top of the
// second's stack. On the kernels the copies go to two counters in step: the
// first half of the quads to one, the rest to the other, and each pair of
// like additions is made at once on the kernel of two (kernels/merge_carry.hpp).
// Both stacks are sized before the first sum, the second with the room for
// the last addition too, so that neither grows. The general path keeps the
// one counter, and its order of additions; it starts with the room of two
// pairs' sums and grows.
working Count(arena::frame& f, const treework& w) {
  const std::size_t n = w.factor.size();
  const deal d = {Canonical(w) ? w.shifts.size() / 4 / 2 : 0, w.shifts.size()};
  const std::array<std::size_t, 2> rooms =
      Canonical(w) ? StackRooms(w, d) : std::array<std::size_t, 2>{0, 4 * (n + Slack)};
  stacks s = TakeStacks(f, rooms);
  counter& first = s.first;
  counter& second = s.second;
  Walk(adding{w, s.grow}, first, second, d);
  const partial last = second.sums[0];
  if (first.depth == 0) return Entries(second, last);
  const partial other = first.sums[0];
  const working product = Above(second, other.length + last.length);
  const std::size_t length = Add(w, {Entries(first, other), Entries(second, last), product});
  CheckTop(product.data(), length);
  return product.first(length);
}

}  // namespace

working Tree(arena::frame& f, bare a, bare b, form path) {
  DEVEDIZU_REQUIRE(!a.empty() && !b.empty());
  ++taken.trees;
  const bool aIsShorter = a.size() <= b.size();
  treework w{aIsShorter ? a : b, aIsShorter ? b : a, {}, path, {}, {}, {}, {}};
  w.range = Canonical(w) ? extent{w.factor.front(), w.factor.back()} : ExtentOf(w.factor);
  // Neighbouring copies in pairs, from two buffers.
  w.x = Working(f, w.factor.size());
  w.y = Working(f, w.factor.size());
  if (Canonical(w)) MakePairSums(f, w);
  if (Canonical(w) && w.shifts.size() >= FewestCopiesForQuads) MakeQuadSums(f, w);
  return Count(f, w);
}

}  // namespace Devedizu::positions
