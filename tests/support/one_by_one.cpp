// The merge and the carry pass one entry at a time, and the subtraction and the division on them.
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

namespace {

// True when a < b by the comparison from the top: the first pair of entries
// that differ, counted from each array's end, or the array that runs out
// first.
bool Below(const integers& a, const integers& b) {
  std::size_t i = a.size(), j = b.size();
  while (i > 0 && j > 0) {
    --i;
    --j;
    if (a[i] != b[j]) return a[i] < b[j];
  }
  return i == 0 && j > 0;
}

// The positions from lo to top that the complement walk finds 0 in s, one
// position a step. The walk looks for s's entries in turn, then for the end
// marker, -1, and each one it reaches is a 1-bit; an entry it cannot meet
// (below the position reached, or above top), or the end of s, ends it, and
// every position from there to top is a 0-bit.
integers Zeros(integers s, std::int64_t lo, std::int64_t top) {
  s.push_back(-1);
  integers zeros;
  std::size_t k = 0;
  bool walking = true;
  for (std::int64_t p = lo; p <= top; ++p) {
    if (walking && (k == s.size() || s[k] < p || s[k] > top)) walking = false;
    if (walking && s[k] == p) {
      ++k;
      continue;
    }
    zeros.push_back(static_cast<std::int32_t>(p));
  }
  return zeros;
}

}  // namespace

integers Subtract(const integers& a, const integers& b) {
  if (a == b) return {};
  if (a.empty() || b.empty()) return a.empty() ? b : a;
  const integers& larger = Below(b, a) ? a : b;
  const integers& smaller = Below(b, a) ? b : a;
  const integers twos =
      Carry(Merge(Zeros(smaller, smaller.front(), larger.back()), {smaller.front()}));
  integers sum = Carry(Merge(larger, twos));
  sum.pop_back();
  return sum;
}

void Divide(const integers& a, const integers& b, integers& quotient, integers& remainder) {
  quotient.clear();
  remainder.clear();
  if (b.empty()) return;
  if (Below(a, b)) {
    remainder = a;
    return;
  }
  if (a == b) {
    quotient = {0};
    return;
  }
  const std::int64_t most = std::max<std::int64_t>(0, std::int64_t{a.back()} - b.back() + 1);
  integers rest = a;
  while (static_cast<std::int64_t>(quotient.size()) < most && !Below(rest, b)) {
    std::int64_t shift = std::int64_t{rest.back()} - b.back();
    integers lined = b;
    for (std::int32_t& e : lined)
      e = static_cast<std::int32_t>(e + shift);
    if (Below(rest, lined)) {
      --shift;
      for (std::int32_t& e : lined)
        --e;
    }
    rest = Subtract(rest, lined);
    quotient.push_back(static_cast<std::int32_t>(shift));
  }
  std::reverse(quotient.begin(), quotient.end());
  remainder = rest;
}

}  // namespace onebyone
