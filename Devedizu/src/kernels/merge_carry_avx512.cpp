// The AVX-512 kernel of the merge fused with the carry pass: 32 entries a step on 16-lane vectors,
// two steps per link of the chain that finds where the next step reads.
//
// It gives exactly what the plain steps give (arithmetic/add.cpp's Merge, then
// FoldCarries); its contract is in merge_carry.hpp. The steps are the AVX2
// kernel's (merge_carry_avx2.hpp's essay), twice as wide, with what AVX-512
// adds: comparisons that give their masks in mask registers, masked loads and
// additions, and the packing of the kept lanes by one instruction.
//
// The merge, 32 entries a step
// ----------------------------
// As in the AVX2 kernel: with A = a[i..i+32) and R = b[j..j+32) reversed,
// the lanes where A > R say how many of the next 32 merged entries come from
// b, and the lane-wise minimum of A and R holds those 32, as a bitonic list.
// Five rounds of compare and exchange sort it, at distances 16, 8, 4, 2 and
// 1, each a minimum and a maximum of two vectors whose lanes hold the pairs
// it compares; between rounds the 32 are dealt out anew by two shuffles of
// both vectors, as the AVX2 kernel does, which is fewer instructions than
// exchanges within each vector (a shuffle, a minimum, a maximum and a blend
// a round and vector). Two permutations then put the entries in ascending
// order, E0..E15 in the lower vector and E16..E31 in the upper.
//
// Two steps per link
// ------------------
// Where a step reads depends on how many entries the step before took from
// each input: a chain of loads, a reversal, comparisons, a count and an
// addition, which takes about as long whatever the width of the step. So
// each link of the chain finds the count for 64 entries at once: a[i..i+64)
// against b[j..j+64) reversed, four comparisons, one popcount. The count
// for the first 32 of them comes from the same loads, and the second 32 are
// read from where the first left off, which the next link does not wait on.
// That loop runs while both inputs hold 64 entries, a loop of single steps
// of 32 while both hold 32. With single steps all the way, a long addition
// took 7 % more time, the battery's main one 3 % more (the battery's calls
// replayed, on an AMD EPYC, Zen 5): the loop of links is held up by what
// its steps issue more than by the chain, which was seen by taking the
// counts out of it.
//
// The carry pass, 32 entries a step
// ---------------------------------
// The carry chain of the AVX2 kernel's essay over 32 lanes: the lanes where
// an entry equals the one before it generate a carry, those one above it
// propagate one, and the 64-bit sum G + (G | P) + c_(-1), with P, gives the
// carry into each of the 32 lanes and the carry out of the last. Each entry
// before is the lane below, or for E0 and E16 the last lane of the vector
// before, one lane alignment each. A lane stores its entry before, plus 1
// under the mask `up`, and the lanes that grow the sum are packed together
// in a register (vpcompressd) and stored whole, 16 lanes at a time.
//
// The tail
// --------
// Once an input holds fewer than 32 entries, the steps read it by masked
// loads, which put the sentinel (INT32_MAX, above every position of a
// canonical list) in the lanes past its end and read nothing there: no copy
// to a block, and no read past the slack. Each read's mask is one
// comparison of the lanes' numbers with the entries left. While the two
// inputs together hold 32 entries or more, the 32 smallest are real ones.
// When both have entries left but fewer than 32 together, the last step
// keeps its real lanes and the first sentinel's, which stores the top of the
// sum, and stores them under a mask, since the room after the sum is only
// the slack. Once an input is used up, the rest of the other meets the
// carries in the scalar step (MergeAndCarryFrom), which copies it as a block
// from the first entry above the top.
//
// The tail costs what its steps cost: of a call of the battery's main
// addition (about 330 entries, of which the loop of links leaves about 70),
// about 28 of 90 ns on an AMD EPYC (Zen 5), measured on the battery's calls
// replayed (bench/devedizu_bench.cpp). Other ends were tried there with no
// gain: masked links of 64 entries, and the rest merged at once (the 64 or
// 128 smallest of one input and the other reversed, lane by lane, which are
// all that is left, sorted by one network with no counts between steps).
// The loop of links itself loses a third of its speed when its reads are
// masked too.

