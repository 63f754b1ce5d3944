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
#include <stdexcept>

#include "Devedizu/multiply.hpp"
#include "positions.hpp"

namespace Devedizu {
namespace {

// a^k for an ascending a without repeats or negative entries.
integers AscendingPower(const integers& a, std::uint64_t k) {
  if (k == 0) return integers{0};
  if (a.empty()) return integers();
  // a is at least 2^t, so a^k is at least 2^(t * k): above MaxPosition for
  // t * k > MaxPosition, which t above MaxPosition makes so for any k.
  const auto t = static_cast<std::uint64_t>(a.back());
  constexpr auto top = static_cast<std::uint64_t>(MaxPosition);
  if (t > top || (t > 0 && k > top / t))
    throw std::overflow_error("PowerBits: the power needs a position above MaxPosition");
  int bit = static_cast<int>(std::bit_width(k)) - 1;
  if (bit == 0) return a;
  integers power = MultiplyBits(a, a);
  for (--bit;; --bit) {
    if ((k >> bit) & 1) power = MultiplyBits(power, a);
    if (bit == 0) return power;
    power = MultiplyBits(power, power);
  }
}

}  // namespace

integers PowerBits(const integers& a, std::uint64_t k) {
  if (positions::IsCanonical(a)) return AscendingPower(a, k);
  // The number an array outside the contract stands for: its entries from 0
  // up, each once, in order.
  integers entries;
  std::copy_if(a.begin(), a.end(), std::back_inserter(entries),
               [](std::int32_t e) { return e >= 0; });
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  return AscendingPower(entries, k);
}

}  // namespace Devedizu
