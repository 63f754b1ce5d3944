// The set operations (OrBits, AndBits, XorBits, AndNotBits) beside CRoaring's, each on its own
// representation, and a table of the two side by side.
//
// Each case is a pair of sets drawn once, the same for every run: ours hold
// them as position lists, CRoaring as bitmaps built from the same values and
// run-optimised, so that each takes the layout it would choose. Only the
// operation is timed: the operands are built before the timed loop, and
// each call's result, a new array for us and a new bitmap for CRoaring, is
// made and freed inside it, since that is what the operation hands back.
// The two run one after the other for each case and operation, and the
// table at the end gives their times and the ratio (ours / CRoaring): below
// 1 we are the faster.
//
//   build/release/bench/sets_bench                       every case
//   taskset -c 2 build/release/bench/sets_bench --benchmark_repetitions=5
//       one core, and the table from the medians of five runs
//   build/release/bench/sets_bench --benchmark_filter=skewed
#include <Devedizu/Devedizu.hpp>

#include <benchmark/benchmark.h>
#include <roaring/roaring.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "page_faults.hpp"

namespace {

using Devedizu::integers;

// A pair of sets: `entries` distinct positions below 2^limitLog2 each, or,
// with `runs`, that many positions in runs of consecutive ones.
struct sets {
  const char* name;
  std::int64_t entriesA;
  int limitLog2A;
  std::int64_t entriesB;
  int limitLog2B;
  std::int64_t run = 1;  // the length of each run of consecutive positions
};

const sets Cases[] = {
    {"sparse: 1k & 1k below 2^30", 1000, 30, 1000, 30},
    {"dense-ish: 1M & 1M below 2^24", 1000000, 24, 1000000, 24},
    {"skewed: 1k & 1M below 2^24", 1000, 24, 1000000, 24},
    {"skewed sparse: 1k & 1M below 2^30", 1000, 30, 1000000, 30},
    {"10k & 10k below 2^24", 10000, 24, 10000, 24},
    {"ratio 100: 10k & 1M below 2^24", 10000, 24, 1000000, 24},
    {"ratio 16: 64k & 1M below 2^24", 65536, 24, 1000000, 24},
    {"dense: 1M & 1M below 2^21", 1000000, 21, 1000000, 21},
    {"runs: 1M & 1M below 2^24 in runs of 64", 1000000, 24, 1000000, 24, 64},
};

// `entries` distinct positions below 2^limitLog2, ascending, from `seed`;
// in runs of `run` consecutive positions when run > 1.
integers Draw(std::int64_t entries, int limitLog2, std::int64_t run, std::uint32_t seed) {
  std::mt19937 random(seed);
  const std::int64_t starts = (std::int64_t{1} << limitLog2) / run;
  std::uniform_int_distribution<std::int64_t> start(0, starts - 1);
  std::vector<std::int64_t> chosen;
  while (static_cast<std::int64_t>(chosen.size()) * run < entries) {
    for (std::int64_t k = static_cast<std::int64_t>(chosen.size()) * run; k < entries; k += run)
      chosen.push_back(start(random));
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  }
  integers a;
  for (const std::int64_t s : chosen)
    for (std::int64_t p = s * run;
         p < s * run + run && static_cast<std::int64_t>(a.size()) < entries; ++p)
      a.push_back(static_cast<std::int32_t>(p));
  return a;
}

const std::pair<integers, integers>& Operands(const sets& c) {
  static std::map<const sets*, std::pair<integers, integers>> drawn;
  auto found = drawn.find(&c);
  if (found == drawn.end())
    found = drawn
                .emplace(&c, std::pair{Draw(c.entriesA, c.limitLog2A, c.run, 1),
                                       Draw(c.entriesB, c.limitLog2B, c.run, 2)})
                .first;
  return found->second;
}

roaring_bitmap_t* Bitmap(const integers& a) {
  std::vector<std::uint32_t> values(a.begin(), a.end());
  roaring_bitmap_t* r = roaring_bitmap_of_ptr(values.size(), values.data());
  roaring_bitmap_run_optimize(r);
  return r;
}

struct operation {
  const char* name;
  integers (*ours)(const integers&, const integers&);
  roaring_bitmap_t* (*roaring)(const roaring_bitmap_t*, const roaring_bitmap_t*);
};

const operation Operations[] = {
    {"and", Devedizu::AndBits, roaring_bitmap_and},
    {"or", Devedizu::OrBits, roaring_bitmap_or},
    {"xor", Devedizu::XorBits, roaring_bitmap_xor},
    {"and-not", Devedizu::AndNotBits, roaring_bitmap_andnot},
};

void Ours(benchmark::State& state, const sets* c, const operation* o) {
  const auto& [a, b] = Operands(*c);
  std::size_t entries = o->ours(a, b).size();
  for (auto _ : state)
    benchmark::DoNotOptimize(o->ours(a, b));
  state.counters["result"] = static_cast<double>(entries);
}

void Roaring(benchmark::State& state, const sets* c, const operation* o) {
  const auto& [a, b] = Operands(*c);
  roaring_bitmap_t* x = Bitmap(a);
  roaring_bitmap_t* y = Bitmap(b);
  roaring_bitmap_t* first = o->roaring(x, y);
  state.counters["result"] = static_cast<double>(roaring_bitmap_get_cardinality(first));
  roaring_bitmap_free(first);
  for (auto _ : state) {
    roaring_bitmap_t* r = o->roaring(x, y);
    benchmark::DoNotOptimize(r);
    roaring_bitmap_free(r);
  }
  roaring_bitmap_free(x);
  roaring_bitmap_free(y);
}

// --- A loop of big unions ------------------------------------------------------
//
// LoopCalls unions of the same two sets of 1M positions below 2^30, one after
// another, as a program that works on big sets makes them: each way timed
// per call after a first call, with its minor page faults per call after the
// first ("faults") and those of the first call ("first_faults"). CRoaring's
// in-place union x |= y grows x to the union in its first call and then
// finds it holding every position already, as ours does for x |= y.
constexpr int LoopCalls = 1000;
const sets LoopSets = {"1M | 1M below 2^30", 1000000, 30, 1000000, 30};

// Times `once` after a first call, as above.
template <typename Once>
void Loop(benchmark::State& state, Once once) {
  const std::int64_t before = pagefaults::Minor();
  once();
  state.counters["first_faults"] = static_cast<double>(pagefaults::Minor() - before);
  {
    const pagefaults::counter faults(state);
    for (auto _ : state)
      once();
  }
}

void LoopOursReturned(benchmark::State& state) {
  const integers &a = Operands(LoopSets).first, &b = Operands(LoopSets).second;
  Loop(state, [&] { benchmark::DoNotOptimize(Devedizu::OrBits(a, b)); });
}

void LoopOursIntoKept(benchmark::State& state) {
  const integers &a = Operands(LoopSets).first, &b = Operands(LoopSets).second;
  integers z;
  Loop(state, [&] {
    Devedizu::OrBits(a, b, z);
    benchmark::DoNotOptimize(z.data());
  });
}

void LoopOursInPlace(benchmark::State& state) {
  const integers &a = Operands(LoopSets).first, &b = Operands(LoopSets).second;
  integers x = a;
  Loop(state, [&] {
    Devedizu::OrBits(x, b, x);
    benchmark::DoNotOptimize(x.data());
  });
}

void LoopRoaringInPlace(benchmark::State& state) {
  const auto& [a, b] = Operands(LoopSets);
  roaring_bitmap_t* x = Bitmap(a);
  roaring_bitmap_t* y = Bitmap(b);
  Loop(state, [&] {
    roaring_bitmap_or_inplace(x, y);
    benchmark::DoNotOptimize(x);
  });
  roaring_bitmap_free(x);
  roaring_bitmap_free(y);
}

void LoopRoaringReturned(benchmark::State& state) {
  const auto& [a, b] = Operands(LoopSets);
  roaring_bitmap_t* x = Bitmap(a);
  roaring_bitmap_t* y = Bitmap(b);
  Loop(state, [&] {
    roaring_bitmap_t* r = roaring_bitmap_or(x, y);
    benchmark::DoNotOptimize(r);
    roaring_bitmap_free(r);
  });
  roaring_bitmap_free(x);
  roaring_bitmap_free(y);
}

// The loop's ways, each a name after "loop/" that the table below and
// bench/table read.
const std::pair<const char*, void (*)(benchmark::State&)> LoopWays[] = {
    {"ours, into a kept z: OrBits(x, y, z)", LoopOursIntoKept},
    {"ours, in place: OrBits(x, y, x)", LoopOursInPlace},
    {"ours, returned: z = OrBits(x, y)", LoopOursReturned},
    {"CRoaring, in place: roaring_bitmap_or_inplace(x, y)", LoopRoaringInPlace},
    {"CRoaring, returned: z = roaring_bitmap_or(x, y)", LoopRoaringReturned},
};

// The console's report, and at the end the table: for each case and
// operation, our time, CRoaring's and the ratio, from the medians where the
// runs were repeated.
class Table : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.benchmark_name().rfind("loop/", 0) == 0) {
        if (run.run_type == Run::RT_Iteration) loops.push_back(run);
        continue;
      }
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      // name: operation/case/who, then what the library adds.
      const std::string name = run.benchmark_name();
      const std::size_t first = name.find('/'), second = name.find('/', first + 1);
      const std::string key = name.substr(0, second);
      const bool ours = name.compare(second + 1, 4, "ours") == 0;
      entry& e = times[key];
      if (e.order == 0) e.order = ++count;
      double& t = ours ? e.ours : e.roaring;
      bool& fromMedian = ours ? e.oursMedian : e.roaringMedian;
      if (median || !fromMedian) t = run.GetAdjustedRealTime();
      fromMedian = fromMedian || median;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::vector<std::pair<std::string, entry>> rows(times.begin(), times.end());
    std::sort(rows.begin(), rows.end(),
              [](const auto& x, const auto& y) { return x.second.order < y.second.order; });
    std::printf("\n%-52s %12s %12s %8s\n", "operation/case", "ours (us)", "CRoaring", "ratio");
    for (const auto& [key, e] : rows)
      std::printf("%-52s %12.2f %12.2f %8.2f\n", key.c_str(), e.ours, e.roaring,
                  e.roaring > 0 ? e.ours / e.roaring : 0.0);
    if (loops.empty()) return;
    std::printf("\n%d unions of %s in a loop\n%-60s %12s %14s %14s\n", LoopCalls, LoopSets.name,
                "way", "per call (ms)", "faults a call", "first call's");
    for (const Run& run : loops) {
      const auto counter = [&run](const char* name) {
        const auto found = run.counters.find(name);
        return found != run.counters.end() ? static_cast<double>(found->second) : 0.0;
      };
      std::printf("%-60s %12.3f %14.1f %14.0f\n", run.benchmark_name().c_str() + 5,
                  run.GetAdjustedRealTime() / 1e3, counter("faults"), counter("first_faults"));
    }
  }

 private:
  struct entry {
    int order = 0;
    double ours = 0, roaring = 0;
    bool oursMedian = false, roaringMedian = false;
  };
  std::map<std::string, entry> times;
  std::vector<Run> loops;
  int count = 0;
};

}  // namespace

int main(int argc, char** argv) {
  for (const sets& c : Cases)
    for (const operation& o : Operations) {
      const std::string name = std::string(o.name) + "/" + c.name;
      benchmark::RegisterBenchmark((name + "/ours").c_str(), Ours, &c, &o)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((name + "/CRoaring").c_str(), Roaring, &c, &o)
          ->Unit(benchmark::kMicrosecond);
    }
  for (const auto& [way, run] : LoopWays)
    benchmark::RegisterBenchmark((std::string("loop/") + way).c_str(), run)
        ->Iterations(LoopCalls)
        ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Table table;
  benchmark::RunSpecifiedBenchmarks(&table);
  benchmark::Shutdown();
  return 0;
}
