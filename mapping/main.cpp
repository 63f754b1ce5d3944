// mapping: prints the demonstration of the coding between natural numbers
// and hereditarily finite sets. Arguments are ignored.
#include "console.hpp"
#include "demo.hpp"
#include "parser.hpp"

int main() {
  Devedizu::console::Start("mapping");
  mapping::LeftBrace = "{";
  mapping::RightBrace = "}";
  mapping::RunDemo();
  return Devedizu::console::Finish();
}
