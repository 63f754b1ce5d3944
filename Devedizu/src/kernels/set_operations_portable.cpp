// The portable kernel of the set operations: the plain walk, one entry a step in plain C++.
//
// The walk (set_operations.hpp's essay) takes core/steps.hpp's Meet, which reads
// the entry after each head ahead of its choice, so it runs while both
// inputs have two entries or more left and needs no room after their ends.
// Then one input has its last entry left, and that entry meets the rest of
// the other by the galloping's step (set_operations_gallop.cpp): the entries
// below it go through as a block, and it is either in the other list or not.
// Its contract is in set_operations.hpp.

#include <cstddef>
#include <cstdint>

#include "core/steps.hpp"
#include "kernels/choice.hpp"
#include "kernels/set_operations.hpp"

namespace Devedizu::kernels {

namespace {

// True when `keep` keeps an entry of a alone, of b alone, or of both.
constexpr bool Kept(keeps keep, bool inA, bool inB) {
  return inA ? (inB ? keep.both : keep.onlyA) : keep.onlyB;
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
  // One input has at most one entry left, and the galloping takes it as the
  // shorter list.
  return k +
         Gallop(op, bare(a + i, m - i), bare(b + j, n - j), working(out + k, Room(op, m, n) - k));
}

}  // namespace

std::size_t WalkOn(operation op, bare a, bare b, std::int32_t* out) {
  return ForOperation(
      op, [&](auto o) { return PlainFor<o.value>(a.data(), a.size(), b.data(), b.size(), out); });
}

std::size_t CombinePlain(operation op, bare a, bare b, working out) {
  DEVEDIZU_REQUIRE(out.size() >= Room(op, a.size(), b.size()));
  return WalkOn(op, a, b, out.data());
}

std::size_t CombinePortable(operation op, bare a, bare b, working out) {
  CountSetCall(kernel::portable);
  return CombinePlain(op, a, b, out);
}

}  // namespace Devedizu::kernels
