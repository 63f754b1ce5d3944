// The kernels of the arithmetic's hot step that this processor runs, for the tests that go over
// each of them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kernels/choice.hpp"

namespace testkernels {

inline std::vector<Devedizu::kernels::kernel> Running() {
  std::vector<Devedizu::kernels::kernel> running;
  for (const Devedizu::kernels::kernel k : Devedizu::kernels::All)
    if (Devedizu::kernels::Runs(k)) running.push_back(k);
  return running;
}

// The kernels that this build has, for the tests that go over each: those
// that the processor does not run are skipped there (OnKernel).
inline std::vector<Devedizu::kernels::kernel> Built() {
  std::vector<Devedizu::kernels::kernel> built;
  for (const Devedizu::kernels::kernel k : Devedizu::kernels::All)
    if (Devedizu::kernels::Built(k)) built.push_back(k);
  return built;
}

// Those of them whose set operations run on a kernel of their own
// (kernels::SetKernelFor), for the set operations' tests: the others would
// run them again on the same kernel.
inline std::vector<Devedizu::kernels::kernel> BuiltSetKernels() {
  std::vector<Devedizu::kernels::kernel> built;
  for (const Devedizu::kernels::kernel k : Built())
    if (Devedizu::kernels::SetKernelFor(k) == k) built.push_back(k);
  return built;
}

// Why kernel k does not run here: the features that it needs and the
// processor lacks.
inline std::string WhyNot(Devedizu::kernels::kernel k) {
  namespace kernels = Devedizu::kernels;
  if (!kernels::Built(k)) return std::string("this build has no ") + kernels::Name(k) + " kernel";
  const kernels::features need = kernels::Needs(k), have = kernels::ProcessorFeatures();
  const std::pair<bool kernels::features::*, const char*> names[] = {
      {&kernels::features::avx2, "avx2"},
      {&kernels::features::popcnt, "popcnt"},
      {&kernels::features::avx512f, "avx512f"},
      {&kernels::features::avx512bw, "avx512bw"},
      {&kernels::features::avx512vl, "avx512vl"}};
  std::string missing;
  for (const auto& [feature, name] : names)
    if (need.*feature && !(have.*feature)) missing += std::string(" ") + name;
  return std::string("the ") + kernels::Name(k) +
         " kernel does not run on this processor, which lacks" + missing;
}

// A test on each kernel that this build has: skipped, saying why, where the
// processor does not run it.
class OnKernel : public ::testing::TestWithParam<Devedizu::kernels::kernel> {
 protected:
  void SetUp() override {
    if (!Devedizu::kernels::Runs(GetParam())) GTEST_SKIP() << WhyNot(GetParam());
  }
};

// The kernel's name as the test's name, so that a failure says which kernel.
inline std::string Name(const ::testing::TestParamInfo<Devedizu::kernels::kernel>& info) {
  return Devedizu::kernels::Name(info.param);
}

// The kernel under test for the length of one test, then the one chosen
// before.
struct UseKernel {
  explicit UseKernel(Devedizu::kernels::kernel k) : saved(Devedizu::kernels::Chosen()) {
    Devedizu::kernels::Use(k);
  }
  ~UseKernel() {
    Devedizu::kernels::Use(saved);
  }
  UseKernel(const UseKernel&) = delete;
  UseKernel& operator=(const UseKernel&) = delete;
  Devedizu::kernels::kernel saved;
};

// The calls that each kernel has made on this thread from now on, as `count`
// counts them: kernels::Calls for the additions, kernels::SetCalls for the
// set operations.
struct KernelCalls {
  using counter = std::uint64_t (*)(Devedizu::kernels::kernel);
  explicit KernelCalls(counter c) : count(c) {
    for (const Devedizu::kernels::kernel k : Devedizu::kernels::All)
      before[static_cast<std::size_t>(k)] = count(k);
  }
  std::uint64_t Since(Devedizu::kernels::kernel k) const {
    return count(k) - before[static_cast<std::size_t>(k)];
  }
  counter count;
  std::uint64_t before[std::size(Devedizu::kernels::All)] = {};
};

// The kernel whose calls `count` counts while the arithmetic takes k: k for
// the additions, its set kernel (kernels::SetKernelFor) for the set
// operations.
inline Devedizu::kernels::kernel CountedKernel(KernelCalls::counter count,
                                               Devedizu::kernels::kernel k) {
  return count == &Devedizu::kernels::SetCalls ? Devedizu::kernels::SetKernelFor(k) : k;
}

// Only k ran since `calls` began, and it ran.
inline void ExpectOnly(Devedizu::kernels::kernel k, const KernelCalls& calls) {
  namespace kernels = Devedizu::kernels;
  for (const kernels::kernel other : kernels::All) {
    if (other == k) {
      EXPECT_GT(calls.Since(other), 0u) << kernels::Name(k) << " was chosen and never ran";
    } else {
      EXPECT_EQ(calls.Since(other), 0u)
          << kernels::Name(other) << " ran while " << kernels::Name(k) << " was chosen";
    }
  }
}

// The arithmetic's tests run once on each kernel that the processor runs
// (and are skipped, saying why, for one of this build's that it does not),
// chosen through the library's internal seam; each must reach the kernel
// chosen and no other, as `count` counts their calls: kernels::Calls for the
// addition's hot step, kernels::SetCalls for the set operations, which run
// on the chosen kernel's set kernel.
template <KernelCalls::counter count>
class OnEachKernelCounted : public OnKernel {
 protected:
  void SetUp() override {
    OnKernel::SetUp();
    if (IsSkipped()) return;
    use.emplace(GetParam());
    ASSERT_EQ(Devedizu::kernels::Chosen(), GetParam());
    calls.emplace(count);
  }
  void TearDown() override {
    if (calls) ExpectOnly(CountedKernel(count, GetParam()), *calls);
    use.reset();
  }

 private:
  std::optional<UseKernel> use;
  std::optional<KernelCalls> calls;
};

}  // namespace testkernels
