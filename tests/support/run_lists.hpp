// Lists of runs of 1-bits made from a number's entries and back, for the tests that reach the
// layouts over runs.
#pragma once

#include <vector>

#include "Devedizu/integers.hpp"
#include "arithmetic/runs.hpp"
#include "core/lists.hpp"

namespace runlists {

using runlist = std::vector<Devedizu::positions::run>;

// The runs of a canonical list.
inline runlist RunsOfList(const Devedizu::integers& a) {
  if (a.empty()) return {};
  runlist r(a.size());
  r.resize(Devedizu::runs::Gather(a, r.data()));
  return r;
}

// The entries of a list of runs.
inline Devedizu::integers EntriesOfRuns(const runlist& r) {
  Devedizu::integers a(Devedizu::runs::Entries(r) + Devedizu::positions::Slack);
  a.resize(Devedizu::runs::Spread(r, a.data()));
  return a;
}

}  // namespace runlists
