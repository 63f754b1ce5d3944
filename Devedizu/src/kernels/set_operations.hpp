// The kernels of the set operations (or, and, xor, and-not on position lists), the galloping
// through a much longer list, and their one contract.
//
// A position is in a | b when it is in either list, in a & b when it is in
// both, in a ^ b when it is in one only, and in a & ~b when it is in a only.
// One walk up both ascending lists meets every position of either in order,
// and at each step knows which of the three it is: in a only, in b only, or
// in both. Each operation keeps some of the three, and the lists it keeps
// stay ascending without repeats, so the result is canonical. No position is
// made that neither operand holds: nothing carries, and nothing can
// overflow.
//
// The kernels give exactly what that walk gives, one entry a step. They
// differ only in how the work is spread over the machine:
//   - portable (set_operations_portable.cpp): plain C++, the walk's step
//     (core/steps.hpp's Meet) one entry at a time; every build has it.
//   - avx2 (set_operations_avx2.cpp): 8 and 16 entries a step on 8-lane
//     vectors; compiled and run where the addition's AVX2 kernel is.
// Which one the operations take is choice.hpp's. Every kernel ends in the
// same plain walk (WalkOn, which CombinePlain runs after checking its
// output's room) for what is left when an input holds fewer entries than a
// vector step takes, and the plain walk ends, when one input has one entry
// left, in the galloping's step.
//
// Galloping (set_operations_gallop.cpp) is for lists of very different
// lengths, in place of the kernel (from the ratios below): each entry of the
// shorter is looked for in the longer by probes 1, 2, 4, ... entries ahead
// of where the last one was found, then by halving between the last two
// probes. An entry found d entries further on costs about 2·log2(d) probes, so m entries spread
// over n cost about 2·m·log2(n/m); the entries of the longer list between two found places go to
// the result as one block where the operation keeps them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/lists.hpp"

namespace Devedizu::kernels {

using positions::bare;
using positions::working;

enum class operation : int {
  either,     // a | b
  both,       // a & b
  onlyOne,    // a ^ b
  firstOnly,  // a & ~b
};

// body(o) for the operation op, with o.value the operation as a constant, so
// that each operation's loop is compiled on its own.
template <typename Body>
auto ForOperation(operation op, Body body) {
  switch (op) {
    case operation::both:
      return body(std::integral_constant<operation, operation::both>{});
    case operation::onlyOne:
      return body(std::integral_constant<operation, operation::onlyOne>{});
    case operation::firstOnly:
      return body(std::integral_constant<operation, operation::firstOnly>{});
    case operation::either:
      break;
  }
  return body(std::integral_constant<operation, operation::either>{});
}

// Which of the three kinds of position an operation keeps.
struct keeps {
  bool onlyA, onlyB, both;
};

constexpr keeps Keeps(operation op) {
  switch (op) {
    case operation::either:
      return {true, true, true};
    case operation::both:
      return {false, false, true};
    case operation::onlyOne:
      return {true, true, false};
    case operation::firstOnly:
      return {true, false, false};
  }
  return {false, false, false};
}

// The most entries that `op` can keep from lists of m and n entries: the
// room its result needs, besides the one entry after it that a walk's step
// may write (below).
constexpr std::size_t Room(operation op, std::size_t m, std::size_t n) {
  switch (op) {
    case operation::both:
      return m < n ? m : n;
    case operation::firstOnly:
      return m;
    case operation::either:
    case operation::onlyOne:
      break;
  }
  return m + n;
}

// The contract of every kernel: the positions of a and b that `op` keeps,
// in ascending order, into out; gives their number. Both inputs are
// canonical, either may be empty, and both are read only, with no room read
// after their ends; out shares no storage with them and has room for
// Room(op, a.size(), b.size()) entries and the slack (core/lists.hpp) after
// them, which a kernel may write.
using combination = std::size_t (*)(operation op, bare a, bare b, working out);

std::size_t CombinePortable(operation op, bare a, bare b, working out);
std::size_t CombineAvx2(operation op, bare a, bare b, working out);

// The plain walk that every kernel ends with, under the same contract, and
// on any arrays: every step moves on at least one input and no index leaves
// its array, so it ends within its arrays and keeps at most Room(op, m, n)
// entries, whatever they hold. What it gives on arrays that break the
// invariant is defined, not meaningful. It writes at most one entry past
// what it keeps.
std::size_t CombinePlain(operation op, bare a, bare b, working out);

// The same walk, for the rest of a kernel's own: out has room for what the
// walk keeps of a and b, which the kernel bounds by what it kept before
// (the entries of both lists kept once, say), not always by Room(op,
// a.size(), b.size()), and the slack after it.
std::size_t WalkOn(operation op, bare a, bare b, std::int32_t* out);

// Galloping pays once the longer list holds about r times the shorter's
// entries, where r depends on the kernel it is set against. Measured on an
// AMD EPYC (Zen 3, AVX2), a million entries below 2^24 against a million / r,
// the time of a call with the kernel (the check of the operands included)
// and by galloping, for and / or:
//   r                  8              16             32             64
//   portable   2409 / 2171    2280 / 2065    2217 / 2003    2193 / 1973 µs
//   avx2        641 /  886     604 /  840     583 /  816     573 /  795 µs
//   galloping  2396 / 2763    1449 / 1703     882 / 1062     535 /  647 µs
// (and-not as and, xor as or). So the ratios: 12 against the portable
// kernel, 56 against the AVX2 one.
inline constexpr std::size_t GallopRatioPortable = 12;
inline constexpr std::size_t GallopRatioAvx2 = 56;
// The highest of them: from there on any operands gallop, whatever they
// hold, since galloping is safe on any arrays and needs no check; below it,
// only operands that keep the invariant do, so that what an operation gives
// on arrays that break it does not depend on the kernel.
inline constexpr std::size_t GallopRatioOfEvery =
    GallopRatioPortable > GallopRatioAvx2 ? GallopRatioPortable : GallopRatioAvx2;

// The same by galloping (above) through the longer list, in about
// 2·s·log2(l/s) probes for the shorter list's s entries and the longer's l,
// plus the entries copied in blocks; on any arrays, as CombinePlain.
std::size_t Gallop(operation op, bare a, bare b, working out);

// What Gallop gives the length of, found by the same probes without a write:
// so that a result can be made at its size before it is written.
std::size_t GallopLength(operation op, bare a, bare b);

// What Gallop gives, appended to `out`, which has the room for it
// (GallopLength): each entry written once, none past the end.
void GallopAppend(operation op, bare a, bare b, std::vector<std::int32_t>& out);

// x | y by galloping from the top down, into x's own storage: x[0..xn) and
// y[0..yn) canonical, y sharing no storage with x, and x with room for
// `length` entries, the length of x | y (GallopLength). Each entry of the
// shorter list, from its highest, is looked for in the longer one, and the
// run of the longer list above it moves up as a block to where it ends in
// the union; what is still to be read of x always lies below what is
// written, so nothing is read after it is overwritten.
void GallopEitherInPlace(std::int32_t* x, std::size_t xn, const std::int32_t* y, std::size_t yn,
                         std::size_t length);

}  // namespace Devedizu::kernels
