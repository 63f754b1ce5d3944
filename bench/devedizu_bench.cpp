// Costs of the number routines on the battery's operands, beside GMP doing
// the same work, and their growth with the digit count; sparse numbers, a
// few to a thousand 1-bits up to position 2^30, and powers, beside GMP.
// The benchmarks of the battery's routines also report the heap allocations
// they make per call ("allocs").
#include <Devedizu/Devedizu.hpp>

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "arithmetic/add.hpp"
#include "core/positions.hpp"
#include "gmp_battery.hpp"
#include "gmp_bits.hpp"
#include "gmp_number.hpp"
#include "kernels/choice.hpp"
#include "page_faults.hpp"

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

// A digit text of n digits with no leading zero, the same for every run;
// another seed gives another text.
std::string Digits(int n, std::uint32_t seed = 12345) {
  std::string text;
  std::uint32_t state = seed;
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
using gmpref::SetBits;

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
// machine: each iteration times one call of ours and `theirs` calls of GMP's;
// the counter "vs_gmp" is the ratio of the times per call, and "ours_us" and
// "gmp_us" are those times in microseconds (bench/table reads them).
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
  const auto calls = static_cast<double>(state.iterations());
  state.counters["ours_us"] = calls > 0 ? o / calls * 1e6 : 0;
  state.counters["gmp_us"] = calls > 0 ? g / calls * 1e6 : 0;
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

// --- The kernels of the addition's hot step ----------------------------------
//
// Each subtraction R - D of the battery's division makes one addition on the
// kernel (arithmetic/divide.cpp's SubtractLinedUp): R's part from lo, D's
// lowest position, up plus C + 2^lo, where C is D's complement over [lo, T].
// C + 2^lo is read as a prefix of the divisor's own 2^(top + 2) - divisor,
// with the shift added (AddShiftedInto). The calls of one pass's division are
// worked out here from the public routines (D is the divisor moved up by a
// bit of the quotient, C + 2^lo is 2^(T + 1) - D, and R goes on as R - D),
// then replayed on each kernel that the processor runs, all of them in each
// iteration, so that their ratios are taken under one load. The counters give
// each kernel's time per call ("<kernel>_ns") and its ratio to the AVX2
// kernel's ("<kernel>/avx2") where that one runs.

namespace kernels = Devedizu::kernels;

// One replayed addition: a[0..m) + b[0..n) * 2^by, a at this offset in the
// entries of all the calls, b the first n of the divisor's twos.
struct additionCall {
  std::size_t a, m, n;
  std::uint32_t by;
};

struct replayedAdditions {
  // Every remainder's part, each followed by the slack that the kernels read
  // into.
  std::vector<std::int32_t> entries;
  // 2^(top + 2) - divisor, with the slack after it.
  std::vector<std::int32_t> twos;
  std::vector<additionCall> main;
  std::size_t widest = 0;
};

const replayedAdditions& BatteryAdditions() {
  static const replayedAdditions replayed = [] {
    const Operands& o = Battery();
    replayedAdditions r;
    const auto keep = [&r](const integers& x) {
      const std::size_t at = r.entries.size();
      r.entries.insert(r.entries.end(), x.begin(), x.end());
      r.entries.insert(r.entries.end(), Devedizu::positions::Slack, 0);
      return at;
    };
    r.twos = Devedizu::SubtractBits({o.divisor.back() + 2}, o.divisor);
    const std::size_t twos = r.twos.size();
    r.twos.insert(r.twos.end(), Devedizu::positions::Slack, 0);
    integers rest = o.dividend;
    for (auto bit = o.quotient.rbegin(); bit != o.quotient.rend(); ++bit) {
      const auto by = static_cast<std::uint32_t>(*bit);
      const integers lined = Devedizu::ShiftUpBits(o.divisor, by);
      const std::int32_t lo = lined.front();
      // Up to T, R's highest: all of them when T lies above D, else all
      // but the last, which stands one above the divisor's top.
      const std::size_t n = rest.back() > lined.back() ? twos : twos - 1;
      // The prefix shifted must be C + 2^lo, as the public routines give it.
      const integers prefix(r.twos.begin(), r.twos.begin() + static_cast<std::ptrdiff_t>(n));
      if (Devedizu::ShiftUpBits(prefix, by) != Devedizu::SubtractBits({rest.back() + 1}, lined))
        std::abort();
      const integers part(std::lower_bound(rest.begin(), rest.end(), lo), rest.end());
      r.main.push_back({keep(part), part.size(), n, by});
      r.widest = std::max(r.widest, part.size() + n);
      rest = Devedizu::SubtractBits(rest, lined);
    }
    // The replay must be the division's own steps.
    if (rest != o.remainder) std::abort();
    return r;
  }();
  return replayed;
}

std::vector<kernels::kernel> RunningKernels() {
  std::vector<kernels::kernel> running;
  for (const kernels::kernel k : kernels::All)
    if (kernels::Runs(k)) running.push_back(k);
  return running;
}

// `work` on each kernel that runs, in turn in every iteration, after
// `alone`, the part of `work` that is not the kernel's; the counters of the
// section's head, per call of `work`, which makes `calls` additions, less
// the time of `alone`.
template <typename Work, typename Alone>
void OnEachKernel(benchmark::State& state, std::size_t calls, Work work, Alone alone) {
  using Clock = std::chrono::steady_clock;
  const std::vector<kernels::kernel> running = RunningKernels();
  std::vector<Clock::duration> spent(running.size());
  Clock::duration apart{};
  const kernels::kernel saved = kernels::Chosen();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    alone();
    apart += Clock::now() - t0;
    for (std::size_t k = 0; k < running.size(); ++k) {
      kernels::Use(running[k]);
      const auto t1 = Clock::now();
      work();
      spent[k] += Clock::now() - t1;
    }
  }
  kernels::Use(saved);
  const double per = static_cast<double>(state.iterations()) * static_cast<double>(calls);
  const auto seconds = [&](Clock::duration d) {
    return std::chrono::duration<double>(d - apart).count();
  };
  double avx2 = 0;
  for (std::size_t k = 0; k < running.size(); ++k)
    if (running[k] == kernels::kernel::avx2) avx2 = seconds(spent[k]);
  for (std::size_t k = 0; k < running.size(); ++k) {
    const double s = seconds(spent[k]);
    const std::string name = kernels::Name(running[k]);
    state.counters[name + "_ns"] = per > 0 ? s / per * 1e9 : 0;
    if (avx2 > 0) state.counters[name + "/avx2"] = s / avx2;
  }
}

