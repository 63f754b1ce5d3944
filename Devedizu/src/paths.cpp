// The one place where the path of the addition's hot step is chosen.
#include "paths.hpp"

#include <atomic>

#include "clones.hpp"

namespace Devedizu::paths {

namespace {

// What the processor can run, asked once while the program loads.
bool ProcessorHasAvx2() {
#if defined(DEVEDIZU_AVX2_LOOPS)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("popcnt") != 0;
#else
  return false;
#endif
}

const bool HasAvx2 = ProcessorHasAvx2();

// The widest path the processor runs, except in a sanitizer build, whose
// arithmetic takes the portable path (the tests still run every path there).
path Widest() {
#if defined(DEVEDIZU_SANITIZED)
  return path::Portable;
#else
  return HasAvx2 ? path::Avx2 : path::Portable;
#endif
}

// Zero is the portable path, which runs everywhere: a call made by another
// file's start-up before this one's has run still gets the right sum.
std::atomic<path> chosen{Widest()};

}  // namespace

bool Runs(path p) {
  switch (p) {
    case path::Portable:
      return true;
    case path::Avx2:
      return HasAvx2;
  }
  return false;
}

const char* Name(path p) {
  switch (p) {
    case path::Portable:
      return "portable";
    case path::Avx2:
      return "avx2";
  }
  return "?";
}

path Chosen() {
  return chosen.load(std::memory_order_relaxed);
}

void Use(path p) {
  if (Runs(p)) chosen.store(p, std::memory_order_relaxed);
}

std::size_t MergeAndCarry(const std::int32_t* a, std::size_t m, const std::int32_t* b,
                          std::size_t n, std::int32_t* out) {
#if defined(DEVEDIZU_AVX2_LOOPS)
  if (chosen.load(std::memory_order_relaxed) == path::Avx2)
    return MergeAndCarryAvx2(a, m, b, n, out);
#endif
  return MergeAndCarryPortable(a, m, b, n, out);
}

}  // namespace Devedizu::paths
