// The galloping of the set operations, which every kernel shares: each entry of the shorter list
// looked for in the longer one.
//
// Its cost and its contract are in set_operations.hpp. Unlike the walk, the
// search here branches: its probes lie far apart in a long list, and a
// branch that the processor predicts lets it read the next probe while this
// one is still on its way, where a choice without a branch (core/positions.hpp)
// waits for each. Measured on an AMD EPYC (Zen 3), a thousand entries looked
// for in a million: about 25 ns an entry with branches, 95 without; for a
// list 32 to 100 times the shorter, the two are within a tenth. So this file
// is compiled as the compiler chooses, without the options that keep the
// walk's choices free of branches (Devedizu/CMakeLists.txt).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/positions.hpp"
#include "kernels/set_operations.hpp"

namespace Devedizu::kernels {

namespace {

// How many leading entries of l[0..n) are below x, when l is ascending, by
// galloping: probes at 1, 2, 4, ... entries until one is at or above x, then
// halving between the last two. About 2·log2 of the count, plus one, probes.
// Any array gives a count from 0 to n.
std::size_t GallopBelow(const std::int32_t* l, std::size_t n, std::int32_t x) {
  // Invariant: l[0..low) is below x. The probes stop at the first l[high - 1]
  // that is not, or at the end; the halving then keeps l[high..n) at or
  // above x.
  std::size_t low = 0, high = 1;
  while (high < n && l[high - 1] < x) {
    low = high;
    high *= 2;
  }
  if (high > n) high = n;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (l[middle] < x)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

// Where a galloping puts what it keeps, in order: runs of the long list
// (Block) and single entries of the short one, each kept or not (Entry).
// Written into room that has one entry more than what is kept: every entry
// of the short list goes where the next kept entry goes, kept or not, so
// that no branch waits on the comparison.
struct written {
  explicit written(std::int32_t* to) : out(to) {}
  std::int32_t* out;
  std::size_t k = 0;
  void Block(const std::int32_t* from, std::size_t n) {
    positions::CopyEntries(from, n, out + k);
    k += n;
  }
  void Entry(std::int32_t x, bool kept) {
    out[k] = x;
    k += kept ? 1 : 0;
  }
};

// Only counted.
struct counted {
  std::size_t k = 0;
  void Block([[maybe_unused]] const std::int32_t* from, std::size_t n) {
    k += n;
  }
  void Entry([[maybe_unused]] std::int32_t x, bool kept) {
    k += kept ? 1 : 0;
  }
};

// Appended to an array with the room for all of it, each entry written once.
struct appended {
  std::vector<std::int32_t>& out;
  void Block(const std::int32_t* from, std::size_t n) {
    out.insert(out.end(), from, from + n);
  }
  void Entry(std::int32_t x, bool kept) {
    if (kept) out.push_back(x);
  }
};

// `op` on the short list s[0..m) and the long one l[0..n) by galloping, into
// `to`; `swapped` when s is the operation's b. Each entry of s is looked for
// in l from where the last was found: the entries of l before it go through
// as a block where the operation keeps them, and it is in both or in s
// alone.
template <operation op, bool swapped, typename Sink>
void GallopOf(const std::int32_t* s, std::size_t m, const std::int32_t* l, std::size_t n,
              Sink& to) {
  constexpr keeps keep = Keeps(op);
  constexpr bool keepS = swapped ? keep.onlyB : keep.onlyA;
  constexpr bool keepL = swapped ? keep.onlyA : keep.onlyB;
  std::size_t j = 0;
  // Invariant: `to` holds what the operation keeps of s[0..i) and l[0..j),
  // and every entry of l[0..j) is at or below s[i - 1].
  for (std::size_t i = 0; i < m; ++i) {
    const std::int32_t x = s[i];
    const std::size_t below = j + GallopBelow(l + j, n - j, x);
    if constexpr (keepL) to.Block(l + j, below - j);
    const bool met = below < n && l[below] == x;
    to.Entry(x, met ? keep.both : keepS);
    j = below + (met ? 1 : 0);
  }
  if constexpr (keepL) to.Block(l + j, n - j);
}

template <operation op, typename Sink>
void GallopFor(const std::int32_t* a, std::size_t m, const std::int32_t* b, std::size_t n,
               Sink& to) {
  if (m <= n)
    GallopOf<op, false>(a, m, b, n, to);
  else
    GallopOf<op, true>(b, n, a, m, to);
}

// How many leading entries of l[0..n) are at most x, when l is ascending,
// by galloping down from its end: the mirror of GallopBelow, for the walks
// that go from the top. Any array gives a count from 0 to n.
std::size_t GallopAtMostFromTop(const std::int32_t* l, std::size_t n, std::int32_t x) {
  // Invariant: l[n - low..n) is above x; the probes stop at the first
  // l[n - high] that is not, or at the start.
  std::size_t low = 0, high = 1;
  while (high < n && l[n - high] > x) {
    low = high;
    high *= 2;
  }
  if (high > n) high = n;
  // Now l[n - low..n) is above x and l[0..n - high) is not looked at:
  // halving between them for the last entry at most x.
  std::size_t lo = n - high, hi = n - low;
  while (lo < hi) {
    const std::size_t middle = lo + (hi - lo) / 2;
    if (l[middle] > x)
      hi = middle;
    else
      lo = middle + 1;
  }
  return lo;
}

}  // namespace

void GallopEitherInPlace(std::int32_t* x, std::size_t xn, const std::int32_t* y, std::size_t yn,
                         std::size_t length) {
  // Invariant: x[0..i) and y[0..j) are still to go, and what they give
  // fills out[0..w): w = i + j less the entries the two share among them,
  // so w - (j - q) >= i below, and no write reaches an entry of x not yet
  // read.
  std::int32_t* const out = x;
  std::size_t i = xn, j = yn, w = length;
  const bool xShorter = xn <= yn;
  while (xShorter ? i > 0 : j > 0) {
    // The next of the shorter list from the top, and the run of the longer
    // one above it, moved up as a block.
    const std::int32_t v = xShorter ? x[i - 1] : y[j - 1];
    const std::int32_t* const longer = xShorter ? y : x;
    std::size_t& rest = xShorter ? j : i;
    const std::size_t q = GallopAtMostFromTop(longer, rest, v);
    const std::size_t run = rest - q;
    // A run of x already where the union puts it, as every run is once
    // nothing of y is left to go below it, is not moved.
    if (out + (w - run) != longer + q) positions::CopyEntries(longer + q, run, out + (w - run));
    w -= run;
    rest = q;
    // An entry both hold goes once, from the longer list's run below.
    const bool met = q > 0 && longer[q - 1] == v;
    if (!met) out[--w] = v;
    if (xShorter)
      --i;
    else
      --j;
  }
  // What is left of the longer list: x's own below, where it stands; y's
  // copied in front.
  if (!xShorter) return;
  positions::CopyEntries(y, j, out);
}

std::size_t Gallop(operation op, bare a, bare b, working out) {
  DEVEDIZU_REQUIRE(out.size() >= Room(op, a.size(), b.size()));
  written to(out.data());
  ForOperation(op, [&](auto o) { GallopFor<o.value>(a.data(), a.size(), b.data(), b.size(), to); });
  return to.k;
}

std::size_t GallopLength(operation op, bare a, bare b) {
  counted to;
  ForOperation(op, [&](auto o) { GallopFor<o.value>(a.data(), a.size(), b.data(), b.size(), to); });
  return to.k;
}

void GallopAppend(operation op, bare a, bare b, std::vector<std::int32_t>& out) {
  appended to{out};
  ForOperation(op, [&](auto o) { GallopFor<o.value>(a.data(), a.size(), b.data(), b.size(), to); });
}

}  // namespace Devedizu::kernels
