// The value type natural: expressions against GMP's C++ class on dense and
// sparse operands, the code that used to compile and mean something else
// (braces that listed positions, the vector's order, the distance for a
// difference, a division by zero, texts that were not numbers), the errors
// and what they leave, hashes, text both ways on streams, and aliasing.
#include <gmp.h>
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iomanip>
#include <ios>
#include <iterator>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Devedizu/Devedizu.hpp"
#include "operands.hpp"

// How a failed expectation shows a natural: its decimal text costs the square
// of its bits, so a large one is shown by its entries and highest position.
namespace Devedizu {
// GoogleTest finds this function through the argument's type, so it has to stand in the namespace
// of natural and not among the tests.
void PrintTo(const natural& x, std::ostream* out) {
  // At most 78 decimal digits come out of 256 bits. Zero has bit length 0 and takes this branch
  // too, so the other one can call back() on a list that is never empty.
  if (x.BitLength() <= 256)
    *out << x;
  else
    *out << "a number of " << x.CountOnes() << " 1-bits, the highest at " << x.Bits().back();
}
}  // namespace Devedizu

namespace naturaltests {

using Devedizu::integers;
using Devedizu::MaxPosition;
using Devedizu::natural;
using namespace Devedizu::literals;

// GMP's number with the 1-bits of x, set bit by bit from the top, and the
// positions of a GMP number's 1-bits: no decimal conversion in between.
mpz_class ToMpz(const natural& x) {
  // Starting with the highest bit lets GMP grow the number to its full size at the first step.
  // From the bottom up it would have to grow again and again.
  mpz_class z;
  for (auto p = x.Bits().rbegin(); p != x.Bits().rend(); ++p)
    mpz_setbit(z.get_mpz_t(), static_cast<mp_bitcnt_t>(*p));
  return z;
}

// The scan runs upwards, so the list comes out ascending as Bits() holds it, and zero gives an
// empty list. The number must not be negative: GMP scans those in two's complement, where the
// 1-bits never end.
integers PositionsOf(const mpz_class& z) {
  integers a;
  // mpz_scan1 answers with the largest mp_bitcnt_t when no 1-bit is left at or above the start.
  constexpr auto none = ~mp_bitcnt_t{0};
  for (mp_bitcnt_t i = mpz_scan1(z.get_mpz_t(), 0); i != none; i = mpz_scan1(z.get_mpz_t(), i + 1))
    a.push_back(static_cast<std::int32_t>(i));
  return a;
}

// `count` distinct positions, the highest from top - 64 to top - 1, the
// others anywhere below it.
integers SparseBelow(std::mt19937_64& random, std::int32_t top, std::size_t count) {
  // For top = 2^20 this first position lies between 1048512 and 1048575. A top below 64 could make
  // it negative.
  std::set<std::int32_t> chosen{top - 1 - static_cast<std::int32_t>(random() % 64)};
  // Each draw is taken modulo the highest position, so it falls below it and the highest stays the
  // one chosen first. A repeated draw leaves the set as it was and the loop draws again, so
  // `count` must not exceed the positions available.
  while (chosen.size() < count)
    chosen.insert(
        static_cast<std::int32_t>(random() % static_cast<std::uint64_t>(*chosen.rbegin())));
  // The set yields its entries ascending and without repeats, which is what FromPositions demands.
  return {chosen.begin(), chosen.end()};
}

// One row of the expression test: b serves as divisor and m as modulus, and the kind names the row
// in a failure message.
struct operands {
  const char* kind;
  natural a, b, m;  // b and m are never zero
};

// The seed is fixed and the braces below evaluate their elements from left to right, so each run
// draws the same operands and a failure can be repeated.
std::vector<operands> ExpressionOperands() {
  std::mt19937_64 random(20240917u);
  std::vector<operands> all;
  const auto dense = [&](int bits) {
    return natural::FromPositions(testoperands::RandomBits(random, bits));
  };
  // 3322 bits are about 1000 decimal digits. The size asked for b runs from 332 to 3331 bits, so b
  // can be shorter than a or about as long.
  for (int i = 0; i < 12; ++i)
    all.push_back({"dense", dense(3322), dense(332 + static_cast<int>(random() % 3000)),
                   dense(1 + static_cast<int>(random() % 400))});
  for (int i = 0; i < 6; ++i) {
    // The highest positions of any two such numbers are less than 64 apart, so a / b stays below
    // 2^64 although both operands span about a million positions.
    const auto sparse = [&](std::size_t count) {
      return natural::FromPositions(SparseBelow(random, 1 << 20, count));
    };
    all.push_back({"sparse below 2^20", sparse(40), sparse(1 + random() % 30), sparse(20)});
  }
  // A dense number over a sparse one: a quotient far shorter than the span.
  all.push_back({"dense and sparse", dense(3322),
                 natural::FromPositions(SparseBelow(random, 1 << 20, 30)), dense(200)});
  // A zero dividend or factor, with the smallest divisor and modulus that are allowed.
  all.push_back({"zero and one", 0, 1, 1});
  // Small enough to check by hand: 7 / 3 is 2 and 7 % 3 is 1, so a / b * b + a % b - a comes to 0.
  all.push_back({"small", 7, 3, 5});
  // Here a is the last value that fits in 64 bits, while b and m are the first that does not, so a
  // / b is 0 and a % b is a itself.
  all.push_back({"at 2^64", natural(std::numeric_limits<std::uint64_t>::max()),
                 natural(std::numeric_limits<std::uint64_t>::max()) + 1, natural(1) << 64});
  return all;
}

// One expression, written once and run on natural and on GMP's class.
struct expression {
  // The source text of the expression, made by the macro, so that a failure shows which one went
  // wrong.
  const char* text;
  // A plain function pointer is enough, since the macro's lambdas capture nothing and convert to
  // one.
  natural (*ours)(const natural&, const natural&, const natural&);
  // It returns a finished mpz_class. GMP's operators give expression objects that refer to their
  // operands, so the evaluation has to happen before the function returns.
  mpz_class (*gmp)(const mpz_class&, const mpz_class&, const mpz_class&);
};

// The same tokens are compiled twice, once with natural parameters and once with mpz_class ones,
// so the two sides can't drift apart. Not every expression uses b and m, hence the maybe_unused
// marks.
#define NATURAL_TEST_EXPRESSION(...)                                                               \
  expression {                                                                                     \
#__VA_ARGS__,                                                                                  \
        [](const natural& a, [[maybe_unused]] const natural& b, [[maybe_unused]] const natural& m) \
             -> natural { return __VA_ARGS__; }, [](const mpz_class& a,                            \
                                                    [[maybe_unused]] const mpz_class& b,           \
                                                    [[maybe_unused]] const mpz_class& m)           \
                                                      -> mpz_class { return __VA_ARGS__; }         \
  }

// A new row must keep each difference at zero or above, as natural throws below it: a* b - a holds
// because b is at least 1, and (a | b) - (a & b) because the union contains the intersection. Its
// divisors must not be zero either, as b, m and a + m are not.
const expression Expressions[] = {
    NATURAL_TEST_EXPRESSION((a * b + (a << 100)) / b % m),
    NATURAL_TEST_EXPRESSION(a + b),
    NATURAL_TEST_EXPRESSION((a + b) - a),
    NATURAL_TEST_EXPRESSION(a* b),
    NATURAL_TEST_EXPRESSION(a* b - a),
    NATURAL_TEST_EXPRESSION(a / b),
    NATURAL_TEST_EXPRESSION(a % b),
    NATURAL_TEST_EXPRESSION(a / b * b + a % b - a),
    NATURAL_TEST_EXPRESSION((a + m) * (b + m) / (a + m)),
    NATURAL_TEST_EXPRESSION(a& b),
    NATURAL_TEST_EXPRESSION(a | b),
    NATURAL_TEST_EXPRESSION(a ^ b),
    NATURAL_TEST_EXPRESSION((a | b) - (a & b)),
    NATURAL_TEST_EXPRESSION((a << 1000) >> 999),
    NATURAL_TEST_EXPRESSION(a >> 64),
    NATURAL_TEST_EXPRESSION(a * 3 + 7),
    NATURAL_TEST_EXPRESSION(7 + 3 * a),
    NATURAL_TEST_EXPRESSION((a + 1000) - 999),
    NATURAL_TEST_EXPRESSION(a % 1000u + 1000000007 % m),
    NATURAL_TEST_EXPRESSION(4000000000u / b + (255 & a) + (a | 1) + (a ^ 6)),
};

#undef NATURAL_TEST_EXPRESSION

// The results are compared as position lists, so a right value held in a wrong list fails as well.
TEST(NaturalExpressions, AgreeWithGmpsClass) {
  for (const operands& o : ExpressionOperands()) {
    const mpz_class a = ToMpz(o.a), b = ToMpz(o.b), m = ToMpz(o.m);
    // Hexadecimal, because GMP writes it in time linear in the bits, while some operands here have
    // about a million of them.
    SCOPED_TRACE(std::string(o.kind) + ": a = " + a.get_str(16) + ", b = " + b.get_str(16) +
                 ", m = " + m.get_str(16));
    for (const expression& e : Expressions) {
      SCOPED_TRACE(e.text);
      EXPECT_EQ(e.ours(o.a, o.b, o.m).Bits(), PositionsOf(e.gmp(a, b, m)));
    }
    // The same, step by step through the compound operators.
    natural x = o.a;
    // These four steps repeat the first expression of the table. With a = 7, b = 3 and m = 5 the
    // sum 21 + 7 * 2^100 leaves 13 modulo 15, so the quotient by 3 leaves 4 modulo 5, and x ends
    // as 4.
    x *= o.b;
    x += o.a << 100;
    x /= o.b;
    x %= o.m;
    EXPECT_EQ(x.Bits(), PositionsOf((a * b + (a << 100)) / b % m)) << o.kind;
    natural q, r;
    // Gives both results in one call, which have to match the separate / and % of GMP.
    Divide(o.a, o.b, q, r);
    EXPECT_EQ(q.Bits(), PositionsOf(a / b)) << o.kind;
    EXPECT_EQ(r.Bits(), PositionsOf(a % b)) << o.kind;
    mpz_class power;
    // For the sparse rows the fifth power reaches beyond position five million, with only 20
    // entries in its base.
    mpz_pow_ui(power.get_mpz_t(), m.get_mpz_t(), 5);
    EXPECT_EQ(Power(o.m, 5).Bits(), PositionsOf(power)) << o.kind;
    // mpz_cmp promises only the sign of its result, so it is compared with 0 to get an ordering
    // that can be matched with that of natural.
    EXPECT_EQ(o.a <=> o.b, mpz_cmp(a.get_mpz_t(), b.get_mpz_t()) <=> 0) << o.kind;
    // The decimal text costs the square of the bits: of the dense ones only.
    if (o.a.BitLength() < 4000) {
      // The limit of 4000 lets in the dense operands of 3322 bits and keeps out those near 2^20.
      EXPECT_EQ(o.a.ToText(), a.get_str(10)) << o.kind;
    }
    EXPECT_EQ(o.a.ToText(16), a.get_str(16)) << o.kind;
    // mpz_sizeinbase answers 1 for zero, where BitLength gives 0, so zero needs its own case.
    EXPECT_EQ(o.a.BitLength(), a == 0 ? 0 : mpz_sizeinbase(a.get_mpz_t(), 2)) << o.kind;
    EXPECT_EQ(o.a.CountOnes(), mpz_popcount(a.get_mpz_t())) << o.kind;
  }
}

// Each row goes up by two and back down by two, so a carry made on the way up has to be undone by
// a borrow on the way down.
TEST(NaturalExpressions, IncrementAndDecrementCarryAndBorrow) {
  // The rows include runs of 1-bits that one increment folds into a single entry: 255 becomes 256,
  // and 2^200 - 1 turns from 200 entries into one. The last row steps out of the 64-bit range.
  const natural rows[] = {0,
                          1,
                          2,
                          255,
                          natural(1) << 200,
                          (natural(1) << 200) - 1,
                          std::numeric_limits<std::uint64_t>::max()};
  for (const natural& start : rows) {
    SCOPED_TRACE(start.ToText(16));
    natural x = start;
    // The postfix forms return the old value and the prefix forms the new one. From 255, x++ gives
    // 255 and leaves 256, ++x gives 257, x-- gives 257 and leaves 256, and --x gives 255 again.
    EXPECT_EQ(x++, start);
    EXPECT_EQ(x, start + 1);
    EXPECT_EQ(++x, start + 2);
    EXPECT_EQ(x--, start + 2);
    EXPECT_EQ(--x, start);
    // Compares the list itself, which would show entries left behind by a carry or a borrow.
    EXPECT_EQ(x.Bits(), PositionsOf(ToMpz(start)));
  }
}

// --- The code that compiled and meant something else ----------------------

TEST(NaturalTraps, BracesHoldTheValueAndPositionsNeedTheirNamedRoute) {
  // The 5 in braces is a value, binary 101, so its positions are 0 and 2. Read as a list of
  // positions it would be 2^5 = 32, which is what FromPositions gives below.
  const natural braces = {5};
  const natural equals = 5;
  const natural direct{5};
  EXPECT_EQ(braces.Bits(), (integers{0, 2}));
  EXPECT_EQ(equals, braces);
  EXPECT_EQ(direct, 5);
  EXPECT_EQ(natural::FromPositions({5}), 32);
  EXPECT_EQ(natural::FromPositions({}), 0);
  // An array of positions is no value: only the named route takes one.
  static_assert(!std::is_convertible_v<integers, natural>);
  // Not being convertible would still allow an explicit constructor, so constructibility is ruled
  // out separately.
  static_assert(!std::is_constructible_v<natural, integers>);
  // Without this a bool, and with the next line a double, could slip in through the built-in
  // conversions to an integer.
  static_assert(!std::is_constructible_v<natural, bool>);
  static_assert(!std::is_constructible_v<natural, double>);
  // Conditions such as x ? ... : ... do work, so the conversion to bool exists but is explicit. An
  // implicit one would let a natural take part in built-in arithmetic as 0 or 1.
  static_assert(!std::is_convertible_v<natural, bool>);
  static_assert(!std::is_convertible_v<natural, std::uint64_t>);
  // std::vector moves its elements when it grows only if the move can't throw, and otherwise
  // copies those that can be copied.
  static_assert(std::is_nothrow_move_constructible_v<natural>);
}

// A list must ascend strictly and stay within 0 and MaxPosition. The rows break this by a repeat,
// a descent, a negative entry and one that is too high, and the message has to name the index and
// value of the offending entry.
TEST(NaturalTraps, FromPositionsRefusesArraysThatBreakTheInvariant) {
  const std::pair<integers, const char*> rows[] = {
      {{3, 3}, "entry 1 (3)"},
      {{5, 2}, "entry 1 (2)"},
      {{-1}, "entry 0 (-1)"},
      {{0, 1, 2, INT32_MAX}, "entry 3 (2147483647)"},
  };
  for (const auto& [positions, named] : rows) {
    try {
      (void)natural::FromPositions(positions);
      // Reached only if nothing was thrown, so a list that is wrongly accepted fails the test.
      ADD_FAILURE() << ::testing::PrintToString(positions) << " was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
    }
  }
  // The lowest and the highest allowed position together are accepted. MaxPosition is widened to
  // 64 bits before 1 is added.
  EXPECT_EQ(natural::FromPositions({0, MaxPosition}).BitLength(),
            static_cast<std::uint64_t>(MaxPosition) + 1);
}

// Compared entry by entry as vectors, 33 = {0, 5}, 2 = {1}, 4 = {2} and 3 = {0, 1} would come out
// as 3, 33, 2, 4. The map has to give 2, 3, 4, 33.
TEST(NaturalTraps, MapsSetsAndSortsGoInTheNumbersOrder) {
  std::map<natural, int> map;
  for (const int v : {33, 2, 4, 3})
    map[v] = v;
  std::vector<int> order;
  for (const auto& [key, value] : map) {
    EXPECT_EQ(key, value);
    order.push_back(value);
  }
  EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 33}));

  // Values whose position lists compare the other way round as vectors.
  std::mt19937_64 random(7);
  std::vector<std::uint64_t> values;
  for (int i = 0; i < 200; ++i) {
    const std::uint64_t draw = random();
    // The extra shift by 0 to 63 places spreads the values over all lengths. Plain draws would
    // nearly all have their highest bit close to 63.
    values.push_back(draw >> (random() % 64));
  }
  values.push_back(0);
  values.push_back(std::numeric_limits<std::uint64_t>::max());
  std::vector<natural> numbers(values.begin(), values.end());
  numbers.push_back(natural(1) << 64);  // above every 64-bit value
  // Built before the sort, from values in random order, so the set has to find the order by
  // itself.
  const std::set<natural> set(numbers.begin(), numbers.end());
  std::sort(numbers.begin(), numbers.end());
  std::sort(values.begin(), values.end());
  // Strong shifts leave small values that can repeat. The set drops such repeats, so they are
  // dropped here too before the sizes are compared.
  values.erase(std::unique(values.begin(), values.end()), values.end());
  // The 1 stands for 2^64, which is only among the naturals. This has to be an ASSERT, because the
  // loop below walks the set in step with the values and would run past its end if the set were
  // smaller.
  ASSERT_EQ(set.size(), values.size() + 1);
  auto in_set = set.begin();
  for (std::size_t i = 0; i < values.size(); ++i, ++in_set)
    EXPECT_EQ(*in_set, values[i]);
  EXPECT_EQ(*in_set, natural(1) << 64);
  // This vector still holds the repeated values, so equal neighbours have to count as sorted.
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_EQ(numbers.back(), natural(1) << 64);
}

