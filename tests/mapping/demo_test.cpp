/*
 * Checks the arithmetic by capturing what mapping writes and comparing whole lines, line end
 * included. The expected results come from sets written by hand, from GMP's exact arithmetic cut
 * to 32 bits, from a table of wrapped results and from the demonstration file. The table serves
 * twice: the compiler compares the numbers Operate returns, and the run-time test compares the
 * text ShowOperation writes. The numbers matter because the expected text is {} for INT32_MIN as
 * well as for 0.
 */
#include "demo.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gmp.h>
#include <gtest/gtest.h>

#include "capture.hpp"
#include "int32_ends.hpp"
#include "locations.hpp"
#include "operation.hpp"
#include "sets.hpp"

namespace {

using mappingtest::Lines;
using mappingtest::Written;

using mappingtest::Max;
using mappingtest::Min;

std::string OperationLine(char op, std::int32_t a, std::int32_t b) {
  return Written([&] { mapping::ShowOperation(op, a, b); });
}

TEST(ShowOperation, WritesTheOperandsAsNumbersAndSetsAndTheResultAsASet) {
  struct Case {
    char op;
    std::int32_t a, b;
    std::string line;
  };
  for (const Case& c : {
           Case{'+', 1, 2, "1+2 = {{}}+{{{}}} = {{},{{}}}"},
           Case{'*', 1, 2, "1*2 = {{}}*{{{}}} = {{{}}}"},
           Case{'-', 3, 2, "3-2 = {{},{{}}}-{{{}}} = {{}}"},
           Case{'/', 9, 3, "9/3 = {{},{{},{{}}}}/{{},{{}}} = {{},{{}}}"},
           Case{'/', 7, 2, "7/2 = {{},{{}},{{{}}}}/{{{}}} = {{},{{}}}"},  // truncated
           Case{'*', 0, 5, "0*5 = {}*{{},{{{}}}} = {}"},
           // Nothing to show: an unknown operator, or a division by zero.
           Case{'%', 1, 2, "1%2 = {{}}%{{{}}} = "},
           Case{'/', 5, 0, "5/0 = {{},{{{}}}}/{} = "},
           Case{'/', 0, 0, "0/0 = {}/{} = "},
           // Wrapping in 32 bits: the results are 2^31, 0 and 2^31 + 1.
           Case{'+', Max, 1, "2147483647+1 = " + mapping::NumberToSet(Max) + "+{{}} = {}"},
           Case{'*', 65536, 65536, "65536*65536 = {{{{{{}}}}}}*{{{{{{}}}}}} = {}"},
           Case{'-', Max, -2,
                "2147483647--2 = " + mapping::NumberToSet(Max) + "-" + mapping::NumberToSet(-2) +
                    " = {{}}"},
       })
    EXPECT_EQ(OperationLine(c.op, c.a, c.b), Lines({c.line})) << c.a << c.op << c.b;
}

// The exact quotient is 2^31, one more than Max, so it wraps to Min. Both Min operand and Min
// result are expected as {}.
TEST(ShowOperation, MostNegativeDividedByMinusOneWrapsLikeTheOthers) {
  EXPECT_EQ(OperationLine('/', Min, -1),
            Lines({"-2147483648/-1 = {}/" + mapping::NumberToSet(-1) + " = {}"}));
}

// The exact result of a op b from GMP, reduced to 32-bit two's complement;
// nothing for a division by zero.
std::optional<std::int32_t> Reference(char op, std::int32_t a, std::int32_t b) {
  // GMP raises an error on a zero divisor, so this case leaves before the division, and before
  // mpz_inits, so that nothing is left to clear.
  if (op == '/' && b == 0) return std::nullopt;
  mpz_t x, y, r;
  mpz_inits(x, y, r, nullptr);
  mpz_set_si(x, a);
  mpz_set_si(y, b);
  switch (op) {
    case '+':
      mpz_add(r, x, y);
      break;
    case '-':
      mpz_sub(r, x, y);
      break;
    case '*':
      mpz_mul(r, x, y);
      break;
    case '/':
      // Truncates toward zero as C++ division does: -7/2 gives -3, where a floor division would
      // give -4.
      mpz_tdiv_q(r, x, y);
      break;
  }
  // The floor remainder is never negative: -2 becomes 4294967294, whose 32 bits are those of -2.
  // Without it mpz_get_ui, which ignores the sign, would give 2.
  mpz_fdiv_r_2exp(r, r, 32);
  const auto bits = static_cast<std::uint32_t>(mpz_get_ui(r));
  mpz_clears(x, y, r, nullptr);
  return static_cast<std::int32_t>(bits);
}

TEST(ShowOperation, ResultsAgreeWithExactArithmeticWrappedToThirtyTwoBits) {
  // Values around the places where results stop fitting: 46340 squared is 2147395600 and fits,
  // 46341 squared is 2147488281 and does not. Every ordered pair is tried with each operator, zero
  // divisors included.
  const std::int32_t operands[] = {
      0,     1,     -1,     2,          -2,          3,       7,   -7,      46340, 46341,  -46341,
      65536, 65535, 100000, 0x55555555, -0x55555555, 1 << 30, Max, Max - 1, Min,   Min + 1};
  for (const char op : {'+', '-', '*', '/'}) {
    for (const std::int32_t a : operands) {
      for (const std::int32_t b : operands) {
        const std::optional<std::int32_t> result = Reference(op, a, b);
        // Both sides of this comparison use NumberToSet, so it checks the arithmetic and the
        // layout of the line, not the set notation itself, which the handwritten lines pin down. A
        // division by zero leaves nothing after the last equals sign.
        const std::string expected = std::to_string(a) + op + std::to_string(b) + " = " +
                                     mapping::NumberToSet(a) + op + mapping::NumberToSet(b) +
                                     " = " + (result ? mapping::NumberToSet(*result) : "");
        EXPECT_EQ(OperationLine(op, a, b), Lines({expected})) << a << op << b;
      }
    }
  }
}

// Operations whose exact result does not fit in 32 bits, with the result
// wrapped around.
struct WrapCase {
  char op;
  std::int32_t a, b, result;
};

// Each result is the exact one less a multiple of 2^32: Max * 2 is 2^32 - 2, which gives -2, and
// Min - 1 is -2^31 - 1, which gives Max.
constexpr WrapCase WrapCases[] = {
    {'*', 65536, 65536, 0},
    {'*', -65536, 65536, 0},
    {'*', 46341, 46341, -2147479015},  // 2^31 + 4633, less 2^32
    {'*', Max, 2, -2},
    {'*', Max, Max, 1},
    {'*', Min, -1, Min},
    {'*', Min, Min, 0},
    {'+', Max, 1, Min},
    {'+', Min, Min, 0},
    {'-', Min, 1, Max},
    {'-', Max, -2, Min + 1},
    {'/', Min, -1, Min},
};

// Compares optionals, so an operation that gives no result fails as well as one that gives a wrong
// number.
constexpr bool EveryOperationWraps() {
  for (const WrapCase c : WrapCases)
    if (mapping::Operate(c.op, c.a, c.b) != std::optional<std::int32_t>(c.result)) return false;
  return true;
}

// Evaluated by the compiler, for which a signed overflow is an error. At run
// time the machine wraps a signed product to the same bits as the unsigned
// one, so only here does a sum, difference or product taken in signed
// arithmetic fail, in every build.
static_assert(EveryOperationWraps(),
              "the arithmetic lines' operations must wrap around in unsigned arithmetic");

TEST(ShowOperation, ResultsThatDoNotFitWrapAround) {
  for (const WrapCase c : WrapCases) {
    const std::string expected = std::to_string(c.a) + c.op + std::to_string(c.b) + " = " +
                                 mapping::NumberToSet(c.a) + c.op + mapping::NumberToSet(c.b) +
                                 " = " + mapping::NumberToSet(c.result);
    EXPECT_EQ(OperationLine(c.op, c.a, c.b), Lines({expected})) << c.a << c.op << c.b;
  }
}

TEST(ShowArithmetic, WritesTheFourLines) {
  EXPECT_EQ(Written(mapping::ShowArithmetic),
            Lines({"1+2 = {{}}+{{{}}} = {{},{{}}}", "1*2 = {{}}*{{{}}} = {{{}}}",
                   "3-2 = {{},{{}}}-{{{}}} = {{}}", "9/3 = {{},{{},{{}}}}/{{},{{}}} = {{},{{}}}"}));
}

// The file is read in binary so that its CR LF line ends are compared byte for byte.
TEST(RunDemo, WritesTheExpectedDemonstration) {
  std::ifstream file(testlocations::ExpectedOutput, std::ios::binary);
  ASSERT_TRUE(file) << testlocations::ExpectedOutput;
  const std::string expected{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(Written(mapping::RunDemo), expected);
}

}  // namespace
