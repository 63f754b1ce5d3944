// The runs of consecutive 1-bits: gathered from entries and spread back, added, complemented,
// compared.
#include "arithmetic/runs.hpp"

#include <algorithm>

#include "core/positions.hpp"

namespace Devedizu::runs {

namespace {

// The positions a run holds.
std::size_t Length(run r) {
  return static_cast<std::size_t>(std::int64_t{r.last} - r.first + 1);
}

}  // namespace

std::size_t Gather(std::span<const std::int32_t> a, run* out) {
  DEVEDIZU_REQUIRE(!a.empty());
  std::size_t k = 0;
  out[0].first = a[0];
  for (std::size_t i = 1; i < a.size(); ++i) {
    // A run ends where the next entry is not the one after it.
    if (a[i] != a[i - 1] + 1) {
      out[k].last = a[i - 1];
      out[k + 1].first = a[i];
      ++k;
    }
  }
  out[k].last = a.back();
  return k + 1;
}

std::size_t Entries(list r) {
  std::size_t entries = 0;
  for (const run each : r)
    entries += Length(each);
  return entries;
}

std::size_t Spread(list r, std::int32_t* out) {
  std::size_t n = 0;
  for (const run each : r) {
    const std::size_t length = Length(each);
    positions::WriteRun(out + n, static_cast<std::uint32_t>(each.first), length);
    n += length;
  }
  return n;
}

// The addition; its essay is in runs.hpp. Positions are 64 bits wide here,
// so that a run's end plus one and "no more runs" have room above the
// highest position. The segments' cases are branches: a merge over runs has
// few segments for what they hold, and taking the case a segment is costs
// less than working out every case for each.
std::size_t Add(list x, list y, run* out) {
  constexpr std::int64_t Never = INT64_MAX;
  const std::size_t kx = x.size(), ky = y.size();
  std::size_t i = 0, j = 0;  // the first runs of x and of y not wholly below p
  std::size_t k = 0;         // the runs of the sum made
  // A run of the sum, joined to the one before it when they touch.
  const auto emit = [&](std::int64_t first, std::int64_t last) {
    if (k > 0 && out[k - 1].last + std::int64_t{1} == first) {
      out[k - 1].last = static_cast<std::int32_t>(last);
    } else {
      out[k] = {static_cast<std::int32_t>(first), static_cast<std::int32_t>(last)};
      ++k;
    }
  };
  // Invariant: the sum's runs below p are made, and carry is the carry into
  // position p.
  std::int64_t p = 0;
  bool carry = false;
  for (;;) {
    while (i < kx && x[i].last < p)
      ++i;
    while (j < ky && y[j].last < p)
      ++j;
    const std::int64_t xFirst = i < kx ? x[i].first : Never;
    const std::int64_t yFirst = j < ky ? y[j].first : Never;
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
    const std::int64_t q = std::min(inX ? std::int64_t{x[i].last} + 1 : xFirst,
                                    inY ? std::int64_t{y[j].last} + 1 : yFirst);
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

std::size_t Gaps(list s, run* out) {
  DEVEDIZU_REQUIRE(!s.empty());
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    out[i] = {s[i].last + 1, s[i + 1].first - 1};
  return s.size() - 1;
}

std::strong_ordering Order(list x, list y) {
  std::size_t kx = x.size(), ky = y.size();
  while (kx > 0 && ky > 0) {
    const run a = x[--kx], b = y[--ky];
    if (a.last != b.last) return a.last <=> b.last;
    // Of two runs that end together, the one that starts lower is larger:
    // just below the other's start, the other has a 0-bit.
    if (a.first != b.first) return b.first <=> a.first;
  }
  return (kx != 0) <=> (ky != 0);
}

std::size_t FirstReaching(list r, std::int32_t p) {
  std::size_t below = 0;  // runs wholly below p, found by halving
  std::size_t n = r.size();
  while (n > 0) {
    const std::size_t half = n / 2;
    if (r[below + half].last < p) {
      below += half + 1;
      n -= half + 1;
    } else {
      n = half;
    }
  }
  return below;
}

}  // namespace Devedizu::runs
