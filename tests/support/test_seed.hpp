// The seed of the tests that draw their operands at random: fixed, so that every run is the same,
// unless DEVEDIZU_TEST_SEED names another, which a failure prints so that it can be replayed.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

namespace testseed {

inline std::uint64_t Seed() {
  const char* chosen = std::getenv("DEVEDIZU_TEST_SEED");
  return chosen != nullptr ? std::strtoull(chosen, nullptr, 0) : 20240611u;
}

inline std::string SeedNote(std::uint64_t seed) {
  return "DEVEDIZU_TEST_SEED=" + std::to_string(seed);
}

}  // namespace testseed
