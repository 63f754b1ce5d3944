// Doderavu: an endless battery of random long divisions. Arguments are
// ignored; it runs until it is stopped from outside.
#include "battery.hpp"
#include "console.hpp"

int main() {
  Devedizu::console::Start("Doderavu");
  Doderavu::RunBattery();
}