// Each call's remainder part is copied first into the same array, as the
// division's part lies in the buffer that the step before wrote: so the
// kernel finds it in the nearest cache, as it does in the battery, and not in
// the megabytes of all the calls. The copies alone are timed apart and left
// out of the kernels' times. The divisor's twos are made once, as the
// division makes them.
void ReplayAdditions(benchmark::State& state, const std::vector<additionCall>& calls) {
  const replayedAdditions& r = BatteryAdditions();
  const std::size_t room = r.widest + Devedizu::positions::Slack;
  std::vector<std::int32_t> a(room), out(room);
  std::size_t entries = 0;
  for (const additionCall& c : calls)
    entries += c.m + c.n;
  const auto copy = [&](const additionCall& c) {
    std::copy_n(r.entries.data() + c.a, c.m + Devedizu::positions::Slack, a.data());
  };
  OnEachKernel(
      state, calls.size(),
      [&] {
        for (const additionCall& c : calls) {
          copy(c);
          benchmark::DoNotOptimize(Devedizu::positions::AddShiftedInto(
              Devedizu::positions::padded(a.data(), c.m),
              kernels::shifted(Devedizu::positions::padded(r.twos.data(), c.n), c.by),
              Devedizu::positions::working(out.data(), c.m + c.n)));
        }
      },
      [&] {
        for (const additionCall& c : calls) {
          copy(c);
          benchmark::ClobberMemory();
        }
      });
  state.counters["calls"] = static_cast<double>(calls.size());
  state.counters["entries"] = static_cast<double>(entries) / static_cast<double>(calls.size());
}

// The additions of a pass, R's part plus C + 2^lo: about 330 entries each.
void BM_KernelsBatteryMain(benchmark::State& state) {
  ReplayAdditions(state, BatteryAdditions().main);
}
BENCHMARK(BM_KernelsBatteryMain)->Unit(benchmark::kMicrosecond);