// Each call must throw `E` and leave x and y as they were.
template <typename E, typename Call>
void NaturalTestRefuses(natural x, natural y, Call call) {
  // x and y are the function's own copies, so the call may work on them by reference while the
  // caller's objects stay out of it. These second copies keep the values to compare with.
  const natural x_before = x, y_before = y;
  EXPECT_THROW(call(x, y), E);
  EXPECT_EQ(x, x_before);
  EXPECT_EQ(y, y_before);
}

// Covers operands far apart, 2 - 33, and operands one apart, where 2^500 - 1 with its 500 entries
// is less than 2^500 with its single one.
TEST(NaturalTraps, ANegativeDifferenceThrowsAndLeavesTheOperands) {
  const natural two = 2, big = natural(1) << 500;
  for (const auto& [x, y] : {std::pair{two, natural(33)}, std::pair{big - 1, big}}) {
    NaturalTestRefuses<std::domain_error>(x, y, [](natural& a, natural& b) { (void)(a - b); });
    NaturalTestRefuses<std::domain_error>(x, y, [](natural& a, natural& b) { a -= b; });
  }
  // Zero has no predecessor, so both forms of the decrement have to throw and leave it zero.
  NaturalTestRefuses<std::domain_error>(0, 0, [](natural& a, natural&) { --a; });
  NaturalTestRefuses<std::domain_error>(0, 0, [](natural& a, natural&) { a--; });
  // The built-in integer stands on the left here: 2 - 5.
  NaturalTestRefuses<std::domain_error>(5, 0, [](natural& a, natural&) { (void)(2 - a); });
  EXPECT_EQ(natural(33) - 2, 31);
  EXPECT_EQ(big - big, 0);
}

