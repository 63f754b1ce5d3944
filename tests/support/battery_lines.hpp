// The lines Doderavu must print, worked out with GMP, and the lines a test
// actually read from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gmp_battery.hpp"

namespace failuretest {

// The first `count` lines of every run, each with its CR LF.
inline std::vector<std::string> ReferenceLines(std::size_t count) {
  std::vector<std::string> lines;
  std::uint32_t state = gmpbattery::FirstState;
  for (std::size_t i = 0; i < count; ++i)
    lines.push_back(gmpbattery::NextLine(state));
  return lines;
}

// The complete lines of `out`, each with its line feed; a last piece without
// one is left out, since the program may have been stopped in the middle of
// it.
inline std::vector<std::string> CompleteLines(const std::string& out) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(out.substr(at, end + 1 - at));
  return lines;
}

}  // namespace failuretest
