// The kernels of the arithmetic's hot step that this processor runs, for the tests that go over
// each of them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "kernels/choice.hpp"

namespace testkernels {

inline std::vector<Devedizu::kernels::kernel> Running() {
  std::vector<Devedizu::kernels::kernel> running;
  for (const Devedizu::kernels::kernel k : Devedizu::kernels::All)
    if (Devedizu::kernels::Runs(k)) running.push_back(k);
  return running;
}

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

// The arithmetic's tests run once on each kernel that the processor runs,
// chosen through the library's internal seam; each must reach the kernel
// chosen and no other, as `count` counts their calls: kernels::Calls for the
// addition's hot step, kernels::SetCalls for the set operations.
template <KernelCalls::counter count>
class OnEachKernelCounted : public ::testing::TestWithParam<Devedizu::kernels::kernel> {
 protected:
  void SetUp() override {
    use.emplace(GetParam());
    ASSERT_EQ(Devedizu::kernels::Chosen(), GetParam());
    calls.emplace(count);
  }
  void TearDown() override {
    if (calls) ExpectOnly(GetParam(), *calls);
    use.reset();
  }

 private:
  std::optional<UseKernel> use;
  std::optional<KernelCalls> calls;
};

}  // namespace testkernels