// A zero dividend is among the rows, so 0 / 0 has to throw as well.
TEST(NaturalTraps, DivisionByZeroThrowsAndLeavesTheOperands) {
  for (const natural& dividend : {natural(33), natural(0), natural(1) << 1000}) {
    SCOPED_TRACE(dividend.ToText());
    const auto refuses = [&](auto call) {
      NaturalTestRefuses<std::domain_error>(dividend, 0, call);
    };
    refuses([](natural& a, natural& b) { (void)(a / b); });
    refuses([](natural& a, natural& b) { (void)(a % b); });
    refuses([](natural& a, natural& b) { a /= b; });
    refuses([](natural& a, natural& b) { a %= b; });
    refuses([](natural& a, natural&) { (void)(a / 0); });
    refuses([](natural& a, natural&) { (void)(a % 0u); });
    // The outputs are the operands themselves, so the divisor has to be checked before either
    // output is written.
    refuses([](natural& a, natural& b) { Divide(a, b, a, b); });
    // Outputs that are separate objects keep their values too when the division throws.
    natural q = 4, r = 5;
    EXPECT_THROW(Divide(dividend, 0, q, r), std::domain_error);
    EXPECT_EQ(q, 4);
    EXPECT_EQ(r, 5);
  }
}

// Positions count from 0, so the space in "42 " is at 2, and an unprintable character is shown by
// its byte value. The base prefixes 0x and 0b are not part of such a text, and an unsupported base
// is refused even when the digits would suit it.
TEST(NaturalTraps, TextsThatAreNoNumbersAreRefusedAtTheirBadPosition) {
  struct row {
    const char* text;
    int base;
    // A part that the message has to contain; the rest of its wording is left open.
    const char* says;
  };
  const row rows[] = {
      {"-5", 10, "position 0 ('-')"},
      {"1e3", 10, "position 1 ('e')"},
      {"", 10, "empty"},
      {" 42", 10, "position 0 (' ')"},
      {"42 ", 10, "position 2 (' ')"},
      {"12\n", 10, "position 2 (byte 0x0a)"},
      {"+7", 10, "position 0 ('+')"},
      {"1f", 10, "position 1 ('f')"},
      {"0x1f", 16, "position 1 ('x')"},
      {"1g", 16, "position 1 ('g')"},
      {"", 16, "empty"},
      {"0b101", 2, "position 1 ('b')"},
      {"102", 2, "position 2 ('2')"},
      {"777", 8, "base 8"},
      {"1", 0, "base 0"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.text) + " in base " + std::to_string(r.base));
    try {
      const natural x(r.text, r.base);
      ADD_FAILURE() << "read as " << ::testing::PrintToString(x);
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
    }
  }
  // Leading zeros are accepted and add nothing, and hexadecimal digits may mix upper and lower
  // case.
  EXPECT_EQ(natural("007"), 7);
  EXPECT_EQ(natural("00FfaA", 16), 0xffaa);
  EXPECT_EQ(natural("0101", 2), 5);
}