// Two random numbers of range 0 positions each, every position a coin toss:
// the kernel's steps with its ends a small part of the call. Beside the
// battery's calls, the cost of an entry there above this one's is what the
// ends of a call cost.
void BM_KernelsLong(benchmark::State& state) {
  std::mt19937 random(7);
  integers x, y;
  for (std::int32_t p = 0; p < state.range(0); ++p) {
    if (random() & 1u) x.push_back(p);
    if (random() & 1u) y.push_back(p);
  }
  // With the slack after each, as the arithmetic's working arrays have it.
  integers a = x, b = y;
  a.resize(x.size() + Devedizu::positions::Slack);
  b.resize(y.size() + Devedizu::positions::Slack);
  std::vector<std::int32_t> out(x.size() + y.size() + Devedizu::positions::Slack);
  OnEachKernel(
      state, 1,
      [&] {
        benchmark::DoNotOptimize(Devedizu::positions::AddInto(
            Devedizu::positions::padded(a.data(), x.size()),
            Devedizu::positions::padded(b.data(), y.size()),
            Devedizu::positions::working(out.data(), x.size() + y.size())));
      },
      [] {});
  state.counters["entries"] = static_cast<double>(x.size() + y.size());
}
BENCHMARK(BM_KernelsLong)->Arg(8192)->Unit(benchmark::kMicrosecond);

// The dense product, whose tree adds on the kernel of two additions at once.
void BM_KernelsProduct(benchmark::State& state) {
  const integers a = Devedizu::DecimalToBits(Digits(static_cast<int>(state.range(0))));
  const integers b = Devedizu::DecimalToBits(Digits(static_cast<int>(state.range(0)), 54321));
  OnEachKernel(
      state, 1, [&] { benchmark::DoNotOptimize(Devedizu::MultiplyBits(a, b)); }, [] {});
}
BENCHMARK(BM_KernelsProduct)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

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

void BM_MultiplyBitsGrowth(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const integers a = Devedizu::DecimalToBits(Digits(n));
  const integers b = Devedizu::DecimalToBits(Digits(n, 54321));
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::MultiplyBits(a, b));
  state.SetComplexityN(n);
}
BENCHMARK(BM_MultiplyBitsGrowth)->Apply(GrowthArgs);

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

