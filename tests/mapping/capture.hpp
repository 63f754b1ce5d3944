// Console output of a routine, captured in-process through a temporary file.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <unistd.h>

#include "console.hpp"
#include "parser.hpp"

namespace mappingtest {

// Runs `routine` with the console on a fresh temporary file, as redirected
// output, and gives every byte it wrote.
template <typename Routine>
std::string Written(Routine&& routine) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) {
    ADD_FAILURE() << "no temporary file";
    return {};
  }
  const int fd = ::fileno(file);
  console::Attach(fd, 0, false);
  std::forward<Routine>(routine)();
  console::Flush();
  std::string bytes;
  char chunk[4096];
  ssize_t n;
  for (off_t at = 0; (n = ::pread(fd, chunk, sizeof chunk, at)) > 0; at += n)
    bytes.append(chunk, static_cast<std::size_t>(n));
  std::fclose(file);
  return bytes;
}

// The parser reads the brace texts that the program's start-up sets; every
// test runs as the program does.
class Braces : public ::testing::Environment {
 public:
  void SetUp() override {
    mapping::LeftBrace = std::string("{");
    mapping::RightBrace = std::string("}");
  }
};

// Lines joined with the console's line end after each.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string joined;
  for (const std::string& line : lines)
    joined += line + "\r\n";
  return joined;
}

}  // namespace mappingtest
