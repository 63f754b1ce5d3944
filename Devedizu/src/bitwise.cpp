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
#include <span>

#include "arena.hpp"
#include "kernels/choice.hpp"
#include "kernels/set_operations.hpp"
#include "positions.hpp"

namespace Devedizu {
namespace {

using kernels::operation;

// True when lists of m and n entries gallop beside a walk whose ratio
// (set_operations.hpp) is `ratio`.
bool Skewed(std::size_t m, std::size_t n, std::size_t ratio) {
  return (m < n ? n : m) / ratio > (m < n ? m : n);
}

// op on a and b, in storage from `call`. Lengths far enough apart gallop
// whatever the operands hold, and need no check; otherwise operands that
// break the invariant take the plain walk, which any arrays may, and the
// others gallop or take the chosen kernel by the kernel's own ratio. So what
// an operation gives on any arrays does not depend on the kernel.
std::span<const std::int32_t> Bitwise(arena::frame& call, operation op, const integers& a,
                                      const integers& b) {
  const std::size_t m = a.size(), n = b.size();
  std::int32_t* const out = positions::Working(call, kernels::Room(op, m, n)).data();
  std::size_t length;
  const bool anyArrays = Skewed(m, n, kernels::GallopRatioOfEvery);
  const bool canonical = !anyArrays && positions::BothCanonical(a, b);
  if (anyArrays || (canonical && Skewed(m, n, kernels::GallopRatio())))
    length = kernels::Gallop(op, a.data(), m, b.data(), n, out);
  else if (canonical)
    length = kernels::Combine(op, a.data(), m, b.data(), n, out);
  else
    length = kernels::CombinePlain(op, a.data(), m, b.data(), n, out);
  return {out, length};
}

integers Bitwise(operation op, const integers& a, const integers& b) {
  arena::frame call;
  return positions::Handed(Bitwise(call, op, a, b));
}

void Bitwise(operation op, const integers& a, const integers& b, integers& result) {
  arena::frame call;
  positions::HandTo(Bitwise(call, op, a, b), result);
}

}  // namespace

integers OrBits(const integers& a, const integers& b) {
  return Bitwise(operation::either, a, b);
}

void OrBits(const integers& a, const integers& b, integers& result) {
  Bitwise(operation::either, a, b, result);
}

integers AndBits(const integers& a, const integers& b) {
  return Bitwise(operation::both, a, b);
}

void AndBits(const integers& a, const integers& b, integers& result) {
  Bitwise(operation::both, a, b, result);
}

integers XorBits(const integers& a, const integers& b) {
  return Bitwise(operation::onlyOne, a, b);
}

void XorBits(const integers& a, const integers& b, integers& result) {
  Bitwise(operation::onlyOne, a, b, result);
}

integers AndNotBits(const integers& a, const integers& b) {
  return Bitwise(operation::firstOnly, a, b);
}

void AndNotBits(const integers& a, const integers& b, integers& result) {
  Bitwise(operation::firstOnly, a, b, result);
}

}  // namespace Devedizu
