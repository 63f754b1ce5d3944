// The long division, DivideBits, and ReverseBits.
//
// Division: shift and subtract
// ----------------------------
// While the remainder R is at least the divisor B, the divisor is lined up
// under R's highest bit (D = B * 2^shift); when that D is larger than R, it
// goes one position down. Either way D <= R < 2D: D lined up has the same top
// bit as R, so R < 2^(top + 1) <= 2D; a D one position lower is half of a
// lined-up D that was above R. So R - D < D = B * 2^shift, and the next shift
// that fits is smaller. The shifts come out strictly decreasing and never
// below 0 (R >= B lines up with a shift of 0 or more, and a shift of 0 already
// gives D = B <= R); reversed, they are the quotient in canonical order. The
// first shift is at most top(a) - top(b), so the quotient has at most
// top(a) - top(b) + 1 bits.
//
// The steps, as labelled in DivideBits:
//   D1. Nothing to divide: a zero divisor, a smaller or an equal dividend.
//   D2. Copy the operands into working storage, and bound the quotient's bits.
//   D3. Make the divisor's complement once (canonical operands).
//   D4. Line the divisor up under the remainder's top bit.
//   D5. If it is above the remainder, move it one position down.
//   D6. Subtract it, and note its shift as a bit of the quotient.
//   D7. Repeat from D4 while the remainder is at least the divisor.
//   D8. Reverse the shifts into the quotient, and hand both outputs back.
//
// The steps D4 to D7 are one loop over the division's working numbers in
// either of two layouts, which give the same lists:
//   - as entries (core/positions.hpp), the layout of the battery's numbers. On
//     canonical operands the dividend's entries stay where they are, and
//     each subtraction writes only the remainder's part from the lined-up
//     divisor's lowest position up (SubtractLinedUp, below); nor is the
//     lined-up divisor itself written out. Operands that break the
//     invariant take the general subtraction, whose remainder is kept in an
//     array of its own.
//   - as runs of consecutive 1-bits (runs.hpp), for a divisor whose span is
//     much wider than its entries (subtract.hpp's RunsPay): the complement
//     of a lined-up divisor is then a few runs where as entries it would be
//     nearly its whole span. Each step costs what the runs of the remainder
//     and those of the divisor cost, whatever their span. That pays while the
//     remainder is sparse too, as it stays when the quotient is: a quotient
//     of many bits fills the remainder in below the divisor's top, and a
//     step over runs then costs more than over entries, whose kernels take
//     many entries a step. So the division goes on over entries from the
//     step where the remainder's runs and the divisor's together no longer
//     pay (RunsPay over the divisor's span).
//
// The working arrays come from the thread's arena (core/arena.hpp), with the slack
// after each; a subtraction over runs takes its scratch from a frame of its
// own that the next one takes again, one over entries takes none, and the
// shifts of the quotient are gathered in
// the division's frame, which grows them as they come: the bound of the
// quotient's bits can be far above their number (2^n / 1 has one). So once
// the storage has grown, a division of canonical operands allocates only the
// quotient and the remainder that it hands back.

#include <algorithm>
#include <compare>
#include <span>

#include "Devedizu/arithmetic.hpp"
#include "Devedizu/compare.hpp"
#include "arithmetic/add.hpp"
#include "arithmetic/divide.hpp"
#include "arithmetic/runs.hpp"
#include "arithmetic/subtract.hpp"
#include "core/arena.hpp"
#include "core/compare.hpp"
#include "core/positions.hpp"