#include <cstddef>
#include <cstdint>

#include "core/targets.hpp"
#include "kernels/choice.hpp"
#include "kernels/merge_carry.hpp"

#if defined(DEVEDIZU_AVX512_KERNELS)

// GCC 12 takes the unset vectors that its AVX-512 intrinsics start from
// (_mm512_undefined_epi32, a variable set to itself) for reads of an unset
// variable once they are inlined here; nothing in this file reads one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

#include <array>
#include <bit>

#include "Devedizu/integers.hpp"

// Compiled for these whatever the file's own target; run only once the
// choice (choice.hpp) has found that the processor has them.
#define DEVEDIZU_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,popcnt")))
// The same, always inlined: the steps that the loops are made of, so that
// what a loop carries from step to step stays in registers.
#define DEVEDIZU_AVX512_STEP \
  __attribute__((target("avx512f,avx512bw,avx512vl,popcnt"), always_inline))

namespace Devedizu::kernels {

namespace {

DEVEDIZU_AVX512_STEP inline __m512i Load(const std::int32_t* from) {
  return _mm512_loadu_si512(from);
}

// The lanes of v in reverse order, by one permutation: the index is hidden
// from the compiler, since Clang turns a permutation by a constant index
// into two shuffles, which made the loop of links 3 % slower.
DEVEDIZU_AVX512_STEP inline __m512i Reverse(__m512i v) {
  __m512i lanes = _mm512_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  asm("" : "+v"(lanes));
  return _mm512_permutexvar_epi32(lanes, v);
}

// Lane p of a against lane p of r, as one bit a lane: where a's is above.
DEVEDIZU_AVX512_STEP inline unsigned Above(__m512i a, __m512i r) {
  return _mm512_cmpgt_epi32_mask(a, r);
}

// Where the network leaves the 32 entries (Sort): the even positions E0,
// E2, ..., E30 in the lanes of one vector in this order, and the odd ones in
// the same lanes of the other, each one above the even one beside it.
constexpr std::array<unsigned, 16> EvenOrder = {0, 4,  2,  6,  16, 20, 18, 22,
                                                8, 12, 10, 14, 24, 28, 26, 30};

// The lanes of the two vectors of even and odd positions (16 and up for the
// odd ones) that hold E0..E15, and E16..E31: the order put back.
constexpr auto Ascending = [] {
  std::array<std::array<int, 16>, 2> lanes{};
  for (unsigned lane = 0; lane < 16; ++lane) {
    const unsigned even = EvenOrder[lane];
    lanes[even / 16][even % 16] = static_cast<int>(lane);
    lanes[even / 16][even % 16 + 1] = static_cast<int>(lane + 16);
  }
  return lanes;
}();

DEVEDIZU_AVX512_STEP inline __m512i Lanes(const std::array<int, 16>& l) {
  return _mm512_setr_epi32(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8], l[9], l[10], l[11],
                           l[12], l[13], l[14], l[15]);
}

// Thirty-two entries in two vectors, lanes 0..15 of `low` and then of
// `high`; which of them stand where is said where they are made.
struct thirtytwo {
  __m512i low;
  __m512i high;
};

// The bitonic 32 sorted: E0..E15 into the lower vector, E16..E31 into the
// upper.
// Each round compares lane p of one vector with lane p of the other, and
// the 32 are dealt out anew between the rounds, two shuffles a round, so
// that the next round's pairs stand in the same lanes: the lower and upper
// 256 bits of both for distance 8, 128-bit quarters for 4, pairs of lanes
// for 2 and single lanes for 1. The network leaves the even positions in
// one vector and the odd ones in the other (EvenOrder), which two
// permutations put back in order.
DEVEDIZU_AVX512_STEP inline thirtytwo Sort(thirtytwo l) {
  const __m512i n16 = _mm512_min_epi32(l.low, l.high), m16 = _mm512_max_epi32(l.low, l.high);
  const __m512i x8 = _mm512_shuffle_i64x2(n16, m16, 0x44);
  const __m512i y8 = _mm512_shuffle_i64x2(n16, m16, 0xEE);
  const __m512i n8 = _mm512_min_epi32(x8, y8), m8 = _mm512_max_epi32(x8, y8);
  const __m512i x4 = _mm512_shuffle_i64x2(n8, m8, 0x88);
  const __m512i y4 = _mm512_shuffle_i64x2(n8, m8, 0xDD);
  const __m512i n4 = _mm512_min_epi32(x4, y4), m4 = _mm512_max_epi32(x4, y4);
  const __m512i x2 = _mm512_unpacklo_epi64(n4, m4), y2 = _mm512_unpackhi_epi64(n4, m4);
  const __m512 n2 = _mm512_castsi512_ps(_mm512_min_epi32(x2, y2));
  const __m512 m2 = _mm512_castsi512_ps(_mm512_max_epi32(x2, y2));
  const __m512i x1 = _mm512_castps_si512(_mm512_shuffle_ps(n2, m2, 0x88));
  const __m512i y1 = _mm512_castps_si512(_mm512_shuffle_ps(n2, m2, 0xDD));
  const __m512i even = _mm512_min_epi32(x1, y1), odd = _mm512_max_epi32(x1, y1);
  return {_mm512_permutex2var_epi32(even, Lanes(Ascending[0]), odd),
          _mm512_permutex2var_epi32(even, Lanes(Ascending[1]), odd)};
}

// The carry pass between steps: the upper vector of the step before, whose
// lane 15 holds the last entry folded; whether the top stands one above it;
// the length of the sum so far.
struct pass {
  __m512i before;
  std::uint64_t carry;
  std::size_t r;
};

// What the carry pass makes of 32 entries: the values that E0..E15 and
// E16..E31 store, and the lanes that grow the sum, as a 32-bit mask.
struct folded {
  __m512i first, second;
  std::uint32_t grow;
};

// The carry chain over the 32 entries in ascending order (the essay above,
// and the AVX2 kernel's); moves the pass on past them.
DEVEDIZU_AVX512_STEP inline folded Fold(thirtytwo e, pass& s) {
  const __m512i e0 = e.low, e1 = e.high;
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i before0 = _mm512_alignr_epi32(e0, s.before, 15);
  const __m512i before1 = _mm512_alignr_epi32(e1, e0, 15);
  s.before = e1;
  const std::uint32_t g = static_cast<std::uint32_t>(_mm512_cmpeq_epi32_mask(e0, before0)) |
                          static_cast<std::uint32_t>(_mm512_cmpeq_epi32_mask(e1, before1)) << 16;
  const std::uint32_t p =
      static_cast<std::uint32_t>(_mm512_cmpeq_epi32_mask(e0, _mm512_add_epi32(before0, one))) |
      static_cast<std::uint32_t>(_mm512_cmpeq_epi32_mask(e1, _mm512_add_epi32(before1, one))) << 16;
  const std::uint64_t chain = (std::uint64_t{g} + (g | p) + s.carry) ^ p;
  s.carry = chain >> 32;
  const auto into = static_cast<std::uint32_t>(chain);
  const std::uint32_t up = into & ~g;
  return {_mm512_mask_add_epi32(before0, static_cast<__mmask16>(up), before0, one),
          _mm512_mask_add_epi32(before1, static_cast<__mmask16>(up >> 16), before1, one),
          ~((g & ~into) | (p & into))};
}

// The lanes of v that `kept` marks, packed, at out[r..), 16 lanes written
// whole; moves r on past them.
DEVEDIZU_AVX512_STEP inline void StoreKept(__m512i v, unsigned kept, std::int32_t* out,
                                           std::size_t& r) {
  _mm512_storeu_si512(out + r, _mm512_maskz_compress_epi32(static_cast<__mmask16>(kept), v));
  r += static_cast<std::size_t>(std::popcount(kept));
}

// The same, writing only the lanes kept.
DEVEDIZU_AVX512_STEP inline void StoreKeptOnly(__m512i v, unsigned kept, std::int32_t* out,
                                               std::size_t& r) {
  const auto count = static_cast<unsigned>(std::popcount(kept));
  _mm512_mask_storeu_epi32(out + r, static_cast<__mmask16>((1u << count) - 1),
                           _mm512_maskz_compress_epi32(static_cast<__mmask16>(kept), v));
  r += count;
}

// Folds the 32 bitonic entries into the sum at out[r..).
DEVEDIZU_AVX512_STEP inline void FoldThirtyTwo(thirtytwo l, pass& s, std::int32_t* out) {
  const folded f = Fold(Sort(l), s);
  StoreKept(f.first, f.grow & 0xFFFFu, out, s.r);
  StoreKept(f.second, f.grow >> 16, out, s.r);
}

// The bitonic 32 of a 32-entry step whose A and B are a[at.i..at.i+32) and
// b[at.j..at.j+32), sentinels included; moves `at` on by what each gives.
DEVEDIZU_AVX512_STEP inline thirtytwo Take(thirtytwo a, thirtytwo b, cursor& at) {
  const __m512i r0 = Reverse(b.high), r1 = Reverse(b.low);
  const auto fromB =
      static_cast<std::size_t>(std::popcount(Above(a.low, r0) | Above(a.high, r1) << 16));
  at.i += 32 - fromB;
  at.j += fromB;
  return {_mm512_min_epi32(a.low, r0), _mm512_min_epi32(a.high, r1)};
}

// The 16 entries at from, each with `by` added in every lane: a shifted
// list's entries as the kernel reads them (merge_carry.hpp), or a list's as
// they stand with by 0, which the compiler then leaves out.
DEVEDIZU_AVX512_STEP inline __m512i LoadShifted(const std::int32_t* from, __m512i by) {
  return _mm512_add_epi32(Load(from), by);
}

// The 32 entries from[at..at + 32), each with `by` added.
DEVEDIZU_AVX512_STEP inline thirtytwo LoadThirtyTwo(const std::int32_t* from, std::size_t at,
                                                    __m512i by) {
  return {LoadShifted(from + at, by), LoadShifted(from + at + 16, by)};
}

// An input's entries from[0..left), each read with `by` added, for the reads
// of 16 at from + 16q, q 0 or 1, that hold the sentinel past its end: in
// every lane of `lanes`, `left` held to the 32 lanes the reads cover, so
// that however long the input, the lanes compare it as it is.
struct input {
  const std::int32_t* from;
  std::size_t left;
  __m512i lanes;
  __m512i by;
};

DEVEDIZU_AVX512_STEP inline input InputOf(const std::int32_t* from, std::size_t left, __m512i by) {
  return {from, left, _mm512_set1_epi32(static_cast<int>(left < 32 ? left : 32)), by};
}

// The 16 entries at x.from + 16q, past the end of x the sentinel, whose
// entries are not read. A read wholly past the end reads at the end, which
// a pointer may reach where one beyond it may not. The lanes past the end
// are loaded as the sentinel less `by`, so that the one addition of `by`
// to every lane leaves the sentinel there.
DEVEDIZU_AVX512_STEP inline __m512i ReadHeld(const input& x, unsigned q) {
  const __m512i lane =
      _mm512_add_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                       _mm512_set1_epi32(static_cast<int>(16 * q)));
  const std::size_t first = std::size_t{16} * q;
  const __m512i held = _mm512_mask_loadu_epi32(_mm512_sub_epi32(_mm512_set1_epi32(Sentinel), x.by),
                                               _mm512_cmpgt_epu32_mask(x.lanes, lane),
                                               x.from + (first < x.left ? first : x.left));
  return _mm512_add_epi32(held, x.by);
}

