// What the value type costs beside the routines it calls: the expression
// (a * b + (a << 100)) / b % m written with natural's operators and written
// as the calls of the routines, on dense operands of 1000 digits, on sparse
// ones far below their span, and on numbers of 20 digits, where the checks
// and moves around each call weigh the most. Both run in each iteration, in turns
// (the order swapped every iteration, so that neither always finds the
// other's storage warm); the counter "vs_routines" is natural's time over
// the routines' time, and "natural_us" and "routines_us" the two times per
// expression. Minor page faults per expression ("faults") are counted around
// both, since a first touch of a page costs more than many entry steps.
#include <Devedizu/Devedizu.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "page_faults.hpp"

namespace {

using Devedizu::integers;
using Devedizu::natural;

struct operands {
  natural a, b, m;
};

// A decimal text of `n` digits with no leading zero, the same for every run.
std::string Digits(int n, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::string text;
  for (int i = 0; i < n; ++i)
    text += static_cast<char>('0' + random() % 10);
  if (text[0] == '0') text[0] = '7';
  return text;
}

// `count` positions, the highest `top`, the others anywhere below it.
natural Sparse(std::size_t count, std::int32_t top, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::set<std::int32_t> positions{top};
  while (positions.size() < count)
    positions.insert(static_cast<std::int32_t>(random() % static_cast<std::uint64_t>(top)));
  return natural::FromPositions({positions.begin(), positions.end()});
}

const operands& Dense() {
  static const operands o = {natural(Digits(1000, 1)), natural(Digits(1000, 2)),
                             natural(Digits(100, 3))};
  return o;
}

// b above a << 100, so that the quotient is a and the division makes as many
// subtractions as a has entries, over the runs of a * b; m above a, so that
// the remainder is a itself. (An m just below a would leave a remainder of
// some 2^26 entries, whose making is then all the cost.)
const operands& SparseOperands() {
  static const operands o = {Sparse(64, 1 << 27, 4), Sparse(64, 1 << 28, 5),
                             Sparse(32, 1 << 29, 6)};
  return o;
}

natural ThroughNatural(const operands& o) {
  const natural& a = o.a;
  const natural& b = o.b;
  const natural& m = o.m;
  return (a * b + (a << 100)) / b % m;
}

integers ThroughRoutines(const operands& o) {
  const integers& a = o.a.Bits();
  const integers& b = o.b.Bits();
  const integers& m = o.m.Bits();
  const integers product = Devedizu::MultiplyBits(a, b);
  const integers shifted = Devedizu::ShiftUpBits(a, 100);
  const integers sum = Devedizu::AddBits(product, shifted);
  integers quotient, remainder;
  Devedizu::DivideBits(sum, b, quotient, remainder);
  integers q, r;
  Devedizu::DivideBits(quotient, m, q, r);
  return r;
}

void Alternate(benchmark::State& state, const operands& o) {
  using clock = std::chrono::steady_clock;
  if (ThroughNatural(o).Bits() != ThroughRoutines(o)) state.SkipWithError("the two differ");
  clock::duration ours{}, routines{};
  bool naturalFirst = true;
  const std::int64_t faults = pagefaults::Minor();
  for (auto _ : state) {
    const auto timeNatural = [&] {
      const auto t0 = clock::now();
      benchmark::DoNotOptimize(ThroughNatural(o));
      ours += clock::now() - t0;
    };
    const auto timeRoutines = [&] {
      const auto t0 = clock::now();
      benchmark::DoNotOptimize(ThroughRoutines(o));
      routines += clock::now() - t0;
    };
    if (naturalFirst) {
      timeNatural();
      timeRoutines();
    } else {
      timeRoutines();
      timeNatural();
    }
    naturalFirst = !naturalFirst;
  }
  const double n = std::chrono::duration<double>(ours).count();
  const double r = std::chrono::duration<double>(routines).count();
  const auto calls = static_cast<double>(state.iterations());
  state.counters["vs_routines"] = r > 0 ? n / r : 0;
  state.counters["natural_us"] = calls > 0 ? n / calls * 1e6 : 0;
  state.counters["routines_us"] = calls > 0 ? r / calls * 1e6 : 0;
  state.counters["faults"] =
      calls > 0 ? static_cast<double>(pagefaults::Minor() - faults) / (2 * calls) : 0;
}

void BM_ExpressionDense(benchmark::State& state) {
  Alternate(state, Dense());
}
BENCHMARK(BM_ExpressionDense)->Unit(benchmark::kMillisecond);

void BM_ExpressionSparse(benchmark::State& state) {
  Alternate(state, SparseOperands());
}
BENCHMARK(BM_ExpressionSparse)->Unit(benchmark::kMillisecond);

void BM_ExpressionSmall(benchmark::State& state) {
  static const operands o = {natural(Digits(20, 7)), natural(Digits(20, 8)), natural(Digits(5, 9))};
  Alternate(state, o);
}
BENCHMARK(BM_ExpressionSmall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
