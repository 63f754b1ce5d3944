// Which Devedizu a program runs with: the version of the headers it was
// compiled with and that of the library it is linked with, which must agree.
// Prints the version, or both when they differ, and exits accordingly.
#include <Devedizu/Devedizu.hpp>

#include <iostream>

int main() {
  const Devedizu::version headers = {DEVEDIZU_VERSION_MAJOR, DEVEDIZU_VERSION_MINOR,
                                     DEVEDIZU_VERSION_PATCH};
  const Devedizu::version linked = Devedizu::LinkedVersion();
  const auto print = [](const Devedizu::version& v) {
    std::cout << v.major << '.' << v.minor << '.' << v.patch;
  };
  if (linked == headers) {
    print(linked);
    std::cout << '\n';
    return 0;
  }
  std::cout << "headers ";
  print(headers);
  std::cout << ", library ";
  print(linked);
  std::cout << '\n';
  return 1;
}
