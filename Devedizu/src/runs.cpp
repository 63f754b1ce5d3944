// The runs of consecutive 1-bits: gathered from entries and spread back, added, complemented,
// compared.
#include "runs.hpp"

#include <algorithm>

#include "positions.hpp"

namespace Devedizu::runs {

std::size_t Gather(const std::int32_t* a, std::size_t n, std::int32_t* out) {
  std::size_t k = 0;
  out[0] = a[0];
  for (std::size_t i = 1; i < n; ++i) {
    // A run ends where the next entry is not the one after it.
    if (a[i] != a[i - 1] + 1) {
      out[2 * k + 1] = a[i - 1];
      out[2 * k + 2] = a[i];
      ++k;
    }
  }
  out[2 * k + 1] = a[n - 1];
  return k + 1;
}

std::size_t Entries(const std::int32_t* r, std::size_t k) {
  std::size_t entries = 0;
  for (std::size_t i = 0; i < k; ++i)
    entries += static_cast<std::size_t>(std::int64_t{r[2 * i + 1]} - r[2 * i] + 1);
  return entries;
}

std::size_t Spread(const std::int32_t* r, std::size_t k, std::int32_t* out) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < k; ++i) {
    const auto length = static_cast<std::size_t>(std::int64_t{r[2 * i + 1]} - r[2 * i] + 1);
    positions::WriteRun(out + n, static_cast<std::uint32_t>(r[2 * i]), length);
    n += length;
  }
  return n;
}

// The addition; its essay is in runs.hpp. Positions are 64 bits wide here,
// so that a run's end plus one and "no more runs" have room above the
// highest position. The segments' cases are branches: a merge over runs has
// few segments for what they hold, and taking the case a segment is costs
// less than working out every case for each.
std::size_t Add(const std::int32_t* x, std::size_t kx, const std::int32_t* y, std::size_t ky,
                std::int32_t* out) {
  constexpr std::int64_t Never = INT64_MAX;
  std::size_t i = 0, j = 0;  // the first runs of x and of y not wholly below p
  std::size_t k = 0;         // the runs of the sum made
  // A run of the sum, joined to the one before it when they touch.
  const auto emit = [&](std::int64_t first, std::int64_t last) {
    if (k > 0 && out[2 * k - 1] + std::int64_t{1} == first) {
      out[2 * k - 1] = static_cast<std::int32_t>(last);
    } else {
      out[2 * k] = static_cast<std::int32_t>(first);
      out[2 * k + 1] = static_cast<std::int32_t>(last);
      ++k;
    }
  };
  // Invariant: the sum's runs below p are made, and carry is the carry into
  // position p.
  std::int64_t p = 0;
  bool carry = false;
  for (;;) {
    while (i < kx && x[2 * i + 1] < p)
      ++i;
    while (j < ky && y[2 * j + 1] < p)
      ++j;
    const std::int64_t xFirst = i < kx ? x[2 * i] : Never;
    const std::int64_t yFirst = j < ky ? y[2 * j] : Never;
    const bool inX = xFirst <= p;
    const bool inY = yFirst <= p;
    if (!inX && !inY) {
      // Sum 0: the carry comes out at p, and then nothing until the next run.
      if (carry) {
        emit(p, p);
        carry = false;
        ++p;
        continue;
      }
      p = std::min(xFirst, yFirst);
      if (p == Never) break;
      continue;
    }
    // The segment [p, q), over which neither operand changes.
    const std::int64_t q = std::min(inX ? std::int64_t{x[2 * i + 1]} + 1 : xFirst,
                                    inY ? std::int64_t{y[2 * j + 1]} + 1 : yFirst);
    if (inX && inY) {
      if (carry) {
        emit(p, q - 1);
      } else {
        if (q - 1 > p) emit(p + 1, q - 1);
        carry = true;
      }
    } else if (!carry) {
      emit(p, q - 1);
    }
    p = q;
  }
  return k;
}

std::size_t Gaps(const std::int32_t* s, std::size_t k, std::int32_t* out) {
  for (std::size_t i = 0; i + 1 < k; ++i) {
    out[2 * i] = s[2 * i + 1] + 1;
    out[2 * i + 1] = s[2 * i + 2] - 1;
  }
  return k - 1;
}

std::strong_ordering Order(const std::int32_t* x, std::size_t kx, const std::int32_t* y,
                           std::size_t ky) {
  while (kx > 0 && ky > 0) {
    --kx;
    --ky;
    if (x[2 * kx + 1] != y[2 * ky + 1]) return x[2 * kx + 1] <=> y[2 * ky + 1];
    // Of two runs that end together, the one that starts lower is larger:
    // just below the other's start, the other has a 0-bit.
    if (x[2 * kx] != y[2 * ky]) return y[2 * ky] <=> x[2 * kx];
  }
  return (kx != 0) <=> (ky != 0);
}

std::size_t FirstReaching(const std::int32_t* r, std::size_t k, std::int32_t p) {
  std::size_t below = 0;  // runs wholly below p, found by halving
  std::size_t n = k;
  while (n > 0) {
    const std::size_t half = n / 2;
    if (r[2 * (below + half) + 1] < p) {
      below += half + 1;
      n -= half + 1;
    } else {
      n = half;
    }
  }
  return below;
}

}  // namespace Devedizu::runs
