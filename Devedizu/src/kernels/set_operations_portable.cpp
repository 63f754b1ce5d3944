// The portable kernel of the set operations, one entry a step in plain C++, and the galloping.
//
// The walk (set_operations.hpp's essay) takes steps.hpp's Meet, which reads
// the entry after each head ahead of its choice, so it runs while both
// inputs have two entries or more left and needs no room after their ends.
// Then one input has its last entry left, and that entry meets the rest of
// the other by the galloping's step: the entries below it go through as a
// block, and it is either in the other list or not. Its contract is in
// set_operations.hpp.

#include <cstddef>
#include <cstdint>

#include "kernels/choice.hpp"
#include "kernels/set_operations.hpp"
#include "positions.hpp"
#include "steps.hpp"

namespace Devedizu::kernels {

namespace {

// True when `keep` keeps an entry of a alone, of b alone, or of both.
constexpr bool Kept(keeps keep, bool inA, bool inB) {
  return inA ? (inB ? keep.both : keep.onlyA) : keep.onlyB;
}

// How many leading entries of l[0..n) are below x, when l is ascending, by
// galloping: probes at 1, 2, 4, ... entries until one is at or above x, then
// halving between the last two (positions.hpp's CountBelow). About 2·log2 of
// the count, plus one, probes. Any array gives a count from 0 to n.
std::size_t GallopBelow(const std::int32_t* l, std::size_t n, std::int32_t x) {
  // Invariant: l[0..low) is below x.
  std::size_t low = 0, high = 1;
  while (high < n && l[high - 1] < x) {
    low = high;
    high *= 2;
  }
  if (high > n) high = n;
  return low + positions::CountBelow(l + low, high - low, x);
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

// The plain walk: one Meet a step while each input has an entry after its
// head, then the last entry of one input against the rest of the other.
// Every step writes its entry, kept or not, where the next kept one goes.
template <operation op>
std::size_t PlainFor(const std::int32_t* a, std::size_t m, const std::int32_t* b, std::size_t n,
                     std::int32_t* out) {
  constexpr keeps keep = Keeps(op);
  std::size_t i = 0, j = 0, k = 0;
  if (m > 1 && n > 1) {
    auto h = steps::HeadsAt<std::int32_t>(a, 0, b, 0);
    while (h.i + 1 < m && h.j + 1 < n) {
      const steps::met<std::int32_t> e = steps::Meet(h, a, b);
      out[k] = e.entry;
      k += Kept(keep, e.inA, e.inB) ? 1 : 0;
    }
    i = h.i;
    j = h.j;
  }
  // One input has at most one entry left.
  if (m - i <= 1) return k + GallopOf<op, false>(a + i, m - i, b + j, n - j, out + k);
  return k + GallopOf<op, true>(b + j, n - j, a + i, m - i, out + k);
}

}  // namespace

std::size_t CombinePlain(operation op, const std::int32_t* a, std::size_t m, const std::int32_t* b,
                         std::size_t n, std::int32_t* out) {
  return ForOperation(op, [&](auto o) { return PlainFor<o.value>(a, m, b, n, out); });
}

std::size_t Gallop(operation op, const std::int32_t* a, std::size_t m, const std::int32_t* b,
                   std::size_t n, std::int32_t* out) {
  return ForOperation(op, [&](auto o) { return GallopFor<o.value>(a, m, b, n, out); });
}

std::size_t CombinePortable(operation op, const std::int32_t* a, std::size_t m,
                            const std::int32_t* b, std::size_t n, std::int32_t* out) {
  CountSetCall(kernel::portable);
  return CombinePlain(op, a, m, b, n, out);
}

}  // namespace Devedizu::kernels
