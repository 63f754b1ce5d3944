// The minor page faults of the whole process, for the benchmarks of big
// results: a first touch of a page costs far more than the work on it, so a
// time is read beside the faults it took.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>

namespace pagefaults {

// Minor faults of this process since it started.
inline std::int64_t Minor() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Counts minor faults from its making to its end, and reports them per
// iteration as the counter "faults". Made after the warm-up call, so that
// storage a routine keeps for its next call is not counted as a cost of
// every call.
class counter {
 public:
  explicit counter(benchmark::State& state) : state_(state), before_(Minor()) {}
  ~counter() {
    state_.counters["faults"] = benchmark::Counter(static_cast<double>(Minor() - before_),
                                                   benchmark::Counter::kAvgIterations);
  }
  counter(const counter&) = delete;
  counter& operator=(const counter&) = delete;

 private:
  benchmark::State& state_;
  std::int64_t before_;
};

}  // namespace pagefaults
