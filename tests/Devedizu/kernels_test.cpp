// Every kernel of the addition's hot step that this processor runs (the
// portable loop, and the AVX2 and AVX-512 loops where they run) against the
// one-by-one steps: the merge that takes one entry a step and marks it used
// with the sentinel, then the carry pass that looks at one entry a step. The
// table holds operands with long runs of ones and of zeros, equal operands,
// every pair of lengths from 0 to beyond two vectors of 16 entries and of
// some lengths around one to three links of 64 entries, and positions near
// 0 and near MaxPosition. Each kernel is reached through the library's
// seam, as the arithmetic reaches it, and must be the one that ran. Then the
// choice itself, for processors with other features than this one's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>

#include "Devedizu/Devedizu.hpp"
#include "arithmetic/add.hpp"
#include "core/targets.hpp"
#include "kernel_operands.hpp"
#include "kernels/choice.hpp"
#include "one_by_one.hpp"
#include "running_kernels.hpp"
#include "working_array.hpp"

namespace {

using Devedizu::integers;
using workingarrays::Viewed;
using workingarrays::WithSlack;
namespace kernels = Devedizu::kernels;
using kernels::kernel;

using kerneloperands::Lengths;
using kerneloperands::shape;
using kerneloperands::Shapes;
using kerneloperands::Widest;

using testkernels::ExpectOnly;

class OnEachKernel : public testkernels::OnKernel {};

TEST_P(OnEachKernel, TheFusedMergeAndCarryPassGiveWhatTheOneByOneStepsGive) {
  const testkernels::UseKernel use(GetParam());
  ASSERT_EQ(kernels::Chosen(), GetParam());
  const testkernels::KernelCalls calls(kernels::Calls);
  std::mt19937 random(17);
  std::size_t cases = 0;
  for (const shape& s : Shapes)
    for (const std::size_t lengthA : Lengths)
      for (const std::size_t lengthB : Lengths) {
        const auto [a, b] = s.make(lengthA, lengthB, random);
        const std::size_t m = a.size(), n = b.size();
        const integers expected = onebyone::Carry(onebyone::Merge(a, b));
        integers x = WithSlack(a), y = WithSlack(b);
        const integers xBefore = x, yBefore = y;
        integers out = WithSlack(integers(m + n));
        // The kernel's own routine, given two non-empty inputs, and the
        // addition that hands it what is left after the run below the
        // other input's first entry.
        if (m > 0 && n > 0) {
          const std::size_t length =
              kernels::MergeAndCarry(workingarrays::Viewed(x, m), workingarrays::Viewed(y, n),
                                     workingarrays::Viewed(out, m + n));
          ASSERT_EQ(integers(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length)),
                    expected)
              << s.name << ", lengths " << m << " and " << n << ", the kernel's routine";
        }
        const std::size_t length =
            Devedizu::positions::AddInto(workingarrays::Viewed(x, m), workingarrays::Viewed(y, n),
                                         workingarrays::Viewed(out, m + n));
        ASSERT_EQ(integers(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length)),
                  expected)
            << s.name << ", lengths " << m << " and " << n << ", the addition";
        ASSERT_EQ(x, xBefore) << s.name << ", lengths " << m << " and " << n;
        ASSERT_EQ(y, yBefore) << s.name << ", lengths " << m << " and " << n;
        ++cases;
      }
  EXPECT_EQ(cases, std::size(Shapes) * std::size(Lengths) * std::size(Lengths));
  ExpectOnly(GetParam(), calls);
}

TEST_P(OnEachKernel, TheAdditionOfAShiftedListGivesWhatTheOneByOneStepsGive) {
  // b read as a list moved down by `by`, which the kernel adds back to each
  // entry as it reads it: by 0, small ones, one that takes the list below 0
  // (its entries then wrap round as 32-bit values, and come back), and the
  // half of the 32-bit range. The sum must be that of a and b themselves,
  // and neither input may change.
  const testkernels::UseKernel use(GetParam());
  const testkernels::KernelCalls calls(kernels::Calls);
  std::mt19937 random(29);
  const std::uint32_t shifts[] = {0, 1, 31, 1000, std::uint32_t{1} << 31};
  for (const shape& s : Shapes)
    for (const std::size_t lengthA : Lengths)
      for (const std::size_t lengthB : Lengths) {
        const auto [a, b] = s.make(lengthA, lengthB, random);
        const std::size_t m = a.size(), n = b.size();
        if (m == 0 || n == 0) continue;
        const integers expected = onebyone::Carry(onebyone::Merge(a, b));
        for (const std::uint32_t by : shifts) {
          integers moved = b;
          for (std::int32_t& e : moved)
            e = static_cast<std::int32_t>(static_cast<std::uint32_t>(e) - by);
          integers x = WithSlack(a), y = WithSlack(moved);
          const integers xBefore = x, yBefore = y;
          integers out = WithSlack(integers(m + n));
          const std::size_t length =
              kernels::MergeAndCarryShifted(Viewed(x, m), {Viewed(y, n), by}, Viewed(out, m + n));
          const std::string where = std::string(s.name) + ", lengths " + std::to_string(m) +
                                    " and " + std::to_string(n) + ", shift " + std::to_string(by);
          ASSERT_EQ(integers(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length)),
                    expected)
              << where;
          ASSERT_EQ(x, xBefore) << where;
          ASSERT_EQ(y, yBefore) << where;
        }
      }
  ExpectOnly(GetParam(), calls);
}

