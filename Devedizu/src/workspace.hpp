// Working storage that a routine keeps from one call to the next.
//
// The routines' working arrays are private to one call, and the results they
// hand back are new arrays; neither changes when the storage behind the
// working arrays outlives the call. Keeping it means that a run of calls on
// numbers of about the same size allocates only while the storage is still
// growing. Each thread keeps its own, so calls from different threads share
// nothing.
#pragma once

#include <bit>
#include <cstddef>
#include <vector>

namespace Devedizu::workspace {

// Storage beyond this many elements (four megabytes of positions) is given
// back when the call ends, so that one huge call does not hold its memory for
// the rest of the program; the battery's numbers need a few thousand.
inline constexpr std::size_t KeptElements = std::size_t{1} << 20;

// Room for n elements in `buffer`, whose contents need not survive. It grows
// with headroom, to a power of two at least half as large again as asked, so
// that the next call's numbers, a few positions longer, still fit.
template <typename T>
T* Room(std::vector<T>& buffer, std::size_t n) {
  if (buffer.size() < n) {
    constexpr std::size_t Largest = std::size_t{1} << (8 * sizeof(std::size_t) - 2);
    buffer.clear();
    buffer.resize(n < Largest ? std::bit_ceil(n + n / 2) : n);
  }
  return buffer.data();
}

// Gives back storage that grew beyond KeptElements.
template <typename T>
void Release(std::vector<T>& buffer) {
  if (buffer.size() > KeptElements) std::vector<T>().swap(buffer);
}

}  // namespace Devedizu::workspace
