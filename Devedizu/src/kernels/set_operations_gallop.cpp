// The galloping of the set operations, which every kernel shares: each entry of the shorter list
// looked for in the longer one.
//
// Its cost and its contract are in set_operations.hpp. Unlike the walk, the
// search here branches: its probes lie far apart in a long list, and a
// branch that the processor predicts lets it read the next probe while this
// one is still on its way, where a choice without a branch (positions.hpp)
// waits for each. Measured on an AMD EPYC (Zen 3), a thousand entries looked
// for in a million: about 25 ns an entry with branches, 95 without; for a
// list 32 to 100 times the shorter, the two are within a tenth. So this file
// is compiled as the compiler chooses, without the options that keep the
// walk's choices free of branches (Devedizu/CMakeLists.txt).

#include <cstddef>
#include <cstdint>

#include "kernels/set_operations.hpp"
#include "positions.hpp"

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

// `op` on the short list s[0..m) and the long one l[0..n) by galloping;
// `swapped` when s is the operation's b. Each entry of s is looked for in l
// from where the last was found: the entries of l before it go through as a
// block where the operation keeps them, and it is in both or in s alone.
// Every step writes its entry of s, kept or not, where the next kept entry
// goes.
template <operation op, bool swapped>
std::size_t GallopOf(const std::int32_t* s, std::size_t m, const std::int32_t* l, std::size_t n,
                     std::int32_t* out) {
  constexpr keeps keep = Keeps(op);
  constexpr bool keepS = swapped ? keep.onlyB : keep.onlyA;
  constexpr bool keepL = swapped ? keep.onlyA : keep.onlyB;
  std::size_t j = 0, k = 0;
  // Invariant: out[0..k) is what the operation keeps of s[0..i) and l[0..j),
  // and every entry of l[0..j) is at or below s[i - 1].
  for (std::size_t i = 0; i < m; ++i) {
    const std::int32_t x = s[i];
    const std::size_t below = j + GallopBelow(l + j, n - j, x);
    if constexpr (keepL) {
      positions::CopyEntries(l + j, below - j, out + k);
      k += below - j;
    }
    const bool met = below < n && l[below] == x;
    out[k] = x;
    k += (met ? keep.both : keepS) ? 1 : 0;
    j = below + (met ? 1 : 0);
  }
  if constexpr (keepL) {
    positions::CopyEntries(l + j, n - j, out + k);
    k += n - j;
  }
  return k;
}

template <operation op>
std::size_t GallopFor(const std::int32_t* a, std::size_t m, const std::int32_t* b, std::size_t n,
                      std::int32_t* out) {
  return m <= n ? GallopOf<op, false>(a, m, b, n, out) : GallopOf<op, true>(b, n, a, m, out);
}

}  // namespace

std::size_t Gallop(operation op, const std::int32_t* a, std::size_t m, const std::int32_t* b,
                   std::size_t n, std::int32_t* out) {
  return ForOperation(op, [&](auto o) { return GallopFor<o.value>(a, m, b, n, out); });
}

}  // namespace Devedizu::kernels
