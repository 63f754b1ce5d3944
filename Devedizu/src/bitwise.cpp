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

// Galloping pays once the longer list has about GallopRatio times the
// shorter's entries. Measured on an AMD EPYC (Zen 3, AVX2), 1M entries below
// 2^24 against 1M / r, the times of a call with the AVX2 kernel (the check
// of the operands included) and by galloping:
//   r                 16            32            48
//   and, and-not   611 / 1274    590 / 714     586 / 508 µs
//   or, xor        841 / 1359    829 / 792     812 / 577 µs
// The portable kernel takes about 2,000 µs at each of these ratios, which
// galloping beats from r = 12 or so on. One ratio serves every kernel, so
// that the path an operation takes, and with it what it gives on arrays
// that break the invariant, does not depend on the kernel.
constexpr std::size_t GallopRatio = 32;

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