void BM_GmpMulGrowth(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const Number a(Digits(n)), b(Digits(n, 54321));
  Number product;
  for (auto _ : state) {
    mpz_mul(product.z, a.z, b.z);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_GmpMulGrowth)->Apply(GrowthArgs);

// --- Sparse numbers and dense ones, beside GMP -------------------------------
//
// A number is its list of 1-bits, so a sparse one costs what its entries
// cost: 2^(2^30) + 1 is two entries here and 128 MiB in GMP. The routines
// whose work follows the entries (addition, product, shifts, the bitwise
// operations, comparison) are timed on sparse operands, `entries` 1-bits
// below 2^limit, and on the battery's dense 1000-digit operands; the
// subtraction and the division, whose work follows the span, on sparse
// operands with a smaller span, which is where the representation loses.

// `entries` distinct positions below 2^limitLog2, the highest among them
// near the top: the same for every run, `seed` telling operands apart.
integers Sparse(std::int64_t entries, std::int64_t limitLog2, std::uint32_t seed) {
  std::mt19937 random(seed);
  const auto limit = static_cast<std::int32_t>(std::int64_t{1} << limitLog2);
  std::uniform_int_distribution<std::int32_t> position(0, limit - 1);
  integers a = {limit - 1 - static_cast<std::int32_t>(seed)};
  while (static_cast<std::int64_t>(a.size()) < entries)
    a.push_back(position(random));
  std::sort(a.begin(), a.end());
  a.erase(std::unique(a.begin(), a.end()), a.end());
  return a;
}

// The operands of a case: sparse (range 0 entries below 2^range 1), or the
// battery's dense dividend with its lined-up divisor when range 0 is 0.
std::pair<integers, integers> CaseOperands(const benchmark::State& state) {
  if (state.range(0) == 0) return {Battery().dividend, Battery().shifted};
  return {Sparse(state.range(0), state.range(1), 1), Sparse(state.range(0), state.range(1), 2)};
}

// ours(a, b) timed, after a first call, with the minor page faults per call
// ("faults") beside the time.
template <typename Ours>
void OursOnThese(benchmark::State& state, const integers& a, const integers& b, Ours ours) {
  benchmark::DoNotOptimize(ours(a, b));
  {
    const pagefaults::counter faults(state);
    for (auto _ : state)
      benchmark::DoNotOptimize(ours(a, b));
  }
  state.counters["entries"] = static_cast<double>(a.size() + b.size());
}

template <typename Ours>
void OursOn(benchmark::State& state, Ours ours) {
  const auto [a, b] = CaseOperands(state);
  OursOnThese(state, a, b, ours);
}

template <typename Gmp>
void GmpOn(benchmark::State& state, Gmp gmp) {
  const auto [a, b] = CaseOperands(state);
  Number na, nb, r;
  SetBits(na, a);
  SetBits(nb, b);
  gmp(r.z, na.z, nb.z);
  for (auto _ : state) {
    gmp(r.z, na.z, nb.z);
    benchmark::ClobberMemory();
  }
}

// Dense (0), then a few, a hundred and a thousand entries below 2^limit.
void SparseArgs(benchmark::internal::Benchmark* b, int limitLog2) {
  b->Args({0, 0});
  for (const int entries : {4, 100, 1000})
    b->Args({entries, limitLog2});
  b->Unit(benchmark::kMicrosecond);
}
void Bitwise30(benchmark::internal::Benchmark* b) {
  SparseArgs(b, 30);
}
void Product29(benchmark::internal::Benchmark* b) {
  SparseArgs(b, 29);
}
// The span decides for these: 2^22 positions are 16 MiB of complement.
void Span22(benchmark::internal::Benchmark* b) {
  b->Args({0, 0})->Args({4, 22})->Unit(benchmark::kMicrosecond);
}
void Span16(benchmark::internal::Benchmark* b) {
  b->Args({0, 0})->Args({4, 16})->Unit(benchmark::kMicrosecond);
}

constexpr std::uint64_t ShiftCount = 1000;

// The form of a routine that gives its result as a new array, out of its
// overloads.
using binary = integers (*)(const integers&, const integers&);
constexpr binary Returned(binary routine) {
  return routine;
}

BENCHMARK_CAPTURE(OursOn, AddBits, Returned(Devedizu::AddBits))->Apply(Bitwise30);
BENCHMARK_CAPTURE(GmpOn, mpz_add, [](mpz_t r, mpz_t a, mpz_t b) {
  mpz_add(r, a, b);
})->Apply(Bitwise30);
BENCHMARK_CAPTURE(OursOn, MultiplyBits, Returned(Devedizu::MultiplyBits))->Apply(Product29);
BENCHMARK_CAPTURE(GmpOn, mpz_mul, [](mpz_t r, mpz_t a, mpz_t b) {
  mpz_mul(r, a, b);
})->Apply(Product29);
BENCHMARK_CAPTURE(OursOn, OrBits, Returned(Devedizu::OrBits))->Apply(Bitwise30);
BENCHMARK_CAPTURE(GmpOn, mpz_ior, [](mpz_t r, mpz_t a, mpz_t b) {
  mpz_ior(r, a, b);
})->Apply(Bitwise30);
BENCHMARK_CAPTURE(OursOn, AndBits, Returned(Devedizu::AndBits))->Apply(Bitwise30);
BENCHMARK_CAPTURE(GmpOn, mpz_and, [](mpz_t r, mpz_t a, mpz_t b) {
  mpz_and(r, a, b);
})->Apply(Bitwise30);
BENCHMARK_CAPTURE(OursOn, XorBits, Returned(Devedizu::XorBits))->Apply(Bitwise30);
BENCHMARK_CAPTURE(GmpOn, mpz_xor, [](mpz_t r, mpz_t a, mpz_t b) {
  mpz_xor(r, a, b);
})->Apply(Bitwise30);
BENCHMARK_CAPTURE(OursOn, ShiftUpBits, [](const integers& a, const integers&) {
  return Devedizu::ShiftUpBits(a, ShiftCount);
})->Apply(Bitwise30);
BENCHMARK_CAPTURE(GmpOn, mpz_mul_2exp, [](mpz_t r, mpz_t a, mpz_t) {
  mpz_mul_2exp(r, a, ShiftCount);
})->Apply(Bitwise30);
// --- Big results in a loop ---------------------------------------------------
//
// Results of millions of entries, made call after call, as a loop over big
// sets makes them: range 0 and range 1 entries below 2^range 2. The time per
// call beside the minor page faults per call ("faults"), since a first touch
// of a page costs more than the entries written on it.
std::pair<integers, integers> BigOperands(const benchmark::State& state) {
  return {Sparse(state.range(0), state.range(2), 1), Sparse(state.range(1), state.range(2), 2)};
}

template <typename Ours>
void BigOn(benchmark::State& state, Ours ours) {
  const auto [a, b] = BigOperands(state);
  OursOnThese(state, a, b, ours);
}

void BigArgs(benchmark::internal::Benchmark* b) {
  b->Args({1000000, 1000000, 30})->Unit(benchmark::kMillisecond);
}
// A short list against a long one: the result is nearly all the long one.
void SkewedBigArgs(benchmark::internal::Benchmark* b) {
  b->Args({100, 10000000, 30})->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BigOn, OrBits, Returned(Devedizu::OrBits))->Apply(BigArgs)->Apply(SkewedBigArgs);
BENCHMARK_CAPTURE(BigOn, AddBits, Returned(Devedizu::AddBits))->Apply(BigArgs);

// The same into the caller's array, kept from one call to the next.
using binaryInto = void (*)(const integers&, const integers&, integers&);
constexpr binaryInto Into(binaryInto routine) {
  return routine;
}

template <typename Ours>
void BigInto(benchmark::State& state, Ours ours) {
  const auto [a, b] = BigOperands(state);
  integers kept;
  OursOnThese(state, a, b, [&](const integers& x, const integers& y) {
    ours(x, y, kept);
    return kept.data();
  });
}
BENCHMARK_CAPTURE(BigInto, OrBits, Into(Devedizu::OrBits))->Apply(BigArgs)->Apply(SkewedBigArgs);
BENCHMARK_CAPTURE(BigInto, AddBits, Into(Devedizu::AddBits))->Apply(BigArgs);
// x | y into x, the long list of the two, as x |= y makes it.
void BM_BigOrInPlace(benchmark::State& state) {
  const auto operands = BigOperands(state);
  integers x = operands.second;
  OursOnThese(state, x, operands.first, [&](const integers&, const integers& small) {
    Devedizu::OrBits(x, small, x);
    return x.data();
  });
}
BENCHMARK(BM_BigOrInPlace)->Apply(SkewedBigArgs);
BENCHMARK_CAPTURE(BigInto, MultiplyBits, Into(Devedizu::MultiplyBits))
    ->Args({1000, 1000, 29})
    ->Unit(benchmark::kMillisecond);

// Two equal numbers, so that the comparison goes over every entry.
void BM_CompareBitsEqual(benchmark::State& state) {
  const integers a = CaseOperands(state).first;
  const integers same = a;
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::CompareBits(a, same));
}
BENCHMARK(BM_CompareBitsEqual)->Apply(Bitwise30);

