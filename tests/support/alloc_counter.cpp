#include "alloc_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> bytes{0};
// The number of the allocation that is to fail; 0 for none.
std::atomic<std::uint64_t> failing{0};
}  // namespace

std::uint64_t alloccount::Count() {
  return allocations.load(std::memory_order_relaxed);
}

std::uint64_t alloccount::Bytes() {
  return bytes.load(std::memory_order_relaxed);
}

void alloccount::FailAt(std::uint64_t k) {
  failing.store(k == 0 ? 0 : Count() + k, std::memory_order_relaxed);
}

// Replacing the global allocation functions is the one way to see every
// allocation the library makes, including those inside standard containers.
void* operator new(std::size_t size) {
  const std::uint64_t number = allocations.fetch_add(1, std::memory_order_relaxed) + 1;
  if (number == failing.load(std::memory_order_relaxed)) throw std::bad_alloc();
  bytes.fetch_add(size, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