// One link (the essay): the bitonic 32 of the next two steps, and `at`
// moved on past the 64 entries; both inputs hold 64 entries or more, b's
// read with `by` added.
DEVEDIZU_AVX512_STEP inline std::array<thirtytwo, 2> Link(const std::int32_t* a,
                                                          const std::int32_t* b, __m512i by,
                                                          cursor& at) {
  const __m512i none = _mm512_setzero_si512();
  const std::size_t i = at.i, j = at.j;
  const thirtytwo a01 = LoadThirtyTwo(a, i, none), b01 = LoadThirtyTwo(b, j, by);
  const __m512i r2 = Reverse(LoadShifted(b + j + 32, by));
  const __m512i r3 = Reverse(LoadShifted(b + j + 48, by));
  const unsigned above =
      static_cast<unsigned>(std::popcount(Above(a01.low, r3) | Above(a01.high, r2) << 16)) +
      static_cast<unsigned>(std::popcount(Above(Load(a + i + 32), Reverse(b01.high)) |
                                          Above(Load(a + i + 48), Reverse(b01.low)) << 16));
  cursor half = at;
  const thirtytwo l = Take(a01, b01, half);
  at.i += 64 - above;
  at.j += above;
  return {l, Take(LoadThirtyTwo(a, half.i, none), LoadThirtyTwo(b, half.j, by), half)};
}

