// The merge and the carry pass one entry at a time.
#include "one_by_one.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace onebyone {

using Devedizu::integers;

integers Merge(integers a, integers b) {
  const std::size_t m = a.size(), n = b.size();
  if (m == 0) return b;
  if (n == 0) return a;
  // Both lists ascend, so their last entries are the largest; 64 bits keep the + 1 from
  // overflowing at the int32 maximum.
  const std::int64_t sentinel = std::int64_t{std::max(a.back(), b.back())} + 1;
  std::vector<std::int64_t> x(a.begin(), a.end()), y(b.begin(), b.end());
  integers result;
  std::size_t i = 0, j = 0;
  for (std::size_t k = 0; k < m + n; ++k) {
    if (y[j] < x[i]) {
      result.push_back(static_cast<std::int32_t>(y[j]));
      // On b's last entry j stays put, and the sentinel there loses to whatever a has left.
      y[j] = sentinel;
      if (j < n - 1) ++j;
    } else {
      result.push_back(static_cast<std::int32_t>(x[i]));
      x[i] = sentinel;
      if (i < m - 1) ++i;
    }
  }
  return result;
}

integers Carry(const integers& merged) {
  std::vector<std::int64_t> sum;
  for (const std::int32_t e : merged) {
    if (sum.empty() || sum.back() < e) {
      sum.push_back(e);
    } else if (sum.back() == e) {
      sum.back() = std::int64_t{e} + 1;
    } else {
      // A carry already stands above e, so e goes below it: 3, 3, 4, 4 gives 4, then 5, then 4 and
      // 5 (8 + 8 + 16 + 16 = 48).
      const std::int64_t top = sum.back();
      sum.back() = e;
      sum.push_back(top);
    }
  }
  return integers(sum.begin(), sum.end());
}

}  // namespace onebyone