// Arithmetic, shifts, powers and bit positions refuse a negative number, whereas a comparison has
// a right answer and gives it without throwing.
TEST(NaturalTraps, NegativeBuiltInIntegersAreRefusedAndCompareBelowEveryNatural) {
  EXPECT_THROW((void)natural(-5), std::domain_error);
  // The lowest value is a case of its own, because its negation does not fit in a long long.
  EXPECT_THROW((void)natural(std::numeric_limits<long long>::min()), std::domain_error);
  const auto refuses = [](auto call) {
    NaturalTestRefuses<std::domain_error>(natural(1) << 70, 3, call);
  };
  refuses([](natural& a, natural&) { (void)(a + -1); });
  refuses([](natural& a, natural&) { (void)(a << -1); });
  refuses([](natural& a, natural&) { a >>= -1; });
  refuses([](natural& a, natural&) { (void)Power(a, -1); });
  refuses([](natural& a, natural&) { a.SetBit(-1); });
  refuses([](natural& a, natural&) { (void)a.TestBit(-2); });
  // Zero is the telling row: if -1 were converted to an unsigned 64-bit value it would be 2^64 - 1
  // and compare above zero. 2^100 would be greater even then.
  for (const natural& x : {natural(0), natural(1) << 100}) {
    EXPECT_GT(x, -1);
    EXPECT_LT(-1, x);
    EXPECT_NE(x, -1);
    EXPECT_GT(x, std::numeric_limits<std::int64_t>::min());
  }
}

// The highest position bounds the result and not only the operands. A refused operation has to
// leave both operands untouched, also when it works in place.
TEST(NaturalTraps, ResultsPastTheHighestPositionThrowAndLeaveTheOperands) {
  const natural top = natural::FromPositions({MaxPosition});
  const auto refuses = [&](auto call) { NaturalTestRefuses<std::overflow_error>(top, top, call); };
  // AddBits gives MaxPosition + 1 here; a natural never holds it.
  refuses([](natural& a, natural& b) { (void)(a + b); });
  // The operand is also the target, so the overflow has to be noticed before the number is
  // changed.
  refuses([](natural& a, natural&) { a += a; });
  refuses([](natural& a, natural&) { (void)(a * 2); });
  refuses([](natural& a, natural&) { a <<= 1; });
  refuses([](natural& a, natural&) { (void)Power(a, 2); });
  refuses([](natural& a, natural&) { a.SetBit(static_cast<std::uint64_t>(MaxPosition) + 1); });
  // Past it from an operand below MaxPosition, on either side.
  const natural half = natural::FromPositions({MaxPosition - 1});
  // Counted in units of 2^MaxPosition the two numbers are 0.5 and 1.5. Their sum is 2, one
  // position too high, and it gets there only by a carry that passes through both top positions.
  const natural threeHalves = natural::FromPositions({MaxPosition - 1, MaxPosition});
  NaturalTestRefuses<std::overflow_error>(half, threeHalves,
                                          [](natural& a, natural& b) { (void)(a + b); });
  NaturalTestRefuses<std::overflow_error>(half, threeHalves,
                                          [](natural& a, natural& b) { a += b; });
  NaturalTestRefuses<std::overflow_error>(threeHalves, half,
                                          [](natural& a, natural& b) { a += b; });
  // Just below: the right sums, whichever operand reaches MaxPosition.
  const natural below = natural::FromPositions({MaxPosition - 1});
  // A carry into MaxPosition itself is allowed. An operand that already reaches MaxPosition is no
  // reason to refuse either, as the sums after this one show.
  EXPECT_EQ((below + below).Bits(), integers{MaxPosition});
  EXPECT_EQ((top + 1).Bits(), (integers{0, MaxPosition}));
  EXPECT_EQ((1 + top).Bits(), (integers{0, MaxPosition}));
  EXPECT_EQ((top + 0).Bits(), integers{MaxPosition});
}

