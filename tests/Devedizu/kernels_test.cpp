// Every kernel of the addition's hot step that this processor runs (the
// portable loop, and the AVX2 loop where it runs) against the one-by-one
// steps: the merge that takes one entry a step and marks it used with the
// sentinel, then the carry pass that looks at one entry a step. The table
// holds operands with long runs of ones and of zeros, equal operands, every
// pair of lengths from 0 to beyond two vectors of 16 entries, and positions
// near 0 and near MaxPosition. Each kernel is reached through the library's
// seam, as the arithmetic reaches it, and must be the one that ran. Then the
// choice itself, for processors with other features than this one's.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>

#include "Devedizu/Devedizu.hpp"
#include "add.hpp"
#include "kernel_operands.hpp"
#include "kernels/choice.hpp"
#include "one_by_one.hpp"
#include "running_kernels.hpp"
#include "targets.hpp"
#include "working_array.hpp"

namespace {

using Devedizu::integers;
using workingarrays::WithSlack;
namespace kernels = Devedizu::kernels;
using kernels::kernel;

using kerneloperands::shape;
using kerneloperands::Shapes;
using kerneloperands::Widest;

using testkernels::ExpectOnly;

class OnEachKernel : public ::testing::TestWithParam<kernel> {};

TEST_P(OnEachKernel, TheFusedMergeAndCarryPassGiveWhatTheOneByOneStepsGive) {
  const testkernels::UseKernel use(GetParam());
  ASSERT_EQ(kernels::Chosen(), GetParam());
  const testkernels::KernelCalls calls(kernels::Calls);
  std::mt19937 random(17);
  std::size_t cases = 0;
  for (const shape& s : Shapes)
    for (std::size_t lengthA = 0; lengthA <= Widest; ++lengthA)
      for (std::size_t lengthB = 0; lengthB <= Widest; ++lengthB) {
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
          const std::size_t length = kernels::MergeAndCarry(x.data(), m, y.data(), n, out.data());
          ASSERT_EQ(integers(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length)),
                    expected)
              << s.name << ", lengths " << m << " and " << n << ", the kernel's routine";
        }
        const std::size_t length =
            Devedizu::positions::AddInto(x.data(), m, y.data(), n, out.data());
        ASSERT_EQ(integers(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length)),
                  expected)
            << s.name << ", lengths " << m << " and " << n << ", the addition";
        ASSERT_EQ(x, xBefore) << s.name << ", lengths " << m << " and " << n;
        ASSERT_EQ(y, yBefore) << s.name << ", lengths " << m << " and " << n;
        ++cases;
      }
  EXPECT_EQ(cases, std::size(Shapes) * (Widest + 1) * (Widest + 1));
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
        const integers x0 = WithSlack(a), x1 = WithSlack(b), y0 = WithSlack(c), y1 = WithSlack(d);
        const integers before[] = {x0, x1, y0, y1};
        integers outX = WithSlack(integers(a.size() + b.size()));
        integers outY = WithSlack(integers(c.size() + d.size()));
        const auto [lengthX, lengthY] =
            kernels::MergeAndCarryTwo({x0.data(), a.size(), x1.data(), b.size(), outX.data()},
                                      {y0.data(), c.size(), y1.data(), d.size(), outY.data()});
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

TEST_P(OnEachKernel, TheDivisionGivesWhatTheOneByOneStepsGive) {
  // The division's subtraction works on its remainder in place, from the
  // divisor's complement shifted; its quotient and remainder must be those of
  // the one-by-one steps, here checked as q * b + r = a with r < b, the
  // product made by the one-by-one additions.
  const testkernels::UseKernel use(GetParam());
  const testkernels::KernelCalls calls(kernels::Calls);
  std::mt19937 random(19);
  for (const shape& s : Shapes)
    for (std::size_t m = 1; m <= Widest; m += 3)
      for (std::size_t n = 1; n <= Widest; n += 3) {
        auto [a, b] = s.make(m * 4, n, random);
        integers q, r;
        Devedizu::DivideBits(a, b, q, r);
        integers product;
        for (const std::int32_t bit : q) {
          integers shifted = b;
          for (std::int32_t& e : shifted)
            e += bit;
          product = onebyone::Carry(onebyone::Merge(product, shifted));
        }
        ASSERT_EQ(onebyone::Carry(onebyone::Merge(product, r)), a)
            << s.name << ", lengths " << m * 4 << " and " << n;
        ASSERT_TRUE(Devedizu::LessBits(r, b)) << s.name << ", lengths " << m * 4 << " and " << n;
      }
  ExpectOnly(GetParam(), calls);
}

INSTANTIATE_TEST_SUITE_P(Kernels, OnEachKernel, ::testing::ValuesIn(testkernels::Running()),
                         testkernels::Name);

TEST(ChosenKernel, IsTheWidestThatRunsOutsideTheSanitizerBuilds) {
  // Named in the output, so that a log (valgrind's, say) shows which kernel
  // ran.
  std::printf("the arithmetic takes the %s kernel\n", kernels::Name(kernels::Chosen()));
  EXPECT_TRUE(kernels::Runs(kernels::Chosen()));
  EXPECT_EQ(kernels::Chosen(), kernels::ChoiceFor(kernels::ProcessorFeatures()));
#if !defined(DEVEDIZU_SANITIZED)
  if (kernels::Runs(kernel::avx2)) {
    EXPECT_EQ(kernels::Chosen(), kernel::avx2);
  }
#else
  EXPECT_EQ(kernels::Chosen(), kernel::portable);
#endif
}

// Whether this build compiles the AVX2 kernels, as its own configuration
// says (targets.hpp), whatever the choice says of itself.
#if defined(DEVEDIZU_AVX2_KERNELS)
constexpr bool CompilesAvx2Kernels = true;
#else
constexpr bool CompilesAvx2Kernels = false;
#endif

TEST(ChosenKernel, KnowsWhichKernelsThisBuildHas) {
  EXPECT_TRUE(kernels::Built(kernel::portable));
  EXPECT_EQ(kernels::Built(kernel::avx2), CompilesAvx2Kernels);
  // A value past the last kernel names none, and no build has it.
  EXPECT_FALSE(kernels::Built(static_cast<kernel>(std::size(kernels::All))));
}

TEST(ChosenKernel, ForEachProcessorIsTheWidestItRunsInThisBuild) {
  // The AVX2 kernel needs both AVX2 and POPCNT; a build without it, or a
  // sanitizer build, takes the portable kernel whatever the processor has.
  const bool avx2 = CompilesAvx2Kernels;
#if defined(DEVEDIZU_SANITIZED)
  const bool widest = false;
#else
  const bool widest = true;
#endif
  struct row {
    const char* processor;
    kernels::features features;
    kernel chosen;
  };
  const row rows[] = {
      {"neither", {false, false}, kernel::portable},
      {"AVX2 without POPCNT", {true, false}, kernel::portable},
      {"POPCNT without AVX2", {false, true}, kernel::portable},
      {"AVX2 and POPCNT", {true, true}, avx2 && widest ? kernel::avx2 : kernel::portable},
  };
  for (const row& r : rows)
    EXPECT_EQ(kernels::ChoiceFor(r.features), r.chosen) << r.processor;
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