void BM_GmpCmpEqual(benchmark::State& state) {
  const integers a = CaseOperands(state).first;
  Number na, same;
  SetBits(na, a);
  mpz_set(same.z, na.z);
  for (auto _ : state)
    benchmark::DoNotOptimize(mpz_cmp(na.z, same.z));
}
BENCHMARK(BM_GmpCmpEqual)->Apply(Bitwise30);

BENCHMARK_CAPTURE(OursOn, SubtractBits, Returned(Devedizu::SubtractBits))->Apply(Span22);
BENCHMARK_CAPTURE(GmpOn, mpz_sub, [](mpz_t r, mpz_t a, mpz_t b) {
  mpz_sub(r, a, b);
})->Apply(Span22);
// By 2^k + 1, k a tenth of b's highest position: a divisor that is no power
// of two, whose quotient has about every other bit set.
BENCHMARK_CAPTURE(OursOn, DivideBits, [](const integers& a, const integers& b) {
  const integers divisor = {0, b.back() / 10};
  integers q, r;
  Devedizu::DivideBits(a, divisor, q, r);
  return q;
})->Apply(Span16);
BENCHMARK_CAPTURE(GmpOn, mpz_tdiv_q, [](mpz_t r, mpz_t a, mpz_t b) {
  Number divisor;
  mpz_setbit(divisor.z, (mpz_sizeinbase(b, 2) - 1) / 10);
  mpz_setbit(divisor.z, 0);
  mpz_tdiv_q(r, a, divisor.z);
})->Apply(Span16);

