// Costs of the number routines on the battery's operands, beside GMP doing
// the same work, and their growth with the digit count. Every benchmark that
// runs a routine also reports the heap allocations it makes per call.
#include <Devedizu/Devedizu.hpp>

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <chrono>
#include <string>

#include "alloc_counter.hpp"
#include "gmp_battery.hpp"
#include "gmp_number.hpp"

namespace {

using Devedizu::integers;

// The operands of the battery's second pass: a 1000-digit dividend and a
// 100-digit divisor (the first pass's dividend has only 998 digits), with the
// divisor lined up under the dividend as the division's first step makes it.
struct Operands {
  std::string dividendText, divisorText;
  integers dividend, divisor, shifted, quotient, remainder;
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
    o.shifted = o.divisor;
    const std::int32_t shift = o.dividend.back() - o.divisor.back();
    for (auto& p : o.shifted)
      p += shift;
    if (Devedizu::LessBits(o.dividend, o.shifted))
      for (auto& p : o.shifted)
        --p;
    Devedizu::DivideBits(o.dividend, o.divisor, o.quotient, o.remainder);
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

// Counts allocations from its making to its reporting, per iteration. The
// routine runs once before the count starts, so that storage a routine keeps
// for its next call is not counted as a cost of every call.
class Allocations {
 public:
  explicit Allocations(benchmark::State& state) : state_(state), before_(alloccount::Count()) {}
  ~Allocations() {
    state_.counters["allocs"] = benchmark::Counter(
        static_cast<double>(alloccount::Count() - before_), benchmark::Counter::kAvgIterations);
  }
  Allocations(const Allocations&) = delete;
  Allocations& operator=(const Allocations&) = delete;