TEST(NaturalTraps, ConversionsToBuiltInIntegersAreChecked) {
  EXPECT_EQ(natural(0).ToUint64(), 0u);
  EXPECT_EQ(natural(std::numeric_limits<std::uint64_t>::max()).ToUint64(),
            std::numeric_limits<std::uint64_t>::max());
  // 2^64 is the smallest value that does not fit, so it has to throw and not come back cut to 0.
  EXPECT_THROW((void)(natural(1) << 64).ToUint64(), std::overflow_error);
  EXPECT_FALSE(natural(0));
  EXPECT_TRUE(natural(1) << 1000);
  EXPECT_TRUE(!natural());
}

// --- Built-in integers on either side ---------------------------------------

template <typename T>
class NaturalWithBuiltIn : public ::testing::Test {};
using naturaltest_builtins =
    ::testing::Types<char, signed char, unsigned char, short, unsigned short, int, unsigned, long,
                     unsigned long, long long, unsigned long long, char16_t, char32_t>;
// The whole test is compiled once for each of these types, so the constants in it must fit the
// narrowest, a signed char of at most 127.
TYPED_TEST_SUITE(NaturalWithBuiltIn, naturaltest_builtins);

TYPED_TEST(NaturalWithBuiltIn, MixesOnEitherSideAsItsValue) {
  // 7 fits every type, while 700 and 12800 below do not fit a char, so those results can be right
  // only if the arithmetic is done as natural.
  const TypeParam seven = 7, high = std::numeric_limits<TypeParam>::max();
  const natural x = 100;
  EXPECT_EQ(natural(high).ToUint64(), static_cast<std::uint64_t>(high));
  EXPECT_EQ(x + seven, 107);
  EXPECT_EQ(seven + x, 107);
  EXPECT_EQ(x - seven, 93);
  EXPECT_EQ(x * seven, 700);
  EXPECT_EQ(seven * x, 700);
  EXPECT_EQ(x / seven, 14);
  EXPECT_EQ(x % seven, 2);
  EXPECT_EQ(seven % x, 7);
  // 100 is binary 1100100 and 7 is 111, so the three bit operations give 100, 1100111 and 1100011,
  // that is 4, 103 and 99.
  EXPECT_EQ(x & seven, 4);
  EXPECT_EQ(seven | x, 103);
  EXPECT_EQ(x ^ seven, 99);
  EXPECT_EQ(x << seven, 12800);
  EXPECT_EQ(x >> seven, 0);
  EXPECT_EQ(Power(natural(2), seven), 128);
  EXPECT_TRUE(x.TestBit(TypeParam{2}));
  EXPECT_TRUE(seven < x && x > seven && x != seven && !(x == seven));
  EXPECT_TRUE(natural(high) == high && high == natural(high) && natural(high) <= high);
  // The 1 is added to the natural, so nothing wraps even where high is the largest 64-bit value.
  EXPECT_LT(high, natural(high) + 1);
  // The steps give 107, 749, 742, 106, 1 and at last 128.
  natural y = x;
  y += seven;
  y *= seven;
  y -= seven;
  y /= seven;
  y %= seven;
  y <<= seven;
  EXPECT_EQ(y, ((100 + 7) * 7 - 7) / 7 % 7 << 7);
  // From 128 the steps give 32, 39, 37 and 34. The 61 is binary 111101 and clears the bit of value
  // 2.
  y >>= TypeParam{2};
  y |= seven;
  y &= TypeParam{61};
  y ^= seven;
  EXPECT_EQ(y, ((128 >> 2 | 7) & 61) ^ 7);
}

// --- Hashes ---------------------------------------------------------------------

TEST(NaturalHash, EqualNumbersHashEqualWhicheverWayTheyWereMade) {
  // The same number is reached through decimal, hexadecimal and binary text, through arithmetic,
  // through shifts and through its positions. The hash may depend on the value alone, or equal
  // keys would be lost in an unordered set.
  const std::hash<natural> hash;
  const natural big = 123456789012345678901234567890_n;
  const natural same[] = {
      natural("123456789012345678901234567890"),
      natural("18ee90ff6c373e0ee4e3f0ad2", 16),
      big * 3 / 3,
      (big << 77) >> 77,
      natural::FromPositions(big.Bits()),
      big + 0,
      natural(ToMpz(big).get_str(2), 2),
  };
  for (const natural& x : same) {
    EXPECT_EQ(x, big);
    EXPECT_EQ(hash(x), hash(big));
  }
  // A zero that is left over from a subtraction has to hash like one made directly.
  EXPECT_EQ(hash(natural(0)), hash(natural(5) - 5));
  // Distinct numbers spread: a set of them keeps them all, and the hashes
  // of a thousand small numbers and their shifts are seldom the same.
  std::unordered_set<natural> set;
  std::unordered_set<std::size_t> hashes;
  for (int i = 1; i <= 1000; ++i) {
    set.insert(i);
    // The shifted number has the same pattern of bits 1000 places higher, so a hash that ignored
    // where the pattern lies would give both the same result.
    set.insert(natural(i) << 1000);
    hashes.insert(hash(i));
    hashes.insert(hash(natural(i) << 1000));
  }
  // 999 is already in the set, so the size has to stay at 2000.
  set.insert(natural(1000) - 1);
  EXPECT_EQ(set.size(), 2000u);
  // Hashes may collide, so up to nine of the 2000 may be missing.
  EXPECT_GT(hashes.size(), 1990u);
}

// --- Text ---------------------------------------------------------------------

