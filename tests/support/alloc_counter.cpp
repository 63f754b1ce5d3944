#include "alloc_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> bytes{0};
}  // namespace

std::uint64_t alloccount::Count() {
  return allocations.load(std::memory_order_relaxed);
}

std::uint64_t alloccount::Bytes() {
  return bytes.load(std::memory_order_relaxed);
}

// Replacing the global allocation functions is the one way to see every
// allocation the library makes, including those inside standard containers.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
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
