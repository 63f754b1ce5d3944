// The one place where the kernel of the addition's hot step and of the set operations is chosen.
#include "kernels/choice.hpp"

#include <array>
#include <atomic>
#include <cstddef>
#include <iterator>

#include "core/require.hpp"
#include "core/targets.hpp"
#include "kernels/merge_carry.hpp"
#include "kernels/set_operations.hpp"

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

namespace {

// Two additions of one kernel, one after the other: what stands for the
// kernel of two additions where a kernel has none of its own.
template <addition add>
std::array<std::size_t, 2> OneThenOther(const addends& x, const addends& y) {
  return {add(x.a, x.b, x.out), add(y.a, y.b, y.out)};
}

// What each kernel is, one row each, in the order of `kernel`: its name,
// the features it needs, its addition, its addition of a shifted list and
// its two additions at once, and
// the kernel whose set operations go with it; a kernel that has set
// operations of its own names itself, and its row holds their walk and
// galloping ratio (set_operations.hpp). Where this build lacks a kernel, its
// routines are null.
struct row {
  const char* name;
  features needs;
  addition add;
  shiftedaddition addShifted;
  additions addTwo;
  kernel sets;
  combination combine;
  std::size_t gallopRatio;
};

#if defined(DEVEDIZU_AVX2_KERNELS)
#define DEVEDIZU_AVX2_ONLY(routine) routine
#else
#define DEVEDIZU_AVX2_ONLY(routine) nullptr
#endif
#if defined(DEVEDIZU_AVX512_KERNELS)
#define DEVEDIZU_AVX512_ONLY(routine) routine
#else
#define DEVEDIZU_AVX512_ONLY(routine) nullptr
#endif

constexpr features Nothing = {false, false, false, false, false};

constexpr row Rows[] = {
    {"portable", Nothing, MergeAndCarryPortable, MergeAndCarryShiftedPortable,
     OneThenOther<MergeAndCarryPortable>, kernel::portable, CombinePortable, GallopRatioPortable},
    {"avx2",
     {true, true, false, false, false},
     DEVEDIZU_AVX2_ONLY(MergeAndCarryAvx2),
     DEVEDIZU_AVX2_ONLY(MergeAndCarryShiftedAvx2),
     DEVEDIZU_AVX2_ONLY(MergeAndCarryTwoAvx2),
     kernel::avx2,
     DEVEDIZU_AVX2_ONLY(CombineAvx2),
     GallopRatioAvx2},
    {"avx512",
     {true, true, true, true, true},
     DEVEDIZU_AVX512_ONLY(MergeAndCarryAvx512),
     DEVEDIZU_AVX512_ONLY(MergeAndCarryShiftedAvx512),
     DEVEDIZU_AVX512_ONLY(OneThenOther<MergeAndCarryAvx512>),
     kernel::avx2,
     nullptr,
     0},
};
static_assert(std::size(Rows) == std::size(All), "every kernel has its row");

#undef DEVEDIZU_AVX2_ONLY
#undef DEVEDIZU_AVX512_ONLY

// What a value of `kernel` that names no kernel has: no routines, no name.
constexpr row None = {"?", Nothing, nullptr, nullptr, nullptr, kernel::portable, nullptr, 0};

// The row of k, or None for a value past the last kernel.
constexpr const row& RowOf(kernel k) {
  const auto i = static_cast<std::size_t>(k);
  return i < std::size(Rows) ? Rows[i] : None;
}

// True when a processor with features f runs kernel k.
bool RunsOn(kernel k, features f) {
  const features need = Needs(k);
  return (f.avx2 || !need.avx2) && (f.popcnt || !need.popcnt) && (f.avx512f || !need.avx512f) &&
         (f.avx512bw || !need.avx512bw) && (f.avx512vl || !need.avx512vl);
}

}  // namespace

bool Built(kernel k) {
  return RowOf(k).add != nullptr;
}

features Needs(kernel k) {
  return RowOf(k).needs;
}

kernel ChoiceFor(features f) {
#if defined(DEVEDIZU_SANITIZED)
  static_cast<void>(f);
  return kernel::portable;
#else
  // The widest first: the kernels stand in `All` from the narrowest.
  for (auto k = std::rbegin(All); k != std::rend(All); ++k)
    if (Built(*k) && RunsOn(*k, f)) return *k;
  return kernel::portable;
#endif
}

namespace {

const features Processor = ProcessorFeatures();

// Zero is the portable kernel, which runs everywhere: a call made by another
// file's start-up before this one's has run still gets the right sum.
std::atomic<kernel> chosen{ChoiceFor(Processor)};

// The chosen kernel's row: `chosen` always names a kernel, one that runs
// here (Use), so that its row needs no look for one past the last; and the
// row of its set operations.
const row& ChosenRow() {
  return Rows[static_cast<std::size_t>(chosen.load(std::memory_order_relaxed))];
}

const row& ChosenSetsRow() {
  return Rows[static_cast<std::size_t>(ChosenRow().sets)];
}

}  // namespace

bool Runs(kernel k) {
  return Built(k) && RunsOn(k, Processor);
}

const char* Name(kernel k) {
  return RowOf(k).name;
}

kernel Chosen() {
  return chosen.load(std::memory_order_relaxed);
}

void Use(kernel k) {
  if (Runs(k)) chosen.store(k, std::memory_order_relaxed);
}

std::size_t MergeAndCarry(padded a, padded b, working out) {
  DEVEDIZU_REQUIRE(!a.empty() && !b.empty() && out.size() >= a.size() + b.size());
  return ChosenRow().add(a, b, out);
}

std::size_t MergeAndCarryShifted(padded a, shifted b, working out) {
  DEVEDIZU_REQUIRE(!a.empty() && !b.list().empty() && out.size() >= a.size() + b.list().size());
  return ChosenRow().addShifted(a, b, out);
}

std::array<std::size_t, 2> MergeAndCarryTwo(const addends& x, const addends& y) {
  DEVEDIZU_REQUIRE(!x.a.empty() && !x.b.empty() && x.out.size() >= x.a.size() + x.b.size());
  DEVEDIZU_REQUIRE(!y.a.empty() && !y.b.empty() && y.out.size() >= y.a.size() + y.b.size());
  return ChosenRow().addTwo(x, y);
}

kernel SetKernelFor(kernel k) {
  return RowOf(k).sets;
}

std::size_t Combine(operation op, bare a, bare b, working out) {
  DEVEDIZU_REQUIRE(out.size() >= Room(op, a.size(), b.size()));
  return ChosenSetsRow().combine(op, a, b, out);
}

std::size_t GallopRatio() {
  return ChosenSetsRow().gallopRatio;
}

}  // namespace Devedizu::kernels
