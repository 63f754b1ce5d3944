// The demonstration's sections in order, and its arithmetic lines.
#include "demo.hpp"

#include <optional>
#include <string>

#include "console.hpp"
#include "operation.hpp"
#include "parser.hpp"
#include "sets.hpp"
#include "ternary.hpp"

namespace mapping {

void ShowOperation(char op, std::int32_t a, std::int32_t b) {
  const std::string sa = NumberToSet(a);
  const std::string sb = NumberToSet(b);
  const std::optional<std::int32_t> result = Operate(op, a, b);
  // A missing result leaves this text empty, while a result of 0 gives "{}", so the two stay
  // distinct.
  const std::string shown = result ? NumberToSet(*result) : std::string();
  Devedizu::console::WriteLine(a, op, b, " = ", sa, op, sb, " = ", shown);
}

void ShowArithmetic() {
  ShowOperation('+', 1, 2);
  ShowOperation('*', 1, 2);
  ShowOperation('-', 3, 2);
  ShowOperation('/', 9, 3);
}

void RunDemo() {
  ShowRange(24);
  Devedizu::console::WriteLine();
  ShowNumber(166);
  Devedizu::console::WriteLine();
  // Also turns the trace off, so the parsing done by the program sections below adds no trace
  // lines.
  ShowSamples();
  Devedizu::console::WriteLine();
  // The level peaks at 2, so the depth is 3; the run builds {{}{{}}{{{}}}}, whose elements 0, 1
  // and 2 read back as 7.
  ShowProgram("0202211");
  Devedizu::console::WriteLine();
  ShowValidPrograms();
  Devedizu::console::WriteLine();
  ShowAllPrograms();
  Devedizu::console::WriteLine();
  ShowArithmetic();
}

}  // namespace mapping
