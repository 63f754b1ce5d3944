// The one place where the kernel of the addition's hot step and of the set operations is chosen.
#include "kernels/choice.hpp"

#include <atomic>

#include "kernels/merge_carry.hpp"
#include "kernels/set_operations.hpp"
#include "targets.hpp"

namespace Devedizu::kernels {

constinit thread_local std::uint64_t calls[std::size(All)] = {};
constinit thread_local std::uint64_t setCalls[std::size(All)] = {};

features ProcessorFeatures() {
#if defined(DEVEDIZU_AVX2_KERNELS)
  // The runtime's answers count a feature only where the operating system
  // saves the registers it needs, the 512-bit ones for AVX-512.
  __builtin_cpu_init();
  return {__builtin_cpu_supports("avx2") != 0, __builtin_cpu_supports("popcnt") != 0,
          __builtin_cpu_supports("avx512f") != 0, __builtin_cpu_supports("avx512bw") != 0,
          __builtin_cpu_supports("avx512vl") != 0};
#else
  return {false, false, false, false, false};
#endif
}

bool Built(kernel k) {
#if defined(DEVEDIZU_AVX2_KERNELS)
  constexpr bool avx2 = true;
#else
  constexpr bool avx2 = false;
#endif
#if defined(DEVEDIZU_AVX512_KERNELS)
  constexpr bool avx512 = true;
#else
  constexpr bool avx512 = false;
#endif
  return k == kernel::portable || (k == kernel::avx2 && avx2) || (k == kernel::avx512 && avx512);
}

features Needs(kernel k) {
  switch (k) {
    case kernel::portable:
      break;
    case kernel::avx2:
      return {true, true, false, false, false};
    case kernel::avx512:
      return {true, true, true, true, true};
  }
  return {false, false, false, false, false};
}

namespace {

// True when a processor with features f runs kernel k.
bool RunsOn(kernel k, features f) {
  const features need = Needs(k);
  return (f.avx2 || !need.avx2) && (f.popcnt || !need.popcnt) && (f.avx512f || !need.avx512f) &&
         (f.avx512bw || !need.avx512bw) && (f.avx512vl || !need.avx512vl);
}

}  // namespace

kernel ChoiceFor(features f) {
#if defined(DEVEDIZU_SANITIZED)
  static_cast<void>(f);
  return kernel::portable;
#else
  for (const kernel k : {kernel::avx512, kernel::avx2})
    if (Built(k) && RunsOn(k, f)) return k;
  return kernel::portable;
#endif
}

namespace {

const features Processor = ProcessorFeatures();

// Zero is the portable kernel, which runs everywhere: a call made by another
// file's start-up before this one's has run still gets the right sum.
std::atomic<kernel> chosen{ChoiceFor(Processor)};

}  // namespace

bool Runs(kernel k) {
  return Built(k) && RunsOn(k, Processor);
}

const char* Name(kernel k) {
  switch (k) {
    case kernel::portable:
      return "portable";
    case kernel::avx2:
      return "avx2";
    case kernel::avx512:
      return "avx512";
  }
  return "?";
}

kernel Chosen() {
  return chosen.load(std::memory_order_relaxed);
}

void Use(kernel k) {
  if (Runs(k)) chosen.store(k, std::memory_order_relaxed);
}

std::size_t MergeAndCarry(const std::int32_t* a, std::size_t m, const std::int32_t* b,
                          std::size_t n, std::int32_t* out) {
  [[maybe_unused]] const kernel k = chosen.load(std::memory_order_relaxed);
#if defined(DEVEDIZU_AVX512_KERNELS)
  if (k == kernel::avx512) return MergeAndCarryAvx512(a, m, b, n, out);
#endif
#if defined(DEVEDIZU_AVX2_KERNELS)
  if (k == kernel::avx2) return MergeAndCarryAvx2(a, m, b, n, out);
#endif
  return MergeAndCarryPortable(a, m, b, n, out);
}

std::array<std::size_t, 2> MergeAndCarryTwo(const addends& x, const addends& y) {
  [[maybe_unused]] const kernel k = chosen.load(std::memory_order_relaxed);
#if defined(DEVEDIZU_AVX512_KERNELS)
  if (k == kernel::avx512)
    return {MergeAndCarryAvx512(x.a, x.m, x.b, x.n, x.out),
            MergeAndCarryAvx512(y.a, y.m, y.b, y.n, y.out)};
#endif
#if defined(DEVEDIZU_AVX2_KERNELS)
  if (k == kernel::avx2) return MergeAndCarryTwoAvx2(x, y);
#endif
  return {MergeAndCarryPortable(x.a, x.m, x.b, x.n, x.out),
          MergeAndCarryPortable(y.a, y.m, y.b, y.n, y.out)};
}

kernel SetKernelFor(kernel k) {
  return k == kernel::avx512 ? kernel::avx2 : k;
}

std::size_t Combine(operation op, const std::int32_t* a, std::size_t m, const std::int32_t* b,
                    std::size_t n, std::int32_t* out) {
#if defined(DEVEDIZU_AVX2_KERNELS)
  if (SetKernelFor(chosen.load(std::memory_order_relaxed)) == kernel::avx2)
    return CombineAvx2(op, a, m, b, n, out);
#endif
  return CombinePortable(op, a, m, b, n, out);
}

std::size_t GallopRatio() {
  return SetKernelFor(chosen.load(std::memory_order_relaxed)) == kernel::avx2 ? GallopRatioAvx2
                                                                              : GallopRatioPortable;
}

}  // namespace Devedizu::kernels
