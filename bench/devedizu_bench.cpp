// Costs of the number routines on the battery's operands, beside GMP's own
// conversions of the same numbers, and their growth with the digit count.
#include <Devedizu/Devedizu.hpp>

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <string>

#include "alloc_counter.hpp"

namespace {

using Devedizu::integers;

// The operands of the battery's second pass: a 1000-digit dividend and a
// 100-digit divisor (the first pass's dividend has only 998 digits).
struct Operands {
  std::string dividendText, divisorText;
  integers dividend, divisor;
};

const Operands& Battery() {
  static const Operands operands = [] {
    Devedizu::RandomState = 0;
    Devedizu::RandomDecimal(1000);
    Devedizu::RandomDecimal(100);
    Operands o;
    o.dividendText = Devedizu::RandomDecimal(1000);
    o.divisorText = Devedizu::RandomDecimal(100);
    o.dividend = Devedizu::DecimalToBits(o.dividendText);
    o.divisor = Devedizu::DecimalToBits(o.divisorText);
    return o;
  }();
  return operands;
}

// A digit text of n digits with no leading zero, the same for every run.
std::string Digits(int n) {
  std::string text;
  std::uint32_t state = 12345;
  for (int i = 0; i < n; ++i) {
    state = state * 1103515245u + 12345u;
    text += static_cast<char>('0' + (state >> 16) % 10);
  }
  if (text[0] == '0') text[0] = '7';
  return text;
}

// Allocations per iteration, beside the time.
void CountAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(alloccount::Count() - before),
                                                benchmark::Counter::kAvgIterations);
}

void BM_DecimalToBits(benchmark::State& state) {
  const std::string& text = Battery().dividendText;
  const auto before = alloccount::Count();
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::DecimalToBits(text));
  CountAllocations(state, before);
}
BENCHMARK(BM_DecimalToBits);

void BM_DecimalToBitsDivisor(benchmark::State& state) {
  const std::string& text = Battery().divisorText;
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::DecimalToBits(text));
}
BENCHMARK(BM_DecimalToBitsDivisor);

void BM_GmpSetStr(benchmark::State& state) {
  const std::string& text = Battery().dividendText;
  mpz_t n;
  mpz_init(n);
  for (auto _ : state) {
    mpz_set_str(n, text.c_str(), 10);
    benchmark::ClobberMemory();
  }
  mpz_clear(n);
}
BENCHMARK(BM_GmpSetStr);

void BM_BitsToDecimal(benchmark::State& state) {
  const integers& number = Battery().dividend;
  const auto before = alloccount::Count();
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::BitsToDecimal(number));
  CountAllocations(state, before);
}
BENCHMARK(BM_BitsToDecimal);

void BM_GmpGetStr(benchmark::State& state) {
  mpz_t n;
  mpz_init_set_str(n, Battery().dividendText.c_str(), 10);
  std::string text(mpz_sizeinbase(n, 10) + 2, '\0');
  for (auto _ : state) {
    mpz_get_str(text.data(), 10, n);
    benchmark::ClobberMemory();
  }
  mpz_clear(n);
}
BENCHMARK(BM_GmpGetStr);

// One subtraction step of the battery's division: the dividend minus the
// divisor lined up under its highest bit (or one place lower when that is
// too large), as the division's first step makes it.
void BM_SubtractStep(benchmark::State& state) {
  const Operands& o = Battery();
  integers shifted = o.divisor;
  std::int32_t shift = o.dividend.back() - o.divisor.back();
  for (auto& p : shifted)
    p += shift;
  if (Devedizu::LessBits(o.dividend, shifted))
    for (auto& p : shifted)
      --p;
  const auto before = alloccount::Count();
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::SubtractBits(o.dividend, shifted));
  CountAllocations(state, before);
}
BENCHMARK(BM_SubtractStep);

void BM_AddBits(benchmark::State& state) {
  const Operands& o = Battery();
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::AddBits(o.dividend, o.divisor));
}
BENCHMARK(BM_AddBits);

void BM_DivideBits(benchmark::State& state) {
  const Operands& o = Battery();
  integers quotient, remainder;
  const auto before = alloccount::Count();
  for (auto _ : state) {
    Devedizu::DivideBits(o.dividend, o.divisor, quotient, remainder);
    benchmark::DoNotOptimize(quotient.data());
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_DivideBits)->Unit(benchmark::kMicrosecond);

// A whole pass of the battery without the printing: draw, convert, divide,
// convert back.
void BM_Pass(benchmark::State& state) {
  Devedizu::RandomState = 0;
  const auto before = alloccount::Count();
  for (auto _ : state) {
    const std::string dividendText = Devedizu::RandomDecimal(1000);
    const std::string divisorText = Devedizu::RandomDecimal(100);
    const integers divisor = Devedizu::DecimalToBits(divisorText);
    const integers dividend = Devedizu::DecimalToBits(dividendText);
    integers quotient, remainder;
    Devedizu::DivideBits(dividend, divisor, quotient, remainder);
    benchmark::DoNotOptimize(Devedizu::BitsToDecimal(remainder));
    benchmark::DoNotOptimize(Devedizu::BitsToDecimal(quotient));
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_Pass)->Unit(benchmark::kMicrosecond);

// Growth with the digit count: N digits converted each way, and N digits
// divided by N / 10 digits, the battery's shape.
void BM_DecimalToBitsGrowth(benchmark::State& state) {
  const std::string text = Digits(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::DecimalToBits(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecimalToBitsGrowth)->RangeMultiplier(2)->Range(125, 4000)->Complexity();

void BM_BitsToDecimalGrowth(benchmark::State& state) {
  const integers number = Devedizu::DecimalToBits(Digits(static_cast<int>(state.range(0))));
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::BitsToDecimal(number));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BitsToDecimalGrowth)->RangeMultiplier(2)->Range(125, 4000)->Complexity();

void BM_DivideBitsGrowth(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const integers dividend = Devedizu::DecimalToBits(Digits(n));
  const integers divisor = Devedizu::DecimalToBits(Digits(n / 10).substr(1) + "3");
  integers quotient, remainder;
  for (auto _ : state) {
    Devedizu::DivideBits(dividend, divisor, quotient, remainder);
    benchmark::DoNotOptimize(quotient.data());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_DivideBitsGrowth)
    ->RangeMultiplier(2)
    ->Range(125, 4000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