TEST(NaturalText, ToTextAndTheTextConstructorRoundTripInEveryBase) {
  std::mt19937_64 random(99);
  std::vector<natural> values = {0,
                                 1,
                                 255,
                                 std::numeric_limits<std::uint64_t>::max(),
                                 natural(1) << 64,
                                 123456789012345678901234567890_n};
  for (int i = 0; i < 20; ++i)
    values.push_back(natural::FromPositions(testoperands::RandomBits(random, 3322)));
  // Its highest position is just below 65536, so the decimal text has nearly 20,000 digits. It
  // stays far below the 2^20 used elsewhere to keep the conversion short.
  values.push_back(natural::FromPositions(SparseBelow(random, 1 << 16, 50)));
  for (const natural& x : values) {
    const mpz_class z = ToMpz(x);
    for (const int base : {10, 16, 2}) {
      SCOPED_TRACE(std::to_string(base) + ": " + z.get_str(16));
      const std::string text = x.ToText(base);
      EXPECT_EQ(text, z.get_str(base));
      EXPECT_EQ(natural(text, base), x);
      // The free function has to read the same text into the very list that the constructor holds.
      EXPECT_EQ(Devedizu::TextToBits(text, base), x.Bits());
    }
  }
  // Base 8 is refused on output as it is on input, and the next line shows that a bad base is
  // refused for an empty list too.
  EXPECT_THROW((void)natural(5).ToText(8), std::invalid_argument);
  EXPECT_THROW((void)Devedizu::BitsToText({}, 36), std::invalid_argument);
}

// What a stream writes of a number with a set of flags.
template <typename T>
std::string NaturalTestWritten(const T& value, std::ios_base::fmtflags flags, int width,
                               char fill) {
  std::ostringstream out;
  // Replaces all the flags at once, so nothing of the stream's defaults is left beside the set
  // under test.
  out.flags(flags);
  out.width(width);
  out.fill(fill);
  // If the width were not reset, the bar would be padded. The 1 shows whether the flags survived:
  // with showpos it is written as +1.
  out << value << '|' << 1;  // the width holds for one output only
  return out.str();
}

std::vector<std::ios_base::fmtflags> NaturalTestFlagSets() {
  using std::ios_base;
  // Gives 4 bases times 4 adjustments times 8 combinations of the other flags, 128 sets in all.
  // Octal is left out because a natural refuses it.
  std::vector<ios_base::fmtflags> all;
  // With no base flag, or with two at once, the library writes integers in decimal, and natural
  // has to do the same.
  const ios_base::fmtflags bases[] = {ios_base::dec, ios_base::hex, ios_base::fmtflags{},
                                      ios_base::dec | ios_base::hex};
  const ios_base::fmtflags adjusts[] = {ios_base::fmtflags{}, ios_base::left, ios_base::right,
                                        ios_base::internal};
  for (const auto base : bases)
    for (const auto adjust : adjusts)
      for (int extra = 0; extra < 8; ++extra)
        all.push_back(base | adjust |
                      ((extra & 1) != 0 ? ios_base::showbase : ios_base::fmtflags{}) |
                      ((extra & 2) != 0 ? ios_base::uppercase : ios_base::fmtflags{}) |
                      ((extra & 4) != 0 ? ios_base::showpos : ios_base::fmtflags{}));
  return all;
}

TEST(NaturalText, StreamsWriteWhatTheyWriteOfAnUnsigned64BitValue) {
  // Zero matters here because showbase puts no 0x before it, and showpos must add no sign since
  // the values are unsigned.
  const std::uint64_t values[] = {
      0, 1, 9, 10, 15, 16, 255, 0xabcdef, 1000000007, std::numeric_limits<std::uint64_t>::max()};
  for (const std::uint64_t v : values)
    for (const auto flags : NaturalTestFlagSets())
      for (const int width : {0, 1, 3, 8, 30})
        for (const char fill : {' ', '*'}) {
          SCOPED_TRACE(std::to_string(v) + " flags " + std::to_string(flags) + " width " +
                       std::to_string(width) + " fill " + fill);
          EXPECT_EQ(NaturalTestWritten(natural(v), flags, width, fill),
                    NaturalTestWritten(v, flags, width, fill));
        }
}

// These numbers are beyond any built-in type, so the expected text is put together from GMP's
// digits, which carry no prefix.
TEST(NaturalText, StreamsWriteLargeNumbersAsGmpWritesThem) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 20; ++i) {
    const natural x = natural::FromPositions(testoperands::RandomBits(random, 3322));
    const mpz_class z = ToMpz(x);
    std::ostringstream dec, hex, upper;
    dec << x;
    hex << std::hex << std::showbase << x;
    upper << std::hex << std::uppercase << std::showbase << std::setw(1200) << std::setfill('.')
          << std::internal << x;
    EXPECT_EQ(dec.str(), z.get_str(10));
    EXPECT_EQ(hex.str(), x ? "0x" + z.get_str(16) : "0");
    std::string digits = z.get_str(16);
    std::transform(digits.begin(), digits.end(), digits.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    // Internal padding goes between the prefix and the digits: 831 digits and the 0X leave 367
    // dots. The size is tested first because the unsigned subtraction would wrap. Zero has no
    // prefix, so it gets 1199 dots and its digit.
    const std::string expected =
        x ? "0X" + std::string(digits.size() + 2 < 1200 ? 1200 - digits.size() - 2 : 0, '.') +
                digits
          : std::string(1199, '.') + "0";
    EXPECT_EQ(upper.str(), expected);
  }
}

TEST(NaturalText, WhatAStreamWritesItReadsBack) {
  std::mt19937_64 random(11);
  std::vector<natural> values = {0, 1, 16, std::numeric_limits<std::uint64_t>::max(),
                                 natural(1) << 64};
  for (int i = 0; i < 10; ++i)
    values.push_back(natural::FromPositions(testoperands::RandomBits(random, 2000)));
  using std::ios_base;
  for (const natural& x : values)
    for (const auto flags : NaturalTestFlagSets()) {
      // Padding that a reader skips: spaces, on either side of the whole text.
      if ((flags & ios_base::adjustfield) == ios_base::internal) continue;
      std::stringstream text;
      // Setting the flags clears skipws, so it is added again. Without it the padding would stop
      // the read.
      text.flags(flags | ios_base::skipws);
      // The semicolon ends the third number before the end of the text, so the stream stays free
      // of eofbit and the character can still be fetched afterwards.
      text << std::setw(12) << x << ' ' << std::setw(3) << x << ' ' << x << ";";
      SCOPED_TRACE(text.str());
      // 7 is none of the values above, so a number that was not read would show.
      natural first = 7, second = 7, third = 7;
      text >> first >> second >> third;
      EXPECT_FALSE(text.fail());
      EXPECT_EQ(first, x);
      EXPECT_EQ(second, x);
      EXPECT_EQ(third, x);
      EXPECT_EQ(text.get(), ';');
    }
}

