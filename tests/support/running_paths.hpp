// The paths of the arithmetic's hot step that this processor runs, for the
// tests that go over each of them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paths.hpp"

namespace testpaths {

inline std::vector<Devedizu::paths::path> Running() {
  std::vector<Devedizu::paths::path> running;
  for (const Devedizu::paths::path p : Devedizu::paths::All)
    if (Devedizu::paths::Runs(p)) running.push_back(p);
  return running;
}

// The path's name as the test's name, so that a failure says which path.
inline std::string Name(const ::testing::TestParamInfo<Devedizu::paths::path>& info) {
  return Devedizu::paths::Name(info.param);
}

}  // namespace testpaths
