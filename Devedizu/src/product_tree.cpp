// The product's base case: shifted copies of the longer factor added in a balanced tree.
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
// the cache and not. On canonical factors two such counters count in step,
// each over half of the copies: their additions come in pairs of like
// lengths, which the kernel of two additions at once makes side by side
// (merge_carry.hpp), and their two sums are added last.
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

#include "product_tree.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "add.hpp"
#include "arena.hpp"
#include "kernels/choice.hpp"
#include "positions.hpp"
#include "product_lists.hpp"
#include "product_ways.hpp"

namespace Devedizu::positions {

namespace {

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

}  // namespace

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

  // The counters, their stacks the frame's last two blocks. On the kernels
  // both are sized before the first sum (CounterRoom), the second with the
  // room for the last addition too, so that neither grows. On the general
  // path the one counter's stack is the frame's last block, which grows in
  // place where its chunk has the room.
  const std::size_t quadCount = canonical ? copies / 4 : 0;
  const std::size_t half = quadCount / 2;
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

}  // namespace Devedizu::positions
