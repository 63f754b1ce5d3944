// The halving and the doubling passes one decimal digit at a time.
#include "digit_by_digit.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace digitbydigit {

using Devedizu::integers;

integers HalvedToBits(std::string_view text) {
  std::vector<int> digits;
  for (const char c : text)
    digits.push_back(c >= '0' && c <= '9' ? c - '0' : 0);
  const std::size_t n = digits.size();
  integers bits;
  std::size_t start = 0;
  const auto zero = [&] {
    for (std::size_t i = start; i < n; ++i)
      if (digits[i] != 0) return false;
    return true;
  };
  // The remainder of each pass is the bit at `position`, so the entries come out ascending: "10"
  // leaves 0, 1, 0, 1 and gives {1, 3}. Empty or all-zero text makes no pass.
  for (std::int32_t position = 0; !zero(); ++position) {
    int r = 0;
    for (std::size_t i = start; i < n; ++i) {
      // At most 9 + 10 * 1 = 19, so the half still fits one digit.
      const int v = digits[i] + 10 * r;
      digits[i] = v / 2;
      r = v % 2;
    }
    while (start + 1 < n && digits[start] == 0)
      ++start;
    if (r == 1) bits.push_back(position);
  }
  return bits;
}

std::string Doubled(std::string_view text, bool carry) {
  std::string t(text);
  int c = carry ? 1 : 0;
  for (std::size_t i = t.size(); i-- > 0;) {
    const int d = t[i] >= '0' && t[i] <= '9' ? t[i] - '0' : 0;
    int v = 2 * d + c;
    c = v > 9 ? 1 : 0;
    if (c == 1) v -= 10;
    t[i] = static_cast<char>('0' + v);
  }
  return c == 1 ? "1" + t : t;
}

std::string DoubledToDecimal(const integers& a) {
  if (a.empty()) return "0";
  std::string t = "0";
  std::int64_t p = a.back();
  std::int64_t k = static_cast<std::int64_t>(a.size()) - 1;
  // The entries must ascend strictly: p only falls, so a repeated entry would never be matched and
  // k would stay above -1.
  while (k >= 0) {
    const bool b = p == a[static_cast<std::size_t>(k)];
    if (b) --k;
    t = Doubled(t, b);
    --p;
  }
  // Positions below the lowest entry still double: {1, 3} stands at 5 here, and position 0 makes
  // it 10.
  for (; p >= 0; --p)
    t = Doubled(t, false);
  return t;
}

}  // namespace digitbydigit
