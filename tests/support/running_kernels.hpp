// The kernels of the arithmetic's hot step that this processor runs, for the tests that go over
// each of them.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace testkernels