 private:
  benchmark::State& state_;
  std::uint64_t before_;
};

using gmpref::Number;

// --- The conversions, beside GMP's own ---------------------------------------

void BM_DecimalToBits(benchmark::State& state) {
  const std::string& text = Battery().dividendText;
  benchmark::DoNotOptimize(Devedizu::DecimalToBits(text));
  const Allocations count(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::DecimalToBits(text));
}
BENCHMARK(BM_DecimalToBits)->Unit(benchmark::kMicrosecond);

void BM_GmpSetStr(benchmark::State& state) {
  const std::string& text = Battery().dividendText;
  Number n;
  for (auto _ : state) {
    mpz_set_str(n.z, text.c_str(), 10);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GmpSetStr)->Unit(benchmark::kMicrosecond);

void BM_DecimalToBitsDivisor(benchmark::State& state) {
  const std::string& text = Battery().divisorText;
  benchmark::DoNotOptimize(Devedizu::DecimalToBits(text));
  const Allocations count(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::DecimalToBits(text));
}
BENCHMARK(BM_DecimalToBitsDivisor)->Unit(benchmark::kMicrosecond);

void BM_BitsToDecimal(benchmark::State& state) {
  const integers& number = Battery().dividend;
  benchmark::DoNotOptimize(Devedizu::BitsToDecimal(number));
  const Allocations count(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::BitsToDecimal(number));
}
BENCHMARK(BM_BitsToDecimal)->Unit(benchmark::kMicrosecond);

void BM_GmpGetStr(benchmark::State& state) {
  const Number n(Battery().dividendText);
  std::string text(mpz_sizeinbase(n.z, 10) + 2, '\0');
  for (auto _ : state) {
    mpz_get_str(text.data(), 10, n.z);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GmpGetStr)->Unit(benchmark::kMicrosecond);

// The battery converts the quotient (about 900 digits) and the remainder.
void BM_BitsToDecimalQuotient(benchmark::State& state) {
  const integers& number = Battery().quotient;
  benchmark::DoNotOptimize(Devedizu::BitsToDecimal(number));
  const Allocations count(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::BitsToDecimal(number));
}
BENCHMARK(BM_BitsToDecimalQuotient)->Unit(benchmark::kMicrosecond);

void BM_DoubleDecimal(benchmark::State& state) {
  const std::string& text = Battery().dividendText;
  const Allocations count(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::DoubleDecimal(text, true));
}
BENCHMARK(BM_DoubleDecimal);

// Ours against GMP's in alternation, so that both see the same load on the
// machine: each iteration times one call of ours and `theirs` calls of GMP's,
// and the counter "vs_gmp" is the ratio of the times per call.
template <typename Ours, typename Gmp>
void Alternate(benchmark::State& state, int theirs, Ours ours, Gmp gmp) {
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{}, gmpTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ours();
    const auto t1 = Clock::now();
    for (int i = 0; i < theirs; ++i)
      gmp();
    const auto t2 = Clock::now();
    oursTime += t1 - t0;
    gmpTime += t2 - t1;
  }
  const double o = std::chrono::duration<double>(oursTime).count();
  const double g = std::chrono::duration<double>(gmpTime).count() / theirs;
  state.counters["vs_gmp"] = g > 0 ? o / g : 0;
}

void BM_DecimalToBitsVsGmp(benchmark::State& state) {
  const std::string& text = Battery().dividendText;
  Number n;
  Alternate(
      state, 16, [&] { benchmark::DoNotOptimize(Devedizu::DecimalToBits(text)); },
      [&] {
        mpz_set_str(n.z, text.c_str(), 10);
        benchmark::ClobberMemory();
      });
}
BENCHMARK(BM_DecimalToBitsVsGmp)->Unit(benchmark::kMicrosecond);

void BM_BitsToDecimalVsGmp(benchmark::State& state) {
  const integers& number = Battery().dividend;
  const Number n(Battery().dividendText);
  std::string text(mpz_sizeinbase(n.z, 10) + 2, '\0');
  Alternate(
      state, 16, [&] { benchmark::DoNotOptimize(Devedizu::BitsToDecimal(number)); },
      [&] {
        mpz_get_str(text.data(), 10, n.z);
        benchmark::ClobberMemory();
      });
}
BENCHMARK(BM_BitsToDecimalVsGmp)->Unit(benchmark::kMicrosecond);

// --- Comparison, copy, merge and the arithmetic -------------------------------

void BM_LessBits(benchmark::State& state) {
  const Operands& o = Battery();
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::LessBits(o.dividend, o.shifted));
}
BENCHMARK(BM_LessBits);

void BM_EqualBits(benchmark::State& state) {
  const Operands& o = Battery();
  const integers same = o.dividend;
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::EqualBits(o.dividend, same));
}
BENCHMARK(BM_EqualBits);

void BM_CopyBits(benchmark::State& state) {
  const Operands& o = Battery();
  const Allocations count(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::CopyBits(o.dividend));
}
BENCHMARK(BM_CopyBits);

// The merge uses up its inputs, so each iteration merges fresh copies; the
// copying is timed apart in BM_CopyBits.
void BM_MergeBits(benchmark::State& state) {
  const Operands& o = Battery();
  integers a, b;
  for (auto _ : state) {
    state.PauseTiming();
    a = o.dividend;
    b = o.shifted;
    state.ResumeTiming();
    benchmark::DoNotOptimize(Devedizu::MergeBits(a, b));
  }
}
BENCHMARK(BM_MergeBits);

void BM_AddBits(benchmark::State& state) {
  const Operands& o = Battery();
  benchmark::DoNotOptimize(Devedizu::AddBits(o.dividend, o.shifted));
  const Allocations count(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::AddBits(o.dividend, o.shifted));
}
BENCHMARK(BM_AddBits);

// One subtraction step of the battery's division: the dividend minus the
// divisor lined up under its highest bit (or one place lower when that is
// too large), as the division's first step makes it.
void BM_SubtractStep(benchmark::State& state) {
  const Operands& o = Battery();
  benchmark::DoNotOptimize(Devedizu::SubtractBits(o.dividend, o.shifted));
  const Allocations count(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::SubtractBits(o.dividend, o.shifted));
}
BENCHMARK(BM_SubtractStep);

void BM_ReverseBits(benchmark::State& state) {
  integers q = Battery().quotient;
  for (auto _ : state) {
    Devedizu::ReverseBits(q);
    benchmark::DoNotOptimize(q.data());
  }
}
BENCHMARK(BM_ReverseBits);

void BM_DivideBits(benchmark::State& state) {
  const Operands& o = Battery();
  integers quotient, remainder;
  Devedizu::DivideBits(o.dividend, o.divisor, quotient, remainder);
  const Allocations count(state);
  for (auto _ : state) {
    integers q, r;
    Devedizu::DivideBits(o.dividend, o.divisor, q, r);
    benchmark::DoNotOptimize(q.data());
  }
}
BENCHMARK(BM_DivideBits)->Unit(benchmark::kMicrosecond);

void BM_GmpDivide(benchmark::State& state) {
  const Operands& o = Battery();
  const Number n(o.dividendText), d(o.divisorText);
  Number q, r;
  for (auto _ : state) {
    mpz_tdiv_qr(q.z, r.z, n.z, d.z);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GmpDivide)->Unit(benchmark::kMicrosecond);

void BM_RandomDecimal(benchmark::State& state) {
  const Allocations count(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::RandomDecimal(1000));
}
BENCHMARK(BM_RandomDecimal)->Unit(benchmark::kMicrosecond);

// --- A whole pass --------------------------------------------------------------

// A pass of the battery without the printing: draw, convert, divide, convert
// back. A pass hands eight new arrays and texts to its caller (two drawn
// texts, two converted operands, quotient and remainder, two result texts);
// every allocation beyond those is the routines' own.
void BM_Pass(benchmark::State& state) {
  Devedizu::RandomState = 0;
  const auto pass = [] {
    const std::string dividendText = Devedizu::RandomDecimal(1000);
    const std::string divisorText = Devedizu::RandomDecimal(100);
    const integers divisor = Devedizu::DecimalToBits(divisorText);
    const integers dividend = Devedizu::DecimalToBits(dividendText);
    integers quotient, remainder;
    Devedizu::DivideBits(dividend, divisor, quotient, remainder);
    benchmark::DoNotOptimize(Devedizu::BitsToDecimal(remainder));
    benchmark::DoNotOptimize(Devedizu::BitsToDecimal(quotient));
  };
  pass();
  const Allocations count(state);
  for (auto _ : state)
    pass();
}
BENCHMARK(BM_Pass)->Unit(benchmark::kMicrosecond);

// The same pass with GMP's arithmetic, the line text included.
void BM_GmpPass(benchmark::State& state) {
  std::uint32_t generator = gmpbattery::FirstState;
  for (auto _ : state)
    benchmark::DoNotOptimize(gmpbattery::NextLine(generator));
}
BENCHMARK(BM_GmpPass)->Unit(benchmark::kMicrosecond);

void BM_PassVsGmp(benchmark::State& state) {
  Devedizu::RandomState = 0;
  std::uint32_t generator = gmpbattery::FirstState;
  Alternate(
      state, 64,
      [] {
        const std::string dividendText = Devedizu::RandomDecimal(1000);
        const std::string divisorText = Devedizu::RandomDecimal(100);
        const integers divisor = Devedizu::DecimalToBits(divisorText);
        const integers dividend = Devedizu::DecimalToBits(dividendText);
        integers quotient, remainder;
        Devedizu::DivideBits(dividend, divisor, quotient, remainder);
        benchmark::DoNotOptimize(Devedizu::BitsToDecimal(remainder));
        benchmark::DoNotOptimize(Devedizu::BitsToDecimal(quotient));
      },
      [&] { benchmark::DoNotOptimize(gmpbattery::NextLine(generator)); });
}
BENCHMARK(BM_PassVsGmp)->Unit(benchmark::kMicrosecond);

// --- Growth with the digit count ----------------------------------------------

// N digits converted each way, and N digits divided by N / 10 digits, the
// battery's shape.
void GrowthArgs(benchmark::internal::Benchmark* b) {
  for (const int digits : {100, 200, 500, 1000, 2000, 4000})
    b->Arg(digits);
  b->Complexity()->Unit(benchmark::kMicrosecond);
}

void BM_DecimalToBitsGrowth(benchmark::State& state) {
  const std::string text = Digits(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::DecimalToBits(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecimalToBitsGrowth)->Apply(GrowthArgs);

void BM_BitsToDecimalGrowth(benchmark::State& state) {
  const integers number = Devedizu::DecimalToBits(Digits(static_cast<int>(state.range(0))));
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::BitsToDecimal(number));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BitsToDecimalGrowth)->Apply(GrowthArgs);

void BM_DivideBitsGrowth(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const integers dividend = Devedizu::DecimalToBits(Digits(n));
  const integers divisor = Devedizu::DecimalToBits(Digits(n / 10).substr(1) + "3");
  for (auto _ : state) {
    integers quotient, remainder;
    Devedizu::DivideBits(dividend, divisor, quotient, remainder);
    benchmark::DoNotOptimize(quotient.data());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_DivideBitsGrowth)->Apply(GrowthArgs);

// GMP doing the same three jobs on the same texts, for the chart beside.
void BM_GmpSetStrGrowth(benchmark::State& state) {
  const std::string text = Digits(static_cast<int>(state.range(0)));
  Number n;
  for (auto _ : state) {
    mpz_set_str(n.z, text.c_str(), 10);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GmpSetStrGrowth)->Apply(GrowthArgs);

void BM_GmpGetStrGrowth(benchmark::State& state) {
  const Number n(Digits(static_cast<int>(state.range(0))));
  std::string text(mpz_sizeinbase(n.z, 10) + 2, '\0');
  for (auto _ : state) {
    mpz_get_str(text.data(), 10, n.z);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GmpGetStrGrowth)->Apply(GrowthArgs);

void BM_GmpDivideGrowth(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const Number dividend(Digits(n));
  const Number divisor(Digits(n / 10).substr(1) + "3");
  Number quotient, remainder;
  for (auto _ : state) {
    mpz_tdiv_qr(quotient.z, remainder.z, dividend.z, divisor.z);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_GmpDivideGrowth)->Apply(GrowthArgs);

}  // namespace

BENCHMARK_MAIN();
