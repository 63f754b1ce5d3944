#include "demo.hpp"

#include <limits>
#include <optional>
#include <string>

#include "console.hpp"
#include "parser.hpp"
#include "sets.hpp"
#include "ternary.hpp"

namespace mapping {
namespace {

// The result of a op b, or nothing when there is none to show. Sum,
// difference and product are taken in uint32_t, where wrapping around is
// defined, and read back as two's complement.
std::optional<std::int32_t> Operate(char op, std::int32_t a, std::int32_t b) {
  const auto ua = static_cast<std::uint32_t>(a);
  const auto ub = static_cast<std::uint32_t>(b);
  switch (op) {
    case '+':
      return static_cast<std::int32_t>(ua + ub);
    case '-':
      return static_cast<std::int32_t>(ua - ub);
    case '*':
      return static_cast<std::int32_t>(ua * ub);
    case '/':
      if (b == 0) return std::nullopt;
      // The one quotient that does not fit, 2^31, wraps as a sum would.
      if (a == std::numeric_limits<std::int32_t>::min() && b == -1) return a;
      return a / b;
    default:
      return std::nullopt;
  }
}

}  // namespace

void ShowOperation(char op, std::int32_t a, std::int32_t b) {
  const std::string sa = NumberToSet(a);
  const std::string sb = NumberToSet(b);
  const std::optional<std::int32_t> result = Operate(op, a, b);
  const std::string shown = result ? NumberToSet(*result) : std::string();
  console::WriteLine(a, op, b, " = ", sa, op, sb, " = ", shown);
}

void ShowArithmetic() {
  ShowOperation('+', 1, 2);
  ShowOperation('*', 1, 2);
  ShowOperation('-', 3, 2);
  ShowOperation('/', 9, 3);
}

void RunDemo() {
  ShowRange(24);
  console::WriteLine();
  ShowNumber(166);
  console::WriteLine();
  ShowSamples();
  console::WriteLine();
  ShowProgram("0202211");
  console::WriteLine();
  ShowValidPrograms();
  console::WriteLine();
  ShowAllPrograms();
  console::WriteLine();
  ShowArithmetic();
}

}  // namespace mapping
