// One bit of a position list: test, set and clear by one binary search, and
// the bit length and the count of 1-bits, which the list holds as its last
// entry and its length.
//
// Bit p of a number is 1 exactly when p is in its list, and an ascending
// list finds p, or the place p would take, by halving: the entries below p
// come first. Setting a bit puts p in at that place and clearing one takes it
// out there; either way the entries on both sides keep their order, so the
// result is canonical and only the copy costs more than the search.

#include "Devedizu/one_bit.hpp"

#include <algorithm>
#include <stdexcept>

#include "Devedizu/compare.hpp"
#include "core/positions.hpp"

namespace Devedizu {
namespace {

// Where p stands or would stand in a: the number of leading entries below
// it, found by halving (positions::CountBelow), from 0 to m for any array.
std::size_t Place(const integers& a, std::int32_t p) {
  return positions::CountBelow(a.data(), a.size(), p);
}

bool HoldsAt(const integers& a, std::size_t at, std::int32_t p) {
  return at < a.size() && a[at] == p;
}

}  // namespace

bool TestBit(const integers& a, std::uint64_t position) {
  if (position > static_cast<std::uint64_t>(MaxPosition)) return false;
  const auto p = static_cast<std::int32_t>(position);
  return HoldsAt(a, Place(a, p), p);
}

integers SetBit(const integers& a, std::uint64_t position) {
  integers set;
  SetBit(a, position, set);
  return set;
}

void SetBit(const integers& a, std::uint64_t position, integers& result) {
  if (position > static_cast<std::uint64_t>(MaxPosition))
    throw std::overflow_error("SetBit: the position is above MaxPosition");
  const auto p = static_cast<std::int32_t>(position);
  const std::size_t at = Place(a, p);
  if (HoldsAt(a, at, p)) {
    CopyBits(a, result);
    return;
  }
  const auto offset = static_cast<std::ptrdiff_t>(at);
  if (&result == &a) {
    result.insert(result.begin() + offset, p);
    return;
  }
  std::int32_t* const to = positions::Overwritten(result, a.size() + 1);
  std::copy(a.begin(), a.begin() + offset, to);
  to[at] = p;
  std::copy(a.begin() + offset, a.end(), to + at + 1);
}

integers ClearBit(const integers& a, std::uint64_t position) {
  integers cleared;
  ClearBit(a, position, cleared);
  return cleared;
}

void ClearBit(const integers& a, std::uint64_t position, integers& result) {
  // No number holds a position above MaxPosition, and an array outside the
  // contract that does keeps it: the bit counts as 0.
  const auto p = static_cast<std::int32_t>(std::min<std::uint64_t>(position, INT32_MAX));
  const std::size_t at = Place(a, p);
  if (position > static_cast<std::uint64_t>(MaxPosition) || !HoldsAt(a, at, p)) {
    CopyBits(a, result);
    return;
  }
  const auto offset = static_cast<std::ptrdiff_t>(at);
  if (&result == &a) {
    result.erase(result.begin() + offset);
    return;
  }
  std::int32_t* const to = positions::Overwritten(result, a.size() - 1);
  std::copy(a.begin() + offset + 1, a.end(), std::copy(a.begin(), a.begin() + offset, to));
}

std::uint64_t BitLength(const integers& a) {
  if (a.empty() || a.back() < 0) return 0;
  return static_cast<std::uint64_t>(a.back()) + 1;
}

std::size_t CountOnes(const integers& a) {
  return a.size();
}

}  // namespace Devedizu
