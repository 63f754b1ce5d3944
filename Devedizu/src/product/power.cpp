// Powers: left-to-right binary exponentiation on the public product.
//
// With k's bits from the highest down, the power p starts as a, for the
// highest bit, and each lower bit squares p and, when the bit is 1,
// multiplies it by a once more: p is a^j for j the bits of k seen so far.
// So every product is at most the result, and a result that fits keeps
// every product below 2^(MaxPosition + 1); the products are MultiplyBits,
// whose balanced tree of additions keeps sparse powers in few entries.

#include "Devedizu/power.hpp"

#include <algorithm>
#include <bit>
#include <span>
#include <stdexcept>

#include "Devedizu/multiply.hpp"
#include "core/arena.hpp"
#include "core/positions.hpp"
#include "product/multiply.hpp"

namespace Devedizu {
namespace {

// a^k for an ascending a without repeats or negative entries, by `times`, a
// product of two numbers as the form of the call holds them; `one` makes 1
// in that form, and the empty one is 0.
template <typename number, typename One, typename Times>
number AscendingPower(const number& a, std::uint64_t k, One one, Times times) {
  if (k == 0) return one();
  if (a.empty()) return number();
  // a is at least 2^t, so a^k is at least 2^(t * k): above MaxPosition for
  // t * k > MaxPosition, which t above MaxPosition makes so for any k.
  const auto t = static_cast<std::uint64_t>(a.back());
  constexpr auto top = static_cast<std::uint64_t>(MaxPosition);
  if (t > top || (t > 0 && k > top / t))
    throw std::overflow_error("PowerBits: the power needs a position above MaxPosition");
  int bit = static_cast<int>(std::bit_width(k)) - 1;
  if (bit == 0) return a;
  number power = times(a, a);
  for (--bit;; --bit) {
    if ((k >> bit) & 1) power = times(power, a);
    if (bit == 0) return power;
    power = times(power, power);
  }
}

// The number an array outside the contract stands for: its entries from 0
// up, each once, in order, in storage from `call`.
std::span<const std::int32_t> Entries(arena::frame& call, const integers& a) {
  std::int32_t* const entries = arena::Take<std::int32_t>(call, a.size());
  std::int32_t* end =
      std::copy_if(a.begin(), a.end(), entries, [](std::int32_t e) { return e >= 0; });
  std::sort(entries, end);
  end = std::unique(entries, end);
  return {entries, end};
}

// The products as new arrays, each freed once the next is made.
integers PowerOfArrays(const integers& a, std::uint64_t k) {
  return AscendingPower(
      a, k, [] { return integers{0}; },
      [](const integers& x, const integers& y) { return MultiplyBits(x, y); });
}

}  // namespace

integers PowerBits(const integers& a, std::uint64_t k) {
  if (positions::IsCanonical(a)) return PowerOfArrays(a, k);
  arena::frame call;
  const std::span<const std::int32_t> entries = Entries(call, a);
  return PowerOfArrays(integers(entries.begin(), entries.end()), k);
}

// The products in the call's working storage, each kept there until the
// call ends: about twice the last one's storage in all, since each squaring
// about doubles what it works on.
void PowerBits(const integers& a, std::uint64_t k, integers& power) {
  using list = std::span<const std::int32_t>;
  arena::frame call;
  static constexpr std::int32_t One[] = {0};
  const list result = AscendingPower(
      positions::IsCanonical(a) ? list(a) : Entries(call, a), k, [] { return list(One); },
      [&call](list x, list y) -> list {
        return positions::ProductIn(call, x, y, positions::Chosen);
      });
  // a^1 is a itself, which may be `power`'s own array: nothing to copy.
  if (result.data() != power.data()) positions::HandTo(result, power);
}

}  // namespace Devedizu