TEST_P(OnEachKernel, TwoAdditionsAtOnceGiveWhatTheOneByOneStepsGive) {
  // The kernel of two additions at once: each pair of the table beside
  // another of other lengths and shape, so that either addition ends first,
  // while the two still take their steps together or after, and beside the
  // same inputs the other way round. Each sum must be the one-by-one steps',
  // and no input may change.
  const testkernels::UseKernel use(GetParam());
  const testkernels::KernelCalls calls(kernels::Calls);
  std::mt19937 random(23);
  // Past the table's lengths, so that the two go many steps side by side.
  const std::size_t lengths[] = {1, 2, 15, 16, 17, 31, 32, 33, 40, 64, 100, 257};
  constexpr std::size_t count = std::size(lengths);
  std::size_t cases = 0;
  for (std::size_t shapeX = 0; shapeX < std::size(Shapes); ++shapeX)
    for (std::size_t i = 0; i < count; ++i)
      for (std::size_t j = 0; j < count; ++j) {
        const shape& sx = Shapes[shapeX];
        const shape& sy = Shapes[(shapeX + i + 1) % std::size(Shapes)];
        const auto [a, b] = sx.make(lengths[i], lengths[j], random);
        const auto [c, d] =
            j % 3 == 0 ? std::pair{b, a}
                       : sy.make(lengths[(i + 5) % count], lengths[(j + 7) % count], random);
        integers x0 = WithSlack(a), x1 = WithSlack(b), y0 = WithSlack(c), y1 = WithSlack(d);
        const integers before[] = {x0, x1, y0, y1};
        integers outX = WithSlack(integers(a.size() + b.size()));
        integers outY = WithSlack(integers(c.size() + d.size()));
        const auto [lengthX, lengthY] = kernels::MergeAndCarryTwo(
            {Viewed(x0, a.size()), Viewed(x1, b.size()), Viewed(outX, a.size() + b.size())},
            {Viewed(y0, c.size()), Viewed(y1, d.size()), Viewed(outY, c.size() + d.size())});
        const std::string where = std::string(sx.name) + " " + std::to_string(a.size()) + "+" +
                                  std::to_string(b.size()) + " beside " +
                                  (j % 3 == 0 ? "its inputs turned" : sy.name) + " " +
                                  std::to_string(c.size()) + "+" + std::to_string(d.size());
        ASSERT_EQ(integers(outX.begin(), outX.begin() + static_cast<std::ptrdiff_t>(lengthX)),
                  onebyone::Carry(onebyone::Merge(a, b)))
            << where << ", the first sum";
        ASSERT_EQ(integers(outY.begin(), outY.begin() + static_cast<std::ptrdiff_t>(lengthY)),
                  onebyone::Carry(onebyone::Merge(c, d)))
            << where << ", the second sum";
        const integers* after[] = {&x0, &x1, &y0, &y1};
        for (std::size_t k = 0; k < 4; ++k)
          ASSERT_EQ(*after[k], before[k]) << where << ", input " << k;
        ++cases;
      }
  EXPECT_EQ(cases, std::size(Shapes) * count * count);
  ExpectOnly(GetParam(), calls);
}

INSTANTIATE_TEST_SUITE_P(Kernels, OnEachKernel, ::testing::ValuesIn(testkernels::Built()),
                         testkernels::Name);

// Which hand-written kernels this build compiles, as its own configuration
// says (core/targets.hpp), whatever the choice says of itself.
#if defined(DEVEDIZU_AVX2_KERNELS)
constexpr bool CompilesAvx2Kernels = true;
#else
constexpr bool CompilesAvx2Kernels = false;
#endif
#if defined(DEVEDIZU_AVX512_KERNELS)
constexpr bool CompilesAvx512Kernels = true;
#else
constexpr bool CompilesAvx512Kernels = false;
#endif

