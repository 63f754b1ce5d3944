// Which kernel the arithmetic takes for the addition's hot step and for the set operations, chosen
// once while the program loads.
//
// The choice looks at what the processor can run and at nothing else;
// nothing configures it. It is the widest kernel that this build has and the
// processor runs, except in a sanitizer build, whose arithmetic takes the
// portable kernel (the tests still run every kernel there). Tests reach
// every kernel the processor runs through Use, give the choice another
// processor's features through ChoiceFor, and see which kernel ran through
// Calls; these are for them alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "kernels/merge_carry.hpp"
#include "kernels/set_operations.hpp"

namespace Devedizu::kernels {

enum class kernel : int { portable, avx2, avx512 };
inline constexpr kernel All[] = {kernel::portable, kernel::avx2, kernel::avx512};

// What the choice looks at: the processor's features that some kernel needs
// (and that its operating system has turned on).
struct features {
  bool avx2;
  bool popcnt;
  bool avx512f;
  bool avx512bw;
  bool avx512vl;
};

// The features of the processor this runs on, asked once while the program
// loads.
features ProcessorFeatures();

// True when this build has kernel k (every build has the portable one).
bool Built(kernel k);

// The features that kernel k needs.
features Needs(kernel k);

// The kernel chosen in this build for a processor with features f.
kernel ChoiceFor(features f);

// True when this build has kernel k and this processor runs it.
bool Runs(kernel k);
const char* Name(kernel k);

// The kernel that the arithmetic takes.
kernel Chosen();
// Makes the arithmetic take k, which must run here; for the tests.
void Use(kernel k);

// The addition (merge_carry.hpp's contract) on the chosen kernel.
std::size_t MergeAndCarry(padded a, padded b, working out);

// The addition of a shifted list (merge_carry.hpp's contract) on the chosen
// kernel.
std::size_t MergeAndCarryShifted(padded a, shifted b, working out);

// Two additions at once (merge_carry.hpp's contract): the AVX2 kernel of
// two where it is chosen, two additions of the chosen kernel otherwise.
std::array<std::size_t, 2> MergeAndCarryTwo(const addends& x, const addends& y);

// The kernel of the set operations that goes with the addition's kernel k:
// the AVX-512 choice takes the AVX2 set operations.
kernel SetKernelFor(kernel k);

// The set operation op (set_operations.hpp's contract) on the set kernel of
// the chosen kernel (SetKernelFor).
std::size_t Combine(operation op, bare a, bare b, working out);

// The ratio of lengths from which galloping beats the walk of the chosen
// kernel's set kernel (set_operations.hpp).
std::size_t GallopRatio();

// How many additions, and how many set operations, each kernel has done on
// this thread, counted by the kernel itself as it starts, so that a test
// knows which one ran.
extern constinit thread_local std::uint64_t calls[std::size(All)];
extern constinit thread_local std::uint64_t setCalls[std::size(All)];

inline void CountCall(kernel k) {
  ++calls[static_cast<std::size_t>(k)];
}

inline std::uint64_t Calls(kernel k) {
  return calls[static_cast<std::size_t>(k)];
}

inline void CountSetCall(kernel k) {
  ++setCalls[static_cast<std::size_t>(k)];
}

inline std::uint64_t SetCalls(kernel k) {
  return setCalls[static_cast<std::size_t>(k)];
}

}  // namespace Devedizu::kernels
