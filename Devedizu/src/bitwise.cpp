// The bitwise operations: one merge of the two lists each.
//
// A position is in a | b when it is in either list, in a & b when it is in
// both, in a ^ b when it is in one only, and in a & ~b when it is in a only.
// One walk up both ascending lists meets every position of either in order,
// and at each step knows which of the three it is: below in a only, below in
// b only, or in both. Each operation keeps some of the three, and the lists
// it keeps stay ascending without repeats, so the result is canonical. No
// position is made that neither operand holds: nothing carries, and nothing
// can overflow.

#include "Devedizu/bitwise.hpp"

#include <algorithm>
#include <span>

#include "arena.hpp"
#include "positions.hpp"

namespace Devedizu {
namespace {

using positions::CopyEntries;

// Which of the three kinds of position an operation keeps.
struct keeps {
  bool onlyA, onlyB, both;
};

// The positions of a[0..m) and b[0..n) that `keep` names, in ascending order,
// into out, which has room for as many as the operation can keep; gives
// their number. The step chooses without a branch (positions.hpp): the
// smaller entry is stored where the next kept one goes, the count moves on
// when it is kept, and an index moves on unless its entry is above the
// other's, so every step moves at least one and the walk ends on any arrays.
// The rest of an input, once the other is used up, is a block.
template <keeps keep>
std::size_t Combine(std::span<const std::int32_t> a, std::span<const std::int32_t> b,
                    std::int32_t* out) {
  const std::size_t m = a.size();
  const std::size_t n = b.size();
  std::size_t i = 0, j = 0, k = 0;
  while (i < m && j < n) {
    const std::int32_t x = a[i];
    const std::int32_t y = b[j];
    const bool below = x < y;
    const bool above = y < x;
    out[k] = below ? x : y;
    k +=
        ((keep.onlyA && below) || (keep.onlyB && above) || (keep.both && !below && !above)) ? 1 : 0;
    i += above ? 0 : 1;
    j += below ? 0 : 1;
  }
  if constexpr (keep.onlyA) {
    CopyEntries(a.data() + i, m - i, out + k);
    k += m - i;
  }
  if constexpr (keep.onlyB) {
    CopyEntries(b.data() + j, n - j, out + k);
    k += n - j;
  }
  return k;
}

// The operation `keep` on a and b, in the thread's arena, handed
// back in an array of the result's own length. `room` is the most entries
// the operation can keep.
template <keeps keep>
integers Bitwise(const integers& a, const integers& b, std::size_t room) {
  arena::frame call;
  // A step stores its entry even when it keeps none, at most one past the
  // last kept, which is within the room while the walk goes on.
  std::int32_t* const out = arena::Take<std::int32_t>(call, room + 1);
  const std::size_t length = Combine<keep>(a, b, out);
  return integers(out, out + length);
}

}  // namespace

integers OrBits(const integers& a, const integers& b) {
  return Bitwise<keeps{true, true, true}>(a, b, a.size() + b.size());
}

integers AndBits(const integers& a, const integers& b) {
  return Bitwise<keeps{false, false, true}>(a, b, std::min(a.size(), b.size()));
}

integers XorBits(const integers& a, const integers& b) {
  return Bitwise<keeps{true, true, false}>(a, b, a.size() + b.size());
}

integers AndNotBits(const integers& a, const integers& b) {
  return Bitwise<keeps{true, false, false}>(a, b, a.size());
}

}  // namespace Devedizu
