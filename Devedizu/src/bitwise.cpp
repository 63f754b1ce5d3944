// The bitwise operations: a walk up both lists, on the chosen kernel, or galloping through the
// longer one.
//
// What each operation keeps of the walk, and why its result is canonical,
// is the essay of kernels/set_operations.hpp. Lists of about the same length
// take the chosen kernel, whose cost is a step per few entries of both;
// where one list is much the longer, galloping through it costs a few probes
// per entry of the shorter (and the copy of the longer's entries, where the
// operation keeps them) instead.

#include "Devedizu/bitwise.hpp"

#include <cstddef>
#include <cstdint>

#include "arena.hpp"
#include "kernels/choice.hpp"
#include "kernels/set_operations.hpp"
#include "positions.hpp"

namespace Devedizu {
namespace {

using kernels::operation;

// Galloping pays once the longer list has GallopRatio times the shorter's
// entries or more.
constexpr std::size_t GallopRatio = 64;

// True when lists of m and n entries take the galloping.
bool Skewed(std::size_t m, std::size_t n) {
  return (m < n ? n : m) / GallopRatio > (m < n ? m : n);
}

// op on a and b, in the thread's arena, handed back in an array of the
// result's own length. Operands that break the invariant take the plain
// walk, which any array may; galloping takes any too, and is chosen by the
// lengths alone, so that every kernel gives the same result on any array.
integers Bitwise(operation op, const integers& a, const integers& b) {
  arena::frame call;
  const std::size_t m = a.size(), n = b.size();
  std::int32_t* const out = positions::Working(call, kernels::Room(op, m, n)).data();
  std::size_t length;
  if (Skewed(m, n))
    length = kernels::Gallop(op, a.data(), m, b.data(), n, out);
  else if (positions::BothCanonical(a, b))
    length = kernels::Combine(op, a.data(), m, b.data(), n, out);
  else
    length = kernels::CombinePlain(op, a.data(), m, b.data(), n, out);
  return integers(out, out + length);
}

}  // namespace

integers OrBits(const integers& a, const integers& b) {
  return Bitwise(operation::either, a, b);
}

integers AndBits(const integers& a, const integers& b) {
  return Bitwise(operation::both, a, b);
}

integers XorBits(const integers& a, const integers& b) {
  return Bitwise(operation::onlyOne, a, b);
}

integers AndNotBits(const integers& a, const integers& b) {
  return Bitwise(operation::firstOnly, a, b);
}

}  // namespace Devedizu
