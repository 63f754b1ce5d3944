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

constinit thread_local ways taken = {0, 0, 0};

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

// A partial sum on the stack: where it starts, its length, and how many
// copies it adds up.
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
  const std::int32_t* entries = nullptr;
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
// and for each a sum (its length 0 until it is made).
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

// a * b, both non-empty, by the tree of shifted copies (the essay), in
// storage taken from f: the product with the slack after it, and before it
// the two copies' buffers. With `canonical` both keep the invariant and the
// additions take the kernels; otherwise the general path. a and b may be the
// caller's arrays, without the slack.
made Tree(arena::frame& f, list a, list b, bool canonical) {
  ++taken.trees;
  const bool aIsShorter = a.size() <= b.size();
  const list shifts = aIsShorter ? a : b;
  const list factor = aIsShorter ? b : a;
  const extent range = canonical ? extent{factor.front(), factor.back()} : ExtentOf(factor);
  const std::size_t n = factor.size();
  const std::size_t copies = shifts.size();
  // Every sum here holds entries, and two neighbouring ones overlap all but
  // a few entries at their ends: the kernel itself, without AddInto's look
  // for a run below the other input's first entry.
  const auto add = [canonical](std::int32_t* x, std::size_t m, std::int32_t* y, std::size_t k,
                               std::int32_t* out) {
    return canonical ? kernels::MergeAndCarry(x, m, y, k, out) : AddUsingUp(x, m, y, k, out);
  };

  // Neighbouring copies in pairs, from two buffers.
  std::int32_t* const x = Working(f, n).data();
  std::int32_t* const y = Working(f, n).data();
  // The sums of pairs whose gap comes again, factor + factor * 2^gap, made
  // once each, in one block: such a pair is its sum moved up by the lower
  // shift, a copy instead of an addition.
  pairsums made{};
  if (canonical) {
    std::array<std::size_t, PairGaps + 1> pairs{};
    for (std::size_t j = 0; j + 1 < copies; j += 2)
      ++pairs[GapAt(shifts, j)];
    const auto again = static_cast<std::size_t>(
        std::count_if(pairs.begin() + 1, pairs.end() - 1, [](std::size_t k) { return k > 1; }));
    if (again > 0) {
      std::int32_t* block = arena::Take<std::int32_t>(f, again * (2 * n + Slack));
      AddToEach(factor.data(), n, 0, range, x, false);
      for (std::size_t gap = 1; gap < PairGaps; ++gap) {
        if (pairs[gap] < 2) continue;
        AddToEach(factor.data(), n, static_cast<std::int64_t>(gap), range, y, false);
        made[gap] = {block, AddInto(x, n, y, n, block)};
        block += 2 * n + Slack;
      }
    }
  }
  // The quads whose pattern comes again, likewise: the first of each is
  // added as the tree adds it and kept, the others are copies of it.
  quadsums quads;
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
      quads.keys = keys.first(again);
      quads.room = std::min<std::size_t>(
                       4 * n, static_cast<std::size_t>(Width(factor)) + QuadGaps + PairGaps + 1) +
                   Slack;
      quads.sums = arena::Take<std::int32_t>(f, again * quads.room);
      quads.lengths = arena::Take<std::size_t>(f, again);
      std::fill_n(quads.lengths, again, 0);
    }
  }
  // The stack of partial sums lies in `stack`, one sum after another, each
  // with the slack after it that an addition reads ahead into; `top` is
  // where the next sum goes. It is the frame's last block, so that it grows
  // in place where its chunk has the room. An addition of the two sums on
  // top writes above them and its sum moves down to where the lower one
  // began. At most one sum of each count of copies is on the stack, a power
  // of two each, and one lone copy at the end.
  std::size_t room = 4 * (n + Slack);
  std::int32_t* stack = arena::Take<std::int32_t>(f, room);
  std::size_t top = 0;
  std::array<partial, 66> sums;
  std::size_t depth = 0;
  const auto roomFor = [&](std::size_t entries) {
    const std::size_t need = top + entries + Slack;
    if (need <= room) return;
    const std::size_t more = std::max(need, room + room / 2);
    stack = arena::Grow(f, stack, room, top, more);
    room = more;
  };
  const auto push = [&](std::size_t length, std::size_t count) {
    sums[depth++] = {top, length, count};
    top += length + Slack;
  };
  // Adds the two sums on top of the stack into one.
  const auto addTopTwo = [&] {
    const partial first = sums[depth - 2], second = sums[depth - 1];
    roomFor(first.length + second.length);
    std::int32_t* const sum = stack + top;
    const std::size_t length =
        add(stack + first.at, first.length, stack + second.at, second.length, sum);
    CheckTop(sum, length);
    CopyEntries(sum, length, stack + first.at);
    depth -= 2;
    top = first.at;
    push(length, first.copies + second.copies);
  };

  // The factor may be the caller's array, without the slack to run blocks
  // into.
  for (std::size_t j = 0; j < copies; j += 2) {
    // The second pair of a quad: the first is on top of the stack.
    const std::size_t slot = j % 4 == 2 ? QuadSlot(quads, shifts, j - 2) : quads.keys.size();
    if (slot < quads.keys.size() && quads.lengths[slot] > 0) {
      const std::int32_t* const sum = quads.sums + slot * quads.room;
      const std::size_t length = quads.lengths[slot];
      --depth;
      top = sums[depth].at;
      roomFor(length);
      MoveBy(sum, length, shifts[j - 2], stack + top);
      CheckTop(stack + top, length);
      push(length, 4);
      while (depth >= 2 && sums[depth - 1].copies == sums[depth - 2].copies)
        addTopTwo();
      continue;
    }
    const pairsum sum = j + 1 < copies && canonical ? made[GapAt(shifts, j) % PairGaps] : pairsum{};
    if (sum.entries != nullptr) {
      roomFor(sum.length);
      MoveBy(sum.entries, sum.length, shifts[j], stack + top);
      CheckTop(stack + top, sum.length);
      push(sum.length, 2);
    } else if (j + 1 < copies) {
      AddToEach(factor.data(), n, shifts[j], range, x, false);
      AddToEach(factor.data(), n, shifts[j + 1], range, y, false);
      roomFor(2 * n);
      const std::size_t length = add(x, n, y, n, stack + top);
      CheckTop(stack + top, length);
      push(length, 2);
    } else {
      roomFor(n);
      AddToEach(factor.data(), n, shifts[j], range, stack + top, false);
      push(n, 1);
    }
    if (slot < quads.keys.size()) {
      addTopTwo();
      const partial quad = sums[depth - 1];
      std::int32_t* const kept = quads.sums + slot * quads.room;
      MoveBy(stack + quad.at, quad.length, -std::int64_t{shifts[j - 2]}, kept);
      quads.lengths[slot] = quad.length;
    }
    while (depth >= 2 && sums[depth - 1].copies == sums[depth - 2].copies)
      addTopTwo();
  }
  // What is left on the stack, the smaller sums on top.
  while (depth >= 2)
    addTopTwo();
  return {stack + sums[0].at, sums[0].length};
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