namespace Devedizu {
namespace positions {
namespace {

// ---- The subtraction of a lined-up divisor -----------------------------------
//
// The steps are the subtraction's own (SubtractByComplement, subtract.hpp):
// the complement C of D over [lo, T], C + 2^lo, then R + (C + 2^lo), whose
// top T + 1 is dropped. Three of them are made another way, giving the same
// lists:
//   - D is the divisor shifted, and the divisor's 0-bits shift with it: C is
//     the divisor's complement over its own span, shifted, and then T when T
//     lies one above D's top (the lined-up divisor went one position down),
//     which is one above the divisor's top, shifted. So C is a prefix of the
//     divisor's complement over [its lowest, one above its top], made once,
//     read by the addition's kernel with the shift added to each entry
//     (kernels/merge_carry.hpp's shifted list): no shifted copy is written.
//   - C lies above lo, D's lowest position, so C + 2^lo is lo put in front
//     of C: the divisor's lowest stands in front of its complement, and
//     shifted it is lo.
//   - Below lo, R + (C + 2^lo) is R: C + 2^lo has no entry there, and a
//     carry only goes up. The merge takes R's entries below lo first and the
//     carry pass leaves them where they are, so only the part from lo up is
//     merged, and its sum is that part of the next remainder. The part lies
//     in one of two buffers and the sum goes into the other, which then
//     holds the part (divide.hpp's remainder): no copy is made of it. Each
//     step's lo lies below the one before, and R's entries from the new lo
//     up to the old one, which lay below that, go in front of the part
//     first, into room left free there: a few entries most often, as many
//     as the positions that the shift went down by at most.
// Over runs the same holds run for run: C is B's gaps shifted, and R's runs
// that end below lo stay as they are.

// R - D as entries: the remainder, whose part holds its entries from lo
// up, the lined-up divisor, and R's highest position T.
struct linedentries {
  remainder& rest;
  const linedup& d;
  std::int32_t top;
};

// C, read by the kernel with the shift added: the divisor's complement over
// its own span, and its last entry, one above the divisor's top, only when
// T lies above D.
inline kernels::shifted ComplementOf(arena::frame& /*f*/, const linedentries& s) {
  const padded complement = s.d.divisorTwos.from(1);
  const std::size_t upToTop = complement.size() - (s.top > s.d.divisor.back() + s.d.shift ? 0 : 1);
  return {complement.first(upToTop), static_cast<std::uint32_t>(s.d.shift)};
}

// C + 2^lo: the divisor's lowest, which stands in front of its complement,
// shifted to lo.
inline kernels::shifted PlusLowest(arena::frame& /*f*/, const linedentries& s,
                                   kernels::shifted complement) {
  return {s.d.divisorTwos.first(1 + complement.list().size()), complement.by};
}

// R's part from lo up plus C + 2^lo, into the spare buffer.
inline working PlusLarger(arena::frame& /*f*/, const linedentries& s, kernels::shifted twos) {
  const remainder& r = s.rest;
  DEVEDIZU_REQUIRE(r.headroom + r.length + twos.list().size() <= r.room);
  const working sum(r.spare + r.headroom, r.length + twos.list().size());
  return sum.first(AddShiftedInto(padded(r.part, r.length), twos, sum));
}

// The sum is 2^(T + 1) + (the new remainder's part from lo up), and its
// buffer now holds the part.
inline void DropTop(linedentries& s, working sum) {
  remainder& r = s.rest;
  r.part = sum.data();
  r.length = sum.size() - 1;
  std::swap(r.holding, r.spare);
}

// The entries of low from lo up put in front of the part: into the room
// before it, or with the part moved up first where that room is too small,
// within its buffer, which holds them all (RemainderFor).
void TakeInFrom(remainder& r, std::int32_t lo) {
  std::size_t from = r.below;
  while (from > 0 && r.low[from - 1] >= lo)
    --from;
  const std::size_t joining = r.below - from;
  if (joining == 0) return;
  if (static_cast<std::size_t>(r.part - r.holding) < joining) {
    DEVEDIZU_REQUIRE(joining + r.length <= r.room);
    std::int32_t* const moved = r.holding + joining;
    CopyEntries(r.part, r.length, moved);
    r.part = moved;
  }
  r.part -= joining;
  r.length += joining;
  r.below = from;
  CopyEntries(r.low + from, joining, r.part);
}

// R - D as runs: the remainder, the lined-up divisor, lo and T, and the
// runs of R that end below lo.
struct linedruns {
  runremainder& rest;
  const linedupruns& d;
  std::int32_t lo;
  std::int32_t top;
  std::size_t below;
};

// C: B's gaps, shifted, which lie within B's own span, and T when it lies
// above D.
std::span<run> ComplementOf(arena::frame& f, const linedruns& s) {
  const std::int32_t linedTop = s.d.runs.back().last;
  run* const c = arena::Take<run>(f, s.d.runs.size());
  const extent divisorSpan = {s.lo - s.d.shift, linedTop - s.d.shift};
  AddToEach(s.d.divisorGaps, s.d.shift, divisorSpan, c);
  std::size_t k = s.d.divisorGaps.size();
  if (s.top > linedTop) c[k++] = {s.top, s.top};
  return {c, k};
}

std::span<run> PlusLowest(arena::frame& f, const linedruns& s, std::span<const run> complement) {
  return RunsPlusLowest(f, complement, s.lo);
}

// R's runs from the first that reaches lo, plus C + 2^lo.
std::span<run> PlusLarger(arena::frame& f, const linedruns& s, std::span<const run> twos) {
  return RunsSum(f, std::span<const run>(s.rest.runs + s.below, s.rest.count - s.below), twos);
}

// The difference's runs after R's runs below lo; one that starts just above
// the last of them joins it.
void DropTop(linedruns& s, std::span<run> sum) {
  std::span<const run> difference = RunsWithoutTop(sum);
  run* const r = s.rest.runs;
  if (s.below > 0 && !difference.empty() &&
      std::int64_t{r[s.below - 1].last} + 1 == difference.front().first) {
    r[s.below - 1].last = difference.front().last;
    difference = difference.subspan(1);
  }
  std::copy(difference.begin(), difference.end(), r + s.below);
  s.rest.count = s.below + difference.size();
}

}  // namespace

// The division's working remainder; its contract is in divide.hpp.
remainder RemainderFor(arena::frame& f, bare a, bare b) {
  // The most entries of R from lo up: the positions from lo to T, where T
  // lies at D's top or one above; and C + 2^lo has no more. So the sum has
  // at most twice as many, and the part it leaves fits in what the buffer
  // holds after the headroom. Most steps take in a few entries, one where
  // the shift went down by two positions in a dividend of about one entry
  // every two positions; the headroom takes in dozens, and a step that
  // takes in more moves the part first (TakeInFrom).
  constexpr std::size_t Headroom = 64;
  const auto span = static_cast<std::size_t>(b.back() - b.front()) + 2;
  const std::size_t room = Headroom + 2 * span;
  std::int32_t* const buffers = arena::Take<std::int32_t>(f, 2 * (room + Slack));
  return {a.data(), a.size(), buffers + Headroom, 0, buffers, buffers + room + Slack,
          Headroom, room};
}

integers RemainderEntries(const remainder& rest) {
  integers entries;
  entries.reserve(rest.below + rest.length);
  entries.assign(rest.low, rest.low + rest.below);
  entries.insert(entries.end(), rest.part, rest.part + rest.length);
  return entries;
}

// The division's subtraction; its contract is in divide.hpp.
void SubtractLinedUp(arena::frame& f, remainder& rest, const linedup& d) {
  TakeInFrom(rest, d.divisor.front() + d.shift);
  if (rest.below == 0 && compare::EqualShifted({rest.part, rest.length}, d.divisor, d.shift)) {
    rest.length = 0;
    return;
  }
  linedentries s = {rest, d, rest.part[rest.length - 1]};
  SubtractByComplement(f, s);
}

std::size_t RunRemainderRoom(std::size_t restRuns, std::size_t divisorRuns) {
  // Those of R + (C + 2^lo), where C + 2^lo is C with lo, below all of C,
  // put in: one run more than the divisor's at most.
  return runs::SumRoom(restRuns, divisorRuns + 1);
}

// The division's subtraction over runs; its contract is in divide.hpp.
void SubtractRunsLinedUp(arena::frame& f, runremainder& rest, const linedupruns& d) {
  const std::span<const run> r(rest.runs, rest.count);
  if (std::is_eq(runs::Order(r, d.runs))) {
    rest.count = 0;
    return;
  }
  const std::int32_t lo = d.runs.front().first;
  arena::frame step(f);
  linedruns s = {rest, d, lo, r.back().last, runs::FirstReaching(r, lo)};
  SubtractByComplement(step, s);
}

namespace {

// ---- The working numbers as entries ------------------------------------------

// The remainder R and the divisor B of canonical operands as entries, with
// the slack after each: R worked on in place, B's lowest in front of its
// complement over its own span and one above it, made once, and the shift
// of the lined-up divisor D = B * 2^shift. D itself is never written: its
// compare with R reads B with the shift added (compare::OrderShifted), and
// so does its subtraction.
struct entrywork {
  working divisor;
  remainder rest;
  padded divisorTwos;
  std::int64_t shift;
};

// R <=> B * 2^shift, from the top: the part's entries, then low's.
std::strong_ordering OrderLined(const entrywork& w, std::int64_t shift) {
  const remainder& r = w.rest;
  return compare::OrderShifted({r.low, r.below}, {r.part, r.length}, w.divisor,
                               static_cast<std::int32_t>(shift));
}

bool RemainderBelowDivisor(const entrywork& w) {
  return std::is_lt(OrderLined(w, 0));
}

bool KeepsLayout(const entrywork& /*w*/) {
  return true;
}

std::int32_t RemainderTop(const entrywork& w) {
  const remainder& r = w.rest;
  return r.length > 0 ? r.part[r.length - 1] : r.low[r.below - 1];
}

std::int32_t DivisorTop(const entrywork& w) {
  return w.divisor.back();
}

void LineUp(entrywork& w, std::int64_t shift) {
  w.shift = shift;
}

// The compare from the top ends at the first entry that differs, most often
// one of the first few: of a full shifted copy of B, it would read no more.
bool RemainderBelowLined(const entrywork& w) {
  return std::is_lt(OrderLined(w, w.shift));
}

void SubtractLined(arena::frame& f, entrywork& w, std::int64_t shift) {
  SubtractLinedUp(f, w.rest, {w.divisor, w.divisorTwos, static_cast<std::int32_t>(shift)});
}

// D2 and D3 as entries, for the canonical remainder `a`, which must stay as
// it is while w is worked on.
entrywork EntriesOf(arena::frame& call, bare a, const integers& b) {
  entrywork w;
  w.divisor = CopyInto(call, b);
  w.shift = 0;
  w.rest = RemainderFor(call, a, b);
  const auto span = static_cast<std::size_t>(w.divisor.back() - w.divisor.front()) + 2;
  // D3. The divisor's complement over its own span and one above it, with
  // its lowest in front, made once: each lined-up divisor's C + 2^lo is a
  // prefix of it, shifted.
  w.divisor.data()[w.divisor.size()] = EndMarker;
  std::int32_t* const twos = arena::Take<std::int32_t>(call, span + 2 * Slack);
  const std::size_t zeros =
      ComplementInto(w.divisor, w.divisor.front(), w.divisor.back() + 1, working(twos + 1, span));
  w.divisorTwos = padded(LowestInFront(working(twos, 1 + zeros), w.divisor.front()));
  return w;
}

integers RemainderOf(const entrywork& w) {
  return RemainderEntries(w.rest);
}

// ---- The working numbers of the general path ---------------------------------

// R, B and the lined-up divisor D of operands that break the invariant, as
// entries: R in an array of its own, and D written out, with the slack
// after it, for the general subtraction, which uses it up.
struct generalwork {
  working divisor;
  extent divisorRange;
  working lined;
  integers rest;
};

std::span<const std::int32_t> Remainder(const generalwork& w) {
  return w.rest;
}

bool RemainderBelowDivisor(const generalwork& w) {
  return compare::Less(Remainder(w), w.divisor);
}

bool KeepsLayout(const generalwork& /*w*/) {
  return true;
}

std::int32_t RemainderTop(const generalwork& w) {
  return w.rest.back();
}

std::int32_t DivisorTop(const generalwork& w) {
  return w.divisor.back();
}

void LineUp(generalwork& w, std::int64_t shift) {
  AddToEach(w.divisor, shift, w.divisorRange, w.lined.data());
}

bool RemainderBelowLined(const generalwork& w) {
  return compare::Less(Remainder(w), w.lined);
}

// The lined-up divisor is the division's own, rewritten at every step.
void SubtractLined(arena::frame& f, generalwork& w, std::int64_t /*shift*/) {
  arena::frame step(f);
  const std::span<const std::int32_t> difference =
      SubtractUsingUp(step, CopyInto(step, w.rest), w.lined, form::any);
  w.rest.assign(difference.begin(), difference.end());
}

// D2 for the remainder `a`.
generalwork GeneralOf(arena::frame& call, const integers& a, const integers& b) {
  generalwork w;
  w.divisor = CopyInto(call, b);
  w.divisorRange = ExtentOf(b);
  w.lined = Working(call, b.size());
  w.rest = a;
  return w;
}

// ---- The working numbers as runs ---------------------------------------------

// R, B and D as runs of 1-bits, with B's gaps (its complement over its own
// span, as runs) made once. R grows as a subtraction needs: its runs can
// outnumber the dividend's. With `switches`, the loop stops where runs no
// longer pay, and the division goes on over entries.
struct runwork {
  bool switches;
  std::size_t divisorSpan;
  std::span<const run> divisor;
  extent divisorRange;
  run* lined;
  std::span<const run> gaps;
  runremainder rest;
};

std::span<const run> Remainder(const runwork& w) {
  return {w.rest.runs, w.rest.count};
}

std::span<const run> Lined(const runwork& w) {
  return {w.lined, w.divisor.size()};
}

bool RemainderBelowDivisor(const runwork& w) {
  return std::is_lt(runs::Order(Remainder(w), w.divisor));
}

// True while a step over runs pays.
bool KeepsLayout(const runwork& w) {
  return !w.switches || RunsPay(w.divisorSpan, w.rest.count + w.divisor.size());
}

std::int32_t RemainderTop(const runwork& w) {
  return w.rest.runs[w.rest.count - 1].last;
}

std::int32_t DivisorTop(const runwork& w) {
  return w.divisor.back().last;
}

// A run's ends are positions, and the divisor's runs shift as its entries.
void LineUp(runwork& w, std::int64_t shift) {
  AddToEach(w.divisor, shift, w.divisorRange, w.lined);
}

bool RemainderBelowLined(const runwork& w) {
  return std::is_lt(runs::Order(Remainder(w), Lined(w)));
}

void SubtractLined(arena::frame& f, runwork& w, std::int64_t shift) {
  const std::size_t room = RunRemainderRoom(w.rest.count, w.divisor.size());
  if (room > w.rest.room) {
    const std::size_t more = std::max(room, 2 * w.rest.room);
    w.rest.runs = arena::Grow(f, w.rest.runs, w.rest.room, w.rest.count, more);
    w.rest.room = more;
  }
  SubtractRunsLinedUp(f, w.rest, {Lined(w), w.gaps, static_cast<std::int32_t>(shift)});
}

// D2 and D3 as runs, for canonical operands held as `held` says: where it
// leaves the layout to the division, the loop goes on over entries once
// runs no longer pay.
runwork RunsOf(arena::frame& call, const integers& a, const integers& b, layout held) {
  runwork w;
  w.switches = held == layout::chosen;
  w.divisorSpan = static_cast<std::size_t>(b.back() - b.front()) + 1;
  run* const divisor = arena::Take<run>(call, b.size());
  w.divisor = {divisor, runs::Gather(b, divisor)};
  w.divisorRange = ExtentOf(b);
  w.lined = arena::Take<run>(call, w.divisor.size());
  // D3. The divisor's gaps, made once: each lined-up divisor's are these
  // shifted.
  run* const gaps = arena::Take<run>(call, w.divisor.size());
  w.gaps = {gaps, runs::Gaps(w.divisor, gaps)};
  // A number has no more runs than entries.
  w.rest.room = a.size();
  w.rest.runs = arena::Take<run>(call, w.rest.room);
  w.rest.count = runs::Gather(a, w.rest.runs);
  return w;
}

// ---- The loop ----------------------------------------------------------------

// The quotient's shifts, highest first, in room from the division's frame
// that grows as they come.
struct shifts {
  std::int32_t* entries;
  std::size_t count;
  std::size_t room;
  std::size_t most;
};

inline void Note(arena::frame& call, shifts& q, std::int64_t shift) {
  if (q.count == q.room) {
    const std::size_t more = std::min(q.most, 2 * q.room);
    q.entries = arena::Grow(call, q.entries, q.room, q.count, more);
    q.room = more;
  }
  q.entries[q.count++] = Saturated(shift);
}

// D4 to D7 over the working numbers w, in either layout. Invariant: the
// remainder is a - b * (the sum of 2^s over the shifts s so far).
template <typename work>
void ShiftAndSubtract(arena::frame& call, work& w, shifts& q) {
  // D7. While the remainder is at least the divisor; on canonical operands
  // the loop ends by itself before the bound, with broken ones the bound is
  // what makes it end. It stops too where the layout no longer pays.
  while (q.count < q.most && !RemainderBelowDivisor(w) && KeepsLayout(w)) {
    // D4. Lined up under the remainder's top bit.
    std::int64_t shift = std::int64_t{RemainderTop(w)} - DivisorTop(w);
    LineUp(w, shift);
    // D5. One position down when it is above the remainder.
    if (RemainderBelowLined(w)) {
      --shift;
      LineUp(w, shift);
    }
    // D6. Subtracted, and the shift is a bit of the quotient.
    SubtractLined(call, w, shift);
    Note(call, q, shift);
  }
}

}  // namespace

// The division in a given layout; its contract is in divide.hpp.
void DivideHeld(const integers& a, const integers& b, integers& quotient, integers& remainder,
                layout held) {
  // The outputs are written only after everything is taken from the operands,
  // so either may be an operand's variable.
  // An output that becomes zero gives up its storage too, rather than keep
  // room for what it held before.
  // D1. Nothing to divide.
  if (b.empty()) {
    quotient = integers();
    remainder = integers();
    return;
  }
  if (LessBits(a, b)) {
    integers rest = CopyBits(a);
    quotient = integers();
    remainder = std::move(rest);
    return;
  }
  if (EqualBits(a, b)) {
    quotient = integers{0};
    remainder = integers();
    return;
  }

  // D2. The working numbers, and the bound on the quotient's bits: at most
  // top(a) - top(b) + 1 (above).
  arena::frame call;
  const auto most =
      static_cast<std::size_t>(std::max<std::int64_t>(0, std::int64_t{a.back()} - b.back() + 1));
  shifts q{nullptr, 0, std::min<std::size_t>(most, 256), most};
  integers newRemainder;
  // Canonical operands keep every working number canonical. The layout
  // follows the divisor: its complement is what a step lists, and a sparse
  // dividend's remainder stays sparse.
  const form operands = FormOf(a, b);
  // The divisor's span is taken on canonical operands only, where it is
  // its highest position less its lowest and cannot overflow.
  const bool overRuns =
      operands == form::canonical &&
      OverRuns(held, static_cast<std::size_t>(std::int64_t{b.back()} - b.front() + 1), b.size());
  q.entries = arena::Take<std::int32_t>(call, q.room);
  if (overRuns) {
    runwork w = RunsOf(call, a, b, held);
    ShiftAndSubtract(call, w, q);
    const std::span<const std::int32_t> rest = EntriesOfRuns(call, Remainder(w));
    if (!KeepsLayout(w) && !RemainderBelowDivisor(w) && q.count < q.most) {
      entrywork onward = EntriesOf(call, rest, b);
      ShiftAndSubtract(call, onward, q);
      newRemainder = RemainderOf(onward);
    } else {
      newRemainder.assign(rest.begin(), rest.end());
    }
  } else if (operands == form::canonical) {
    entrywork w = EntriesOf(call, a, b);
    ShiftAndSubtract(call, w, q);
    newRemainder = RemainderOf(w);
  } else {
    generalwork w = GeneralOf(call, a, b);
    ShiftAndSubtract(call, w, q);
    newRemainder = std::move(w.rest);
  }

  // D8. The shifts came out highest first. Both outputs are made before
  // either is written, so that a failed allocation leaves them as they were.
  integers newQuotient(q.entries, q.entries + q.count);
  ReverseBits(newQuotient);
  quotient = std::move(newQuotient);
  remainder = std::move(newRemainder);
}

}  // namespace positions

// ---- The public routines -----------------------------------------------------

void DivideBits(const integers& a, const integers& b, integers& quotient, integers& remainder) {
  positions::DivideHeld(a, b, quotient, remainder, positions::layout::chosen);
}

void ReverseBits(integers& a) {
  std::reverse(a.begin(), a.end());
}

}  // namespace Devedizu
