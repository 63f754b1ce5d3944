// Working arrays for the tests that call the raw-list routines directly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Devedizu/integers.hpp"
#include "core/positions.hpp"

namespace workingarrays {

// A working array as the arithmetic has it: the entries, then the slack,
// filled with a value that would show in any result that took it.
inline Devedizu::integers WithSlack(const Devedizu::integers& a) {
  Devedizu::integers array = a;
  array.resize(a.size() + 2 * Devedizu::positions::Slack, INT32_MIN);
  return array;
}

// The first n entries of an array made by WithSlack, as the working array
// that the raw-list routines take.
inline Devedizu::positions::working Viewed(Devedizu::integers& array, std::size_t n) {
  return Devedizu::positions::working(array.data(), n);
}

}  // namespace workingarrays