// Each row checks the value, the state of the stream and what is left unread, because a reader
// that takes one character too many spoils the next read.
TEST(NaturalText, StreamsReadTheLongestRunOfDigitsOrFailLeavingTheNumber) {
  struct row {
    const char* text;
    std::ios_base::fmtflags base;
    std::uint64_t read;  // kept: 7, the number's value before the read
    // A number that runs up to the end of the text sets eofbit without failing, so the two states
    // are listed separately.
    bool fails, at_end;
    const char* rest;
  };
  using std::ios_base;
  // A prefix counts only in hexadecimal: in decimal, 0x1f reads as 0 and leaves x1f. In
  // hexadecimal a prefix without digits fails after it has been consumed, so 0xg leaves only g.
  const row rows[] = {
      {"42", ios_base::dec, 42, false, true, ""},
      {"  \n\t42 43", ios_base::dec, 42, false, false, " 43"},
      {"0042x", ios_base::dec, 42, false, false, "x"},
      {"12abc", ios_base::dec, 12, false, false, "abc"},
      {"-5", ios_base::dec, 7, true, false, "-5"},
      {"+5", ios_base::dec, 7, true, false, "+5"},
      {"", ios_base::dec, 7, true, true, ""},
      {"   ", ios_base::dec, 7, true, true, ""},
      {"x1", ios_base::dec, 7, true, false, "x1"},
      {"0x1f", ios_base::dec, 0, false, false, "x1f"},
      {"0x1f", ios_base::hex, 31, false, true, ""},
      {"0X1Fg", ios_base::hex, 31, false, false, "g"},
      {"1fG", ios_base::hex, 31, false, false, "G"},
      {"0", ios_base::hex, 0, false, true, ""},
      {"00ff", ios_base::hex, 255, false, true, ""},
      {"0x", ios_base::hex, 7, true, true, ""},
      {"0xg", ios_base::hex, 7, true, false, "g"},
      {"12", ios_base::fmtflags{}, 12, false, true, ""},
      {"12", ios_base::oct, 7, true, false, "12"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string("\"") + r.text + "\" in " + std::to_string(r.base));
    std::istringstream in(r.text);
    // With the mask only the base flags change, so skipws stays on. An empty base clears them all,
    // and the number is then read as decimal.
    in.setf(r.base, ios_base::basefield);
    // A failed read has to keep this 7, whereas the library's own integers are set to zero when no
    // digits are found.
    natural x = 7;
    in >> x;
    EXPECT_EQ(x, r.read);
    EXPECT_EQ(in.fail(), r.fails);
    EXPECT_EQ(in.eof(), r.at_end);
    in.clear();
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), r.rest);
  }
  // Without skipws a leading space is no digit.
  std::istringstream spaced(" 5");
  natural x = 7;
  spaced >> std::noskipws >> x;
  EXPECT_TRUE(spaced.fail());
  EXPECT_EQ(x, 7);
}