// The addition a + b, b shifted (merge_carry.hpp's contract): inlined into
// each of the two kernels, so that the plain addition's by of 0 leaves no
// addition in its reads.
DEVEDIZU_AVX512_STEP inline std::size_t Add(padded a, shifted b, working out) {
  const std::int32_t* const x = a.data();
  const std::int32_t* const y = b.list().data();
  std::int32_t* const sum = out.data();
  const std::size_t m = a.size(), n = b.list().size();
  const __m512i none = _mm512_setzero_si512();
  const __m512i by = _mm512_set1_epi32(static_cast<int>(b.by));
  // The first entry taken is the first top, as in the scalar path.
  const auto y0 = static_cast<std::int32_t>(static_cast<std::uint32_t>(y[0]) + b.by);
  const bool firstFromB = y0 < x[0];
  cursor at = {firstFromB ? 0u : 1u, firstFromB ? 1u : 0u};
  pass s{_mm512_set1_epi32(firstFromB ? y0 : x[0]), 0, 0};
  while (at.i + 64 <= m && at.j + 64 <= n) {
    const std::array<thirtytwo, 2> two = Link(x, y, by, at);
    FoldThirtyTwo(two[0], s, sum);
    FoldThirtyTwo(two[1], s, sum);
  }
  while (at.i + 32 <= m && at.j + 32 <= n)
    FoldThirtyTwo(Take(LoadThirtyTwo(x, at.i, none), LoadThirtyTwo(y, at.j, by), at), s, sum);
  // The tail (the essay), by masked loads.
  while (at.i < m && at.j < n) {
    const std::size_t left = (m - at.i) + (n - at.j);
    const input fromA = InputOf(x + at.i, m - at.i, none);
    const input fromB = InputOf(y + at.j, n - at.j, by);
    const thirtytwo l = Take({ReadHeld(fromA, 0), ReadHeld(fromA, 1)},
                             {ReadHeld(fromB, 0), ReadHeld(fromB, 1)}, at);
    if (left >= 32) {
      FoldThirtyTwo(l, s, sum);
      continue;
    }
    // The last step: the real lanes and the first sentinel's, which holds
    // the top; only the lanes kept are written, since the room after the
    // sum is only the slack.
    const folded f = Fold(Sort(l), s);
    const std::uint32_t top = std::uint32_t{1} << left;
    const std::uint32_t grow = (f.grow & (top - 1)) | top;
    StoreKeptOnly(f.first, grow & 0xFFFFu, sum, s.r);
    StoreKeptOnly(f.second, grow >> 16, sum, s.r);
    return s.r;
  }
  const auto last =
      static_cast<std::uint32_t>(_mm_extract_epi32(_mm512_extracti32x4_epi32(s.before, 3), 3));
  return MergeAndCarryFrom(a.from(at.i), {b.list().from(at.j), b.by}, sum, s.r,
                           last + static_cast<std::uint32_t>(s.carry));
}

}  // namespace

DEVEDIZU_AVX512
std::size_t MergeAndCarryAvx512(padded a, padded b, working out) {
  CountCall(kernel::avx512);
  return Add(a, {b, 0}, out);
}

DEVEDIZU_AVX512
std::size_t MergeAndCarryShiftedAvx512(padded a, shifted b, working out) {
  CountCall(kernel::avx512);
  return Add(a, b, out);
}

}  // namespace Devedizu::kernels

#endif
