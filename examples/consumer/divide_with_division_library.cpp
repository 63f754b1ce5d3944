// A command on top of the consumer's own shared library (division_library),
// which holds Devedizu: the same division as divide_with_devedizu, with no
// call of Devedizu here.
#include <iostream>
#include <stdexcept>

#include "division_library.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: divide_with_division_library DIVIDEND DIVISOR\n";
    return 2;
  }
  try {
    std::cout << DivideDecimal(argv[1], argv[2]) << '\n';
  } catch (const std::invalid_argument& e) {
    std::cerr << "divide_with_division_library: " << e.what() << '\n';
    return 2;
  } catch (const std::overflow_error& e) {
    std::cerr << "divide_with_division_library: " << e.what() << '\n';
    return 2;
  }
}