// The kernel that this build chooses where a build with every kernel, and
// no sanitizer, would choose k: the next narrower one that it compiles, and
// the portable one in a sanitizer build.
kernel InThisBuild(kernel k) {
#if defined(DEVEDIZU_SANITIZED)
  static_cast<void>(k);
  return kernel::portable;
#else
  if (k == kernel::avx512 && !CompilesAvx512Kernels) k = kernel::avx2;
  if (k == kernel::avx2 && !CompilesAvx2Kernels) k = kernel::portable;
  return k;
#endif
}

TEST(ChosenKernel, IsTheWidestThatRunsOutsideTheSanitizerBuilds) {
  // Named in the output, so that a log (valgrind's, say) shows which kernel
  // ran.
  std::printf("the arithmetic takes the %s kernel\n", kernels::Name(kernels::Chosen()));
  EXPECT_TRUE(kernels::Runs(kernels::Chosen()));
  EXPECT_EQ(kernels::Chosen(), kernels::ChoiceFor(kernels::ProcessorFeatures()));
  kernel widest = kernel::portable;
  for (const kernel k : kernels::All)
    if (kernels::Runs(k)) widest = k;
  EXPECT_EQ(kernels::Chosen(), InThisBuild(widest));
}

TEST(ChosenKernel, KnowsWhichKernelsThisBuildHas) {
  EXPECT_TRUE(kernels::Built(kernel::portable));
  EXPECT_EQ(kernels::Built(kernel::avx2), CompilesAvx2Kernels);
  EXPECT_EQ(kernels::Built(kernel::avx512), CompilesAvx512Kernels);
  // A value past the last kernel names none, and no build has it.
  EXPECT_FALSE(kernels::Built(static_cast<kernel>(std::size(kernels::All))));
}

TEST(ChosenKernel, ForEachProcessorIsTheWidestItRunsInThisBuild) {
  // The AVX2 kernel needs both AVX2 and POPCNT, the AVX-512 one those and
  // AVX-512's foundation, byte and word, and vector length extensions; a
  // build without a kernel takes the next narrower, and a sanitizer build
  // the portable kernel whatever the processor has.
  struct row {
    const char* processor;
    kernels::features features;
    kernel widest;
  };
  const row rows[] = {
      {"neither", {false, false, false, false, false}, kernel::portable},
      {"AVX2 without POPCNT", {true, false, false, false, false}, kernel::portable},
      {"POPCNT without AVX2", {false, true, false, false, false}, kernel::portable},
      {"AVX2 and POPCNT", {true, true, false, false, false}, kernel::avx2},
      {"AVX-512 F, BW and VL", {true, true, true, true, true}, kernel::avx512},
      {"AVX-512 F and BW without VL", {true, true, true, true, false}, kernel::avx2},
      {"AVX-512 F and VL without BW", {true, true, true, false, true}, kernel::avx2},
      {"AVX-512 BW and VL without F", {true, true, false, true, true}, kernel::avx2},
      {"AVX-512 F alone", {true, true, true, false, false}, kernel::avx2},
      {"AVX-512 F, BW and VL without POPCNT", {true, false, true, true, true}, kernel::portable},
      {"AVX-512 F, BW and VL without AVX2", {false, true, true, true, true}, kernel::portable},
  };
  for (const row& r : rows)
    EXPECT_EQ(kernels::ChoiceFor(r.features), InThisBuild(r.widest)) << r.processor;
}

TEST(ChosenKernel, TheSetOperationsOfEachChoice) {
  // The AVX-512 choice takes the AVX2 set operations, every other choice its
  // own; the set operations must reach that kernel under each choice.
  EXPECT_EQ(kernels::SetKernelFor(kernel::portable), kernel::portable);
  EXPECT_EQ(kernels::SetKernelFor(kernel::avx2), kernel::avx2);
  EXPECT_EQ(kernels::SetKernelFor(kernel::avx512), kernel::avx2);
  const integers a = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987, 1597, 2584};
  const integers b = {0, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768};
  for (const kernel k : testkernels::Running()) {
    const testkernels::UseKernel use(k);
    const testkernels::KernelCalls calls(kernels::SetCalls);
    integers either;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(either));
    EXPECT_EQ(Devedizu::OrBits(a, b), either) << kernels::Name(k);
    ExpectOnly(kernels::SetKernelFor(k), calls);
  }
}

TEST(ChosenKernel, AKernelThatDoesNotRunIsNotTaken) {
  // Asking for a kernel the processor cannot run leaves the choice as it was.
  for (const kernel k : kernels::All) {
    if (kernels::Runs(k)) continue;
    const kernel before = kernels::Chosen();
    kernels::Use(k);
    EXPECT_EQ(kernels::Chosen(), before) << kernels::Name(k);
  }
}

}  // namespace
