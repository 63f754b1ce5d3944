// The product: Karatsuba's split above a threshold, the cut of factors of unlike spans, the public
// routine; the tree of shifted copies below the threshold is product_tree.cpp's.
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
// (a subtraction, arithmetic/subtract.cpp), and the product itself:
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
// Working storage: every list comes from the thread's arena (core/arena.hpp),
// with the slack after it that the additions read ahead into. A product
// hands back its list in the frame it is given, and makes its parts in a
// frame of its own inside it, given back when it returns; the list's room is
// taken first, since the frame takes nothing while the parts' is open
// (arena::ResultThenParts). The storage of a split is a few times its
// factors' entries on each level of the recursion, and the levels halve, so
// the whole is a few times the product's.

#include "Devedizu/multiply.hpp"

#include "product/multiply.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "arithmetic/add.hpp"
#include "arithmetic/subtract.hpp"
#include "core/arena.hpp"
#include "core/positions.hpp"
#include "core/require.hpp"
#include "product/product_lists.hpp"
#include "product/product_tree.hpp"
#include "product/product_ways.hpp"

namespace Devedizu {
namespace positions {
namespace {

// ---- The split and the cut ---------------------------------------------------

working Product(arena::frame& f, padded a, padded b, const splitting& how);

// a * b for canonical a and b that span alike, split at h (the essay), in
// storage taken from f; the tree's when the sums do not fold enough.
working Split(arena::frame& f, padded a, padded b, std::uint32_t h, const splitting& how) {
  const std::size_t i = CountBelow(a.data(), a.size(), static_cast<std::int32_t>(a.front() + h));
  const std::size_t j = CountBelow(b.data(), b.size(), static_cast<std::int32_t>(b.front() + h));
  DEVEDIZU_REQUIRE(0 < i && i < a.size() && 0 < j && j < b.size());
  const padded a0 = a.first(i), b0 = b.first(j);
  // The upper parts less h, and the two sums. They stay in f until it
  // closes: the parts' products read them after the products' own frame
  // has opened.
  const working a1 = Working(f, a.size() - i), b1 = Working(f, b.size() - j);
  MoveBy(a.from(i), -std::int64_t{h}, a1);
  MoveBy(b.from(j), -std::int64_t{h}, b1);
  const working sumA = Working(f, a.size()), sumB = Working(f, b.size());
  const padded sa = sumA.first(AddInto(a0, a1, sumA));
  const padded sb = sumB.first(AddInto(b0, b1, sumB));
  if (how.byCost && std::uint64_t{sa.size()} * sb.size() >=
                        std::uint64_t{i} * b1.size() + std::uint64_t{a1.size()} * j)
    return Tree(f, a, b, form::canonical);
  ++taken.splits;

  // The product, z0 and z2 * 2^(2h) side by side and z1 * 2^h added: its
  // room holds the three and the final addition's slack. z1 < (a0 + a1)(b0 +
  // b1) lies from la + lb up to that product's highest position.
  const std::size_t room1 =
      static_cast<std::size_t>(std::int64_t{sa.back()} + sb.back() + 2 - a.front() - b.front());
  const std::size_t room = ProductRoom(a0, b0) + ProductRoom(a1, b1) + room1;
  auto [out, parts] = arena::ResultThenParts<std::int32_t>(f, room + Slack);
  const working z0 = Product(parts, a0, b0, how);
  const working z2 = Product(parts, a1, b1, how);
  const working p = Product(parts, sa, sb, how);
  // z1 = p - (z0 + z2), then z1 * 2^h in a working array of its own. z0 +
  // z2 <= p, and z1 > 0 since all four parts hold entries.
  const working z02 = Working(parts, z0.size() + z2.size());
  const std::size_t z02Length = AddInto(z0, z2, z02);
  const working difference = SubtractUsingUp(parts, p, z02.first(z02Length), form::canonical);
  const working z1 = Working(parts, difference.size());
  AddToEach(difference, h, {difference.front(), difference.back()}, z1.data());

  // z0's entries below z1 * 2^h go into the product as they are; the rest of
  // z0, and z2 * 2^(2h) after it, meet z1 * 2^h in one addition.
  const std::size_t below = CountBelow(z0.data(), z0.size(), z1.front());
  CopyEntries(z0.data(), below, out);
  const std::size_t z0Rest = z0.size() - below;
  const working upper = Working(parts, z0Rest + z2.size());
  CopyEntries(z0.data() + below, z0Rest, upper.data());
  MoveBy(z2, 2 * std::int64_t{h}, upper.from(z0Rest));
  const std::size_t length = below + AddInto(upper, z1, working(out + below, room - below));
  CheckTop(out, length);
  return working(out, length);
}

// Calls visit(window, k) for each window of the canonical, non-empty
// `wide` that holds entries, k its index: its entries from wide's lowest
// plus k * w up to below wide's lowest plus (k + 1) * w, a part of wide.
template <typename Visit>
void ForEachWindow(padded wide, std::uint64_t w, Visit visit) {
  const std::int64_t base = wide.front();
  for (std::size_t from = 0; from < wide.size();) {
    const std::uint64_t k = static_cast<std::uint64_t>(wide[from] - base) / w;
    const auto end = static_cast<std::uint64_t>(base) + (k + 1) * w;
    const std::size_t to = end > static_cast<std::uint64_t>(INT32_MAX)
                               ? wide.size()
                               : from + CountBelow(wide.data() + from, wide.size() - from,
                                                   static_cast<std::int32_t>(end));
    visit(wide.from(from).first(to - from), k);
    from = to;
  }
}

// wide * narrow for canonical factors where narrow spans at most half of what
// wide does: wide cut into windows as wide as narrow's span (the essay), in
// storage taken from f.
working Cut(arena::frame& f, padded wide, padded narrow, const splitting& how) {
  ++taken.cuts;
  const std::uint64_t w = Width(narrow);
  // The products of the even windows, and those of the odd ones, each
  // concatenated in order.
  std::array<std::size_t, 2> room = {0, 0};
  ForEachWindow(
      wide, w, [&](padded window, std::uint64_t k) { room[k % 2] += ProductRoom(window, narrow); });
  auto product = arena::ResultThenParts<std::int32_t>(f, room[0] + room[1] + Slack);
  arena::frame& windows = product.parts;
  const std::array<working, 2> sides = {Working(windows, room[0]), Working(windows, room[1])};
  std::array<std::size_t, 2> length = {0, 0};
  ForEachWindow(wide, w, [&](padded window, std::uint64_t k) {
    arena::frame one(windows);
    const working z = Product(one, window, narrow, how);
    CopyEntries(z.data(), z.size(), sides[k % 2].data() + length[k % 2]);
    length[k % 2] += z.size();
  });
  std::int32_t* const out = product.result;
  const std::size_t total = AddInto(sides[0].first(length[0]), sides[1].first(length[1]),
                                    working(out, room[0] + room[1]));
  CheckTop(out, total);
  return working(out, total);
}

// a * b for canonical a and b, in storage taken from f: by the tree, the cut
// or the split, as `how` and the factors choose (the essay).
working Product(arena::frame& f, padded a, padded b, const splitting& how) {
  if (a.empty() || b.empty()) return {};
  if (std::min(a.size(), b.size()) < how.threshold) return Tree(f, a, b, form::canonical);
  const std::uint64_t wa = Width(a), wb = Width(b);
  const std::uint64_t wide = std::max(wa, wb);
  if (2 * std::min(wa, wb) <= wide) return wa > wb ? Cut(f, a, b, how) : Cut(f, b, a, how);
  // Below 4 positions a split would not narrow the sums.
  if (wide < 4) return Tree(f, a, b, form::canonical);
  return Split(f, a, b, static_cast<std::uint32_t>(wide / 2), how);
}

}  // namespace

working ProductIn(arena::frame& call, bare a, bare b, splitting how) {
  if (a.empty() || b.empty()) return {};
  // The largest entries, not the last ones, so that an array outside the
  // contract cannot shift a copy past the 32-bit range either.
  const extent rangeA = ExtentOf(a);
  const extent rangeB = ExtentOf(b);
  if (std::int64_t{rangeA.greatest} + rangeB.greatest > MaxPosition) ProductTooLarge();
  how.threshold = std::max<std::size_t>(how.threshold, 2);
  const form path = FormOf(a, b);
  if (path == form::any || std::min(a.size(), b.size()) < how.threshold)
    return Tree(call, a, b, path);
  return Product(call, CopyInto(call, a), CopyInto(call, b), how);
}

integers MultiplyWith(const integers& a, const integers& b, splitting how) {
  arena::frame call;
  return Handed(ProductIn(call, a, b, how));
}

}  // namespace positions

// ---- The public routines -----------------------------------------------------

integers MultiplyBits(const integers& a, const integers& b) {
  return positions::MultiplyWith(a, b, positions::Chosen);
}

void MultiplyBits(const integers& a, const integers& b, integers& product) {
  arena::frame call;
  positions::HandTo(positions::ProductIn(call, a, b, positions::Chosen), product);
}

}  // namespace Devedizu
