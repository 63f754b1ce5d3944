// The paths of the addition's hot step, and the choice between them.
//
// The hot step is the merge fused with the carry pass; paths.cpp is the one
// place that chooses.
//
// Each path is one routine that gives exactly what the scalar steps give: the
// merge of two canonical lists (add.cpp's Merge) followed by one carry pass
// over the merged list (add.cpp's FoldCarries). They differ only in how the
// work is spread over the machine:
//   - Portable: plain C++, one entry a step; every build has it, and it is
//     the only path on 64-bit ARM, on Windows, in the sanitizer builds and
//     with -DDEVEDIZU_NO_CLONES.
//   - Avx2: the merge and the carry pass 16 entries a step on 8-lane vectors
//     (add_avx2.cpp); compiled on x86-64 with GCC or Clang and the GNU C
//     library, and chosen where the processor has AVX2 (and popcnt).
// Both end in the same scalar step (MergeAndCarryFrom) for what is left of
// an input when it holds fewer entries than a vector step takes.
// A wider path (AVX-512, say) slots in as one more name here, one more file
// beside add_avx2.cpp and one more case in paths.cpp's choice.
//
// The choice is made once, while the program loads, from what the processor
// can run; nothing else plays a part, and nothing configures it. Tests reach
// every path the processor supports through Use, which is for them alone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Devedizu::paths {

enum class path : int { Portable, Avx2 };
inline constexpr path All[] = {path::Portable, path::Avx2};

// a[0..m) + b[0..n) into out: both inputs non-empty and canonical, with the
// slack after their ends, and left as they were; out has room for m + n
// entries and the slack, and shares no storage with them. Gives the length
// of the sum.
using addition = std::size_t (*)(const std::int32_t* a, std::size_t m, const std::int32_t* b,
                                 std::size_t n, std::int32_t* out);

std::size_t MergeAndCarryPortable(const std::int32_t* a, std::size_t m, const std::int32_t* b,
                                  std::size_t n, std::int32_t* out);
std::size_t MergeAndCarryAvx2(const std::int32_t* a, std::size_t m, const std::int32_t* b,
                              std::size_t n, std::int32_t* out);

// The scalar step that every path ends with: out[0..r) is the sum so far and
// t its top, which entries still to come may carry into; merges the rest,
// a[0..m) and b[0..n), either of which may be empty, with the slack after
// their ends, and folds them in. No entry still to come is below t - 1.
// Gives the length of the sum.
std::size_t MergeAndCarryFrom(const std::int32_t* a, std::size_t m, const std::int32_t* b,
                              std::size_t n, std::int32_t* out, std::size_t r, std::uint32_t t);

// True when this build has the path and the processor can run it.
bool Runs(path p);
const char* Name(path p);
// The path that the arithmetic takes.
path Chosen();
// Makes the arithmetic take p, which must run here; for the tests.
void Use(path p);

// The addition on the chosen path.
std::size_t MergeAndCarry(const std::int32_t* a, std::size_t m, const std::int32_t* b,
                          std::size_t n, std::int32_t* out);

}  // namespace Devedizu::paths
