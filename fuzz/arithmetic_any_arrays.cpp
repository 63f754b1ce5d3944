// Every arithmetic routine and comparison on arrays that may break the
// invariant (unsorted, repeated, negative or huge positions): each must end,
// touch nothing outside its arrays and leave its operands alone. Those that
// take a kernel (the addition's hot step and the set operations, for operands
// that keep the invariant) run on each kernel that the processor runs, and
// every kernel must give what the first gives.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

#include "arrays.hpp"
#include "kernels/choice.hpp"
#include "product/multiply.hpp"

using Devedizu::integers;
namespace kernels = Devedizu::kernels;

namespace {

// The sum, the set operations, and where the span of the positions is small
// (see below), the differences and the quotients with their remainders, on
// the kernel chosen now.
std::vector<integers> KernelResults(const integers& a, const integers& b, bool smallSpan) {
  std::vector<integers> results = {Devedizu::AddBits(a, b),    Devedizu::OrBits(a, b),
                                   Devedizu::AndBits(a, b),    Devedizu::XorBits(a, b),
                                   Devedizu::AndNotBits(a, b), Devedizu::AndNotBits(b, a)};
  if (smallSpan) {
    results.push_back(Devedizu::SubtractBits(a, b));
    results.push_back(Devedizu::SubtractBits(b, a));
    integers quotient, remainder;
    Devedizu::DivideBits(a, b, quotient, remainder);
    results.push_back(quotient);
    results.push_back(remainder);
    Devedizu::DivideBits(b, a, quotient, remainder);
    results.push_back(quotient);
    results.push_back(remainder);
  }
  return results;
}

// The forms that write into the caller's array give what `returned` holds
// (KernelResults' sums, set operations and differences, in its order): into
// a fresh array, and into a copy of either operand given in its place.
void CheckOutputForms(const integers& a, const integers& b, bool smallSpan,
                      const std::vector<integers>& returned) {
  using into = void (*)(const integers&, const integers&, integers&);
  struct form {
    into routine;
    bool swapped;
  };
  std::vector<form> forms = {{Devedizu::AddBits, false},    {Devedizu::OrBits, false},
                             {Devedizu::AndBits, false},    {Devedizu::XorBits, false},
                             {Devedizu::AndNotBits, false}, {Devedizu::AndNotBits, true}};
  if (smallSpan) {
    forms.push_back({Devedizu::SubtractBits, false});
    forms.push_back({Devedizu::SubtractBits, true});
  }
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const integers& x = forms[i].swapped ? b : a;
    const integers& y = forms[i].swapped ? a : b;
    integers fresh;
    forms[i].routine(x, y, fresh);
    integers first = x;
    forms[i].routine(first, y, first);
    integers second = y;
    forms[i].routine(x, second, second);
    if (fresh != returned[i] || first != returned[i] || second != returned[i]) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [a, b] = fuzzinput::RawPair(data, size);
  const integers keepA = a, keepB = b;

  Devedizu::LessBits(a, b);
  Devedizu::EqualBits(a, b);
  integers copy = Devedizu::CopyBits(a);
  Devedizu::ReverseBits(copy);
  integers mergeA = a, mergeB = b;
  Devedizu::MergeBits(mergeA, mergeB);
  Devedizu::CompareBits(a, b);
  std::uint64_t value = 0;
  Devedizu::BitsToUint64(a, value);
  // Shifts by a count from the other array, and a product: past the highest
  // position they throw, which is their answer here.
  const std::uint64_t count = b.empty() ? 0 : static_cast<std::uint32_t>(b.front());
  Devedizu::ShiftDownBits(a, count);
  try {
    Devedizu::ShiftUpBits(a, count);
  } catch (const std::overflow_error&) {
  }
  // The split tried down to two entries, as its sums say, gives what the
  // product gives, or throws as it does.
  const auto product = [&keepA, &keepB](Devedizu::positions::splitting how) {
    try {
      return std::pair{Devedizu::positions::MultiplyWith(keepA, keepB, how), false};
    } catch (const std::overflow_error&) {
      return std::pair{integers(), true};
    }
  };
  if (product(Devedizu::positions::Chosen) != product({2, true})) std::abort();
  // The product into a copy of its first operand, or nothing where it throws.
  integers productInto = a;
  try {
    Devedizu::MultiplyBits(productInto, b, productInto);
  } catch (const std::overflow_error&) {
    if (productInto != a) std::abort();
    productInto.clear();
  }
  if (productInto != product(Devedizu::positions::Chosen).first) std::abort();

  // A subtraction lists every position between its operands' lowest and
  // highest, and a division takes a step per quotient bit, so both cost in
  // proportion to the span of the positions, for valid operands as much as
  // for broken ones: [2^31 - 2] - [0] needs 2^31 entries. Arrays of any
  // values, negative and huge ones included, go through them as long as
  // their span stays small. The span is measured from the operands' own
  // lowest position, so that operands near either end of the 32-bit range
  // reach them too.
  std::int64_t low = INT32_MAX, high = INT32_MIN;
  for (const integers* array : {&a, &b})
    for (const auto p : *array) {
      low = std::min<std::int64_t>(low, p);
      high = std::max<std::int64_t>(high, p);
    }
  const bool smallSpan = high - low < (1 << 12);
  const kernels::kernel chosen = kernels::Chosen();
  std::vector<integers> first;
  for (const kernels::kernel k : kernels::All) {
    if (!kernels::Runs(k)) continue;
    kernels::Use(k);
    std::vector<integers> results = KernelResults(a, b, smallSpan);
    CheckOutputForms(a, b, smallSpan, results);
    if (first.empty())
      first = std::move(results);
    else if (results != first)
      std::abort();
  }
  kernels::Use(chosen);
  // The text of a number grows with its highest position.
  if (high < (1 << 12)) Devedizu::BitsToDecimal(a);

  if (a != keepA || b != keepB) std::abort();
  return 0;
}
