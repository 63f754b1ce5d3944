// divide, through the consumer's own shared library.
#include <iostream>

#include "division.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: divide_through_library DIVIDEND DIVISOR\n";
    return 2;
  }
  std::cout << DivideDecimal(argv[1], argv[2]) << '\n';
}