// --- The subtraction and the division over wide spans ------------------------
//
// Numbers far sparser than their span: the subtraction and the division hold
// them as runs of 1-bits, so that their cost follows the runs, where GMP's
// follows the span. Each case is the same numbers for both: range 0 is the
// log2 of the span's half h. The subtraction's answer has one entry:
// (2 + 2^(h+1) + 2^2h) - (1 + 2^(h+1) + 2^2h) = 1; the division's has two:
// (2^h + 1)^2 / (2^h + 1) = 2^h + 1.
std::pair<integers, integers> WideCase(const benchmark::State& state) {
  const auto h = static_cast<std::int32_t>(std::int64_t{1} << state.range(0));
  return {{0, h + 1, 2 * h}, {0, h}};
}

void BM_SubtractBitsWide(benchmark::State& state) {
  const auto [a, b] = WideCase(state);
  const integers larger = {1, a[1], a[2]}, smaller = {0, a[1], a[2]};
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::SubtractBits(larger, smaller));
}
void BM_GmpSubWide(benchmark::State& state) {
  const auto [a, b] = WideCase(state);
  Number larger, smaller, r;
  SetBits(larger, {1, a[1], a[2]});
  SetBits(smaller, {0, a[1], a[2]});
  for (auto _ : state) {
    mpz_sub(r.z, larger.z, smaller.z);
    benchmark::ClobberMemory();
  }
}
void BM_DivideBitsWide(benchmark::State& state) {
  const auto [a, b] = WideCase(state);
  integers q, r;
  for (auto _ : state) {
    Devedizu::DivideBits(a, b, q, r);
    benchmark::DoNotOptimize(q);
  }
}
void BM_GmpDivideWide(benchmark::State& state) {
  const auto [a, b] = WideCase(state);
  Number na, nb, q;
  SetBits(na, a);
  SetBits(nb, b);
  for (auto _ : state) {
    mpz_tdiv_q(q.z, na.z, nb.z);
    benchmark::ClobberMemory();
  }
}
// Halves of 2^16 to 2^28 positions, spans of 2^17 to 2^29: GMP's operands
// reach 128 MiB.
void WideArgs(benchmark::internal::Benchmark* b) {
  for (const int log2 : {16, 22, 28})
    b->Arg(log2);
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_SubtractBitsWide)->Apply(WideArgs);
BENCHMARK(BM_GmpSubWide)->Apply(WideArgs);
BENCHMARK(BM_DivideBitsWide)->Apply(WideArgs);
// GMP's division at a span of 2^29 takes seconds (7.8 s on the machine of
// the README's figures).
BENCHMARK(BM_GmpDivideWide)->Arg(16)->Arg(22)->Unit(benchmark::kMicrosecond);

