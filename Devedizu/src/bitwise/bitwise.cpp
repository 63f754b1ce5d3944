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

#include "core/arena.hpp"
#include "core/positions.hpp"
#include "kernels/choice.hpp"
#include "kernels/set_operations.hpp"

namespace Devedizu {
namespace {

using kernels::operation;

// True when lists of m and n entries gallop beside a walk whose ratio
// (kernels/set_operations.hpp) is `ratio`.
bool Skewed(std::size_t m, std::size_t n, std::size_t ratio) {
  return (m < n ? n : m) / ratio > (m < n ? m : n);
}

// How op goes over a and b. Lengths far enough apart gallop whatever the
// operands hold, and need no check; otherwise operands that break the
// invariant take the plain walk, which any arrays may, and the others gallop
// or take the chosen kernel by the kernel's own ratio. So what an operation
// gives on any arrays does not depend on the kernel.
enum class way { gallop, kernel, plain };

way WayOf(const integers& a, const integers& b) {
  const std::size_t m = a.size(), n = b.size();
  if (Skewed(m, n, kernels::GallopRatioOfEvery)) return way::gallop;
  if (!positions::BothCanonical(a, b)) return way::plain;
  return Skewed(m, n, kernels::GallopRatio()) ? way::gallop : way::kernel;
}

// op on a and b that way into out, which has the room for Room(op, m, n)
// entries and the slack, and shares no storage with them; gives the length.
std::size_t Combined(way how, operation op, const integers& a, const integers& b,
                     positions::working out) {
  switch (how) {
    case way::gallop:
      return kernels::Gallop(op, a, b, out);
    case way::kernel:
      return kernels::Combine(op, a, b, out);
    case way::plain:
      break;
  }
  return kernels::CombinePlain(op, a, b, out);
}

// A new array of the result's own length: where op gallops, the length is
// counted first by the same probes, and the result is written once, into
// the array; otherwise it is made in the thread's kept storage and copied.
integers Bitwise(operation op, const integers& a, const integers& b) {
  const way how = WayOf(a, b);
  if (how == way::gallop) {
    integers result;
    result.reserve(kernels::GallopLength(op, a, b));
    kernels::GallopAppend(op, a, b, result);
    return result;
  }
  arena::frame call;
  const positions::working out = positions::Working(call, kernels::Room(op, a.size(), b.size()));
  return positions::Handed(out.first(Combined(how, op, a, b, out)));
}

// Into `result`: written there directly when it has the room the walk needs
// and is neither operand; otherwise made in the thread's kept storage and
// copied, into its own room when the result fits, and into room for the
// walk when it must grow, so that the next call writes it directly.
void Bitwise(operation op, const integers& a, const integers& b, integers& result) {
  const way how = WayOf(a, b);
  const std::size_t entries = kernels::Room(op, a.size(), b.size());
  const std::size_t room = entries + positions::Slack;
  const bool apart = &result != &a && &result != &b;
  if (apart && result.capacity() >= room) {
    result.resize(room);
    result.resize(Combined(how, op, a, b, positions::working(result.data(), entries)));
    return;
  }
  // A union into one of its operands by galloping, which is x | y for a
  // long x and a short y or the other way round, goes from the top down in
  // the operand's own room, once its length is counted.
  if (!apart && op == operation::either && how == way::gallop && positions::BothCanonical(a, b)) {
    const std::size_t length = kernels::GallopLength(op, a, b);
    if (result.capacity() >= length) {
      const integers& other = &result == &a ? b : a;
      const std::size_t held = result.size();
      result.resize(length);
      kernels::GallopEitherInPlace(result.data(), held, other.data(), other.size(), length);
      return;
    }
  }
  arena::frame call;
  const positions::working out = positions::Working(call, entries);
  positions::HandTo(out.first(Combined(how, op, a, b, out)), result, room);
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