// A stream buffer that gives its text and then fails, as a device can.
class naturaltest_failing_buffer : public std::streambuf {
 public:
  // The get area points into this object's own string, which is initialised before the body runs.
  // The buffer therefore has to outlive the streams that read from it.
  explicit naturaltest_failing_buffer(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  // Called once the text is used up. The digits come through, and the request for the character
  // after them throws where an ordinary buffer would report the end.
  int_type underflow() override {
    throw std::runtime_error("the device failed");
  }

 private:
  std::string text_;
};

// The digits 123 arrive before the failure, so the number may be assigned only after the whole
// read has succeeded.
TEST(NaturalText, AFailingStreamBufferSetsBadbitAndLeavesTheNumber) {
  naturaltest_failing_buffer quiet("123");
  std::istream in(&quiet);
  natural x = 7;
  in >> x;
  EXPECT_TRUE(in.bad());
  EXPECT_EQ(x, 7);
  naturaltest_failing_buffer loud("123");
  std::istream asking(&loud);
  // With badbit in the mask the failure has to come out as ios_base::failure; the buffer's own
  // runtime_error would not match.
  asking.exceptions(std::ios_base::badbit);
  EXPECT_THROW(asking >> x, std::ios_base::failure);
  EXPECT_EQ(x, 7);
}

// These routines take a raw list, which may hold repeats, descents and negative entries that a
// natural never has. Whatever the conversions make of such a list, the stream version has to write
// the same.
TEST(NaturalText, TheTextRoutinesWriteArraysThatBreakTheInvariantAsTheConversionsDo) {
  const integers rows[] = {{5, 3, 5, -1}, {-7}, {3, -1}, {0, -1, 4}, {70, 2, 2}};
  for (const integers& a : rows) {
    SCOPED_TRACE(::testing::PrintToString(a));
    std::ostringstream dec, hex;
    Devedizu::WriteBitsText(dec, a);
    hex << std::hex;
    Devedizu::WriteBitsText(hex, a);
    EXPECT_EQ(dec.str(), Devedizu::BitsToDecimal(a));
    EXPECT_EQ(hex.str(), Devedizu::BitsToHex(a));
    // Streams have no flag for binary, so base 2 is compared through BitsToText.
    EXPECT_EQ(Devedizu::BitsToText(a, 2), Devedizu::BitsToBinary(a));
  }
}

// The failure has to leave no partial output and no padding, and the width is used up as by any
// other output, so that it does not carry over to the next one.
TEST(NaturalText, OctalIsRefusedOnTheStream) {
  std::ostringstream out;
  out << std::oct << std::setw(10) << natural(8);
  EXPECT_TRUE(out.fail());
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(out.width(), 0);
  // A stream in a failed state writes nothing more.
  std::ostringstream failed;
  // The stream is already in a failed state when the output begins, and the flags ask for nothing
  // unusual, so only that state can hold the text back.
  failed.setstate(std::ios_base::failbit);
  failed << natural(5);
  EXPECT_EQ(failed.str(), "");
}

// The suffix takes the literal as its characters and not as a built-in value, so its length is not
// limited and the prefixes and digit separators reach the parser.
TEST(NaturalText, LiteralsOfAnyLengthAndTheirPrefixes) {
  EXPECT_EQ(123456789012345678901234567890_n, natural("123456789012345678901234567890"));
  EXPECT_EQ(0_n, 0);
  EXPECT_EQ(0x1F_n, 31);
  // Twenty hexadecimal digits f are 80 1-bits.
  EXPECT_EQ(0XffffFFFFffffFFFFffff_n, (natural(1) << 80) - 1);
  EXPECT_EQ(0b1010_n, 10);
  EXPECT_EQ(0B1_n, 1);
  EXPECT_EQ(1'000'000_n, 1000000);
  EXPECT_EQ(0xff'ff_n, 0xffff);
  const natural big = 1234567890123456789012345678901234567890123456789012345678901234567890_n;
  EXPECT_EQ(big.ToText(), "1234567890123456789012345678901234567890123456789012345678901234567890");
  // What C++ writes as octal or as floating is no natural literal.
  EXPECT_THROW((void)017_n, std::invalid_argument);
  // A leading zero makes the literal octal even when only zeros follow, so 00 is refused while a
  // single 0 is accepted.
  EXPECT_THROW((void)00_n, std::invalid_argument);
  EXPECT_THROW((void)1.5_n, std::invalid_argument);
  EXPECT_THROW((void)1e3_n, std::invalid_argument);
  EXPECT_THROW((void)0x1p3_n, std::invalid_argument);
  // Called directly, the parser can also be given texts that no literal could hold, such as an
  // empty one. Positions count the prefix and the separators: the point in 1'0.5 is at 3.
  const std::pair<const char*, const char*> refused[] = {
      {"1'0.5", "position 3 ('.')"},
      {"0x", "no digits"},
      {"0b12", "position 3 ('2')"},
      {"", "no digits"},
      {"017", "octal"},
      {"1e3", "position 1 ('e')"},
  };
  for (const auto& [literal, says] : refused) {
    try {
      (void)Devedizu::LiteralToBits(literal);
      ADD_FAILURE() << literal << " was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
    }
  }
}

// --- Bits and aliasing ----------------------------------------------------------

TEST(NaturalBits, TestSetAndClearAgreeWithGmp) {
  std::mt19937_64 random(3);
  for (int i = 0; i < 20; ++i) {
    natural x = natural::FromPositions(testoperands::RandomBits(random, 700));
    mpz_class z = ToMpz(x);
    for (int step = 0; step < 50; ++step) {
      // Positions go up to 799 while the numbers start with about 700 bits, so bits are also set
      // above the highest entry and cleared where there is none.
      const auto position = static_cast<std::uint32_t>(random() % 800);
      EXPECT_EQ(x.TestBit(position), mpz_tstbit(z.get_mpz_t(), position) == 1);
      if (random() % 2 == 0) {
        x.SetBit(position);
        mpz_setbit(z.get_mpz_t(), position);
      } else {
        x.ClearBit(position);
        mpz_clrbit(z.get_mpz_t(), position);
      }
      // The whole list is compared after each change, and the test stops at the first step that
      // goes wrong, before later steps can hide it.
      ASSERT_EQ(x.Bits(), PositionsOf(z));
    }
  }
  // Testing or clearing a position beyond MaxPosition is no error, since the bit is simply 0
  // there. Only setting it throws.
  EXPECT_FALSE(natural(5).TestBit(std::numeric_limits<std::uint64_t>::max()));
  EXPECT_EQ(natural(5).ClearBit(std::numeric_limits<std::uint64_t>::max()), 5);
  EXPECT_EQ(natural(0).BitLength(), 0u);
  EXPECT_EQ(natural(0).CountOnes(), 0u);
}

TEST(NaturalBits, PositionsMoveOutWithoutACopy) {
  // The shift binds more tightly than the |, so this is 2^100 + 5, with the positions 0, 2 and
  // 100.
  natural x = natural(1) << 100 | 5;
  // The address of the list's storage: if it is the same after each move, the entries were handed
  // over and not copied.
  const std::int32_t* entries = x.Bits().data();
  integers taken = x.TakeBits();
  EXPECT_EQ(taken.data(), entries);
  EXPECT_EQ(taken, (integers{0, 2, 100}));
  // Taking the list has to leave a valid zero behind, not an unspecified value.
  EXPECT_EQ(x, 0);
  EXPECT_TRUE(x.Bits().empty());
  // And back in through the named route, again without a copy.
  const natural back = natural::FromPositions(std::move(taken));
  EXPECT_EQ(back.Bits().data(), entries);
}

TEST(NaturalAliasing, AnOperandThatIsAlsoTheResultCountsAsItsValue) {
  std::mt19937_64 random(17);
  for (int i = 0; i < 10; ++i) {
    const natural v = natural::FromPositions(testoperands::RandomBits(random, 1 + i * 300));
    // The expected results are computed from v and w, two objects, so no aliasing can touch them.
    const natural w = v + 0;  // the same value in another object
    // Runs one operation with both parameters bound to the same x. An operation that wrote its
    // result before it had finished reading the other operand would give a different number.
    const auto same = [&](auto compound, auto binary) {
      natural x = v;
      natural& alias = x;
      compound(x, alias);
      EXPECT_EQ(x, binary(v, w)) << ::testing::PrintToString(v);
    };
    same([](natural& x, natural& y) { x += y; }, [](auto& a, auto& b) { return a + b; });
    same([](natural& x, natural& y) { x -= y; }, [](auto& a, auto& b) { return a - b; });
    same([](natural& x, natural& y) { x *= y; }, [](auto& a, auto& b) { return a * b; });
    same([](natural& x, natural& y) { x /= y; }, [](auto& a, auto& b) { return a / b; });
    same([](natural& x, natural& y) { x %= y; }, [](auto& a, auto& b) { return a % b; });
    same([](natural& x, natural& y) { x &= y; }, [](auto& a, auto& b) { return a & b; });
    same([](natural& x, natural& y) { x |= y; }, [](auto& a, auto& b) { return a | b; });
    same([](natural& x, natural& y) { x ^= y; }, [](auto& a, auto& b) { return a ^ b; });
    same([](natural& x, natural& y) { x = x * y; }, [](auto& a, auto& b) { return a * b; });
    // Here the result goes back into the right operand, and the difference has to be zero.
    same([](natural& x, natural& y) { x = y - x; }, [](auto& a, auto& b) { return a - b; });
    same([](natural& x, natural& y) { x = x / y + x % y; },
         [](auto& a, auto& b) { return a / b + a % b; });
    // Divide with outputs that are its operands, one or both.
    const natural d = v / 3 + 1;
    natural a = v, b = d;
    // The quotient replaces the dividend and the remainder replaces the divisor.
    Divide(a, b, a, b);
    EXPECT_EQ(a, v / d);
    EXPECT_EQ(b, v % d);
    a = v, b = d;
    // Now crossed over: the quotient goes into the divisor's object and the remainder into the
    // dividend's.
    Divide(a, b, b, a);
    EXPECT_EQ(b, v / d);
    EXPECT_EQ(a, v % d);
    a = v;
    // Both outputs are the same object as the dividend. The remainder has to be what it holds in
    // the end, so the order in which the two are stored is part of the behaviour.
    Divide(a, d, a, a);
    EXPECT_EQ(a, v % d);
  }
}

}  // namespace naturaltests