// (2^(10^9) + 1)^2 / (2^(10^9) + 1): too wide for GMP's time here, and for
// any layout that lists the span.
void BM_DivideBitsBillion(benchmark::State& state) {
  constexpr std::int32_t N = 1000000000;
  const integers a = {0, N + 1, 2 * N}, b = {0, N};
  integers q, r;
  for (auto _ : state) {
    Devedizu::DivideBits(a, b, q, r);
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(BM_DivideBitsBillion)->Unit(benchmark::kMicrosecond);

// --- Products, beside GMP ----------------------------------------------------
//
// Dense factors of a given number of decimal digits each (both the same
// count, or the first and the second apart: range 0 and range 1), squares,
// and the sparse product of two numbers of 64 entries below 2^28. Each case
// times ours and GMP's mpz_mul in alternation (Alternate), so that the ratio
// "vs_gmp" is taken under one load.

void ProductDigits(benchmark::internal::Benchmark* b) {
  for (const int digits : {20, 100, 1000, 10000})
    b->Args({digits, digits});
  // Unbalanced: a long factor and a short one.
  for (const auto& [m, n] : {std::pair{1000, 20}, {10000, 100}, {10000, 1000}, {30000, 3000}})
    b->Args({m, n});
  b->Unit(benchmark::kMicrosecond);
}

// MultiplyBits(a, b) and, `theirs` times as often, GMP's mpz_mul on the
// same values, in alternation.
void ProductsVsGmp(benchmark::State& state, int theirs, const integers& a, const integers& b) {
  Number na, nb, product;
  SetBits(na, a);
  SetBits(nb, b);
  Alternate(
      state, theirs, [&] { benchmark::DoNotOptimize(Devedizu::MultiplyBits(a, b)); },
      [&] {
        mpz_mul(product.z, na.z, nb.z);
        benchmark::ClobberMemory();
      });
  state.counters["entries"] = static_cast<double>(a.size() + b.size());
}

void BM_MultiplyBitsVsGmp(benchmark::State& state) {
  const integers a = Devedizu::DecimalToBits(Digits(static_cast<int>(state.range(0))));
  const integers b = Devedizu::DecimalToBits(Digits(static_cast<int>(state.range(1)), 54321));
  ProductsVsGmp(state, 64, a, b);
}
BENCHMARK(BM_MultiplyBitsVsGmp)->Apply(ProductDigits);

void BM_SquareVsGmp(benchmark::State& state) {
  const integers a = Devedizu::DecimalToBits(Digits(static_cast<int>(state.range(0))));
  ProductsVsGmp(state, 64, a, a);
}
BENCHMARK(BM_SquareVsGmp)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);

// Two numbers of 64 entries below 2^28: 2^28 bits are 32 MiB to GMP.
void BM_MultiplyBitsSparseVsGmp(benchmark::State& state) {
  ProductsVsGmp(state, 1, Sparse(64, 28, 1), Sparse(64, 28, 2));
}
BENCHMARK(BM_MultiplyBitsSparseVsGmp)->Unit(benchmark::kMicrosecond);

// --- Powers ------------------------------------------------------------------
//
// Beside mpz_pow_ui: the sparse (2^(10^8) + 1)^16, 17 binomial terms
// of a few entries each here and 1.6 billion bits in GMP; and the battery's
// dense 100-digit divisor to the 10th, about a thousand digits.
template <typename Base>
void OursOnPower(benchmark::State& state, Base base, std::uint64_t k) {
  const integers a = base();
  benchmark::DoNotOptimize(Devedizu::PowerBits(a, k));
  const Allocations count(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(Devedizu::PowerBits(a, k));
}

template <typename Base>
void GmpOnPower(benchmark::State& state, Base base, unsigned long k) {
  Number n, r;
  SetBits(n, base());
  mpz_pow_ui(r.z, n.z, k);
  for (auto _ : state) {
    mpz_pow_ui(r.z, n.z, k);
    benchmark::ClobberMemory();
  }
}

const auto SparseBase = [] { return integers{0, 100000000}; };
const auto DenseBase = [] { return Battery().divisor; };

BENCHMARK_CAPTURE(OursOnPower, sparse_to_16, SparseBase, 16)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GmpOnPower, sparse_to_16, SparseBase, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursOnPower, dense_to_10, DenseBase, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GmpOnPower, dense_to_10, DenseBase, 10)->Unit(benchmark::kMicrosecond);

// --- Where to pick the representation: a fixed count of entries, any span ---
//
// 64 entries below 2^k, for k from 8 to 30: the cost of ours follows the
// entries and stays, GMP's follows the span and grows. The chart of bench/plot
// (bench/span.svg) draws where the lines cross. Range 0 names the operation:
// 0 the addition, 1 the product, 2 the union.
constexpr std::int64_t SpanEntries = 64;

void BM_SpanOurs(benchmark::State& state) {
  const integers a = Sparse(SpanEntries, state.range(1), 1);
  const integers b = Sparse(SpanEntries, state.range(1), 2);
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0:
        benchmark::DoNotOptimize(Devedizu::AddBits(a, b));
        break;
      case 1:
        benchmark::DoNotOptimize(Devedizu::MultiplyBits(a, b));
        break;
      default:
        benchmark::DoNotOptimize(Devedizu::OrBits(a, b));
        break;
    }
  }
}

void BM_SpanGmp(benchmark::State& state) {
  Number a, b, r;
  SetBits(a, Sparse(SpanEntries, state.range(1), 1));
  SetBits(b, Sparse(SpanEntries, state.range(1), 2));
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0:
        mpz_add(r.z, a.z, b.z);
        break;
      case 1:
        mpz_mul(r.z, a.z, b.z);
        break;
      default:
        mpz_ior(r.z, a.z, b.z);
        break;
    }
    benchmark::ClobberMemory();
  }
}

void SpanArgs(benchmark::internal::Benchmark* b) {
  for (int operation = 0; operation < 3; ++operation)
    for (int log2 = 8; log2 <= 30; log2 += 2)
      b->Args({operation, log2});
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_SpanOurs)->Apply(SpanArgs);
BENCHMARK(BM_SpanGmp)->Apply(SpanArgs);

}  // namespace

BENCHMARK_MAIN();
