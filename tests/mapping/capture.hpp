// Console output of a routine, captured in-process through a named temporary
// file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "console.hpp"
#include "parser.hpp"
#include "temp_path.hpp"

namespace mappingtest {

// Runs `routine` with the console on a fresh temporary file, as redirected
// output, and gives every byte it wrote.
template <typename Routine>
std::string Written(Routine&& routine) {
  const std::filesystem::path path = testtemp::FreshPath("mapping-capture");
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (file == nullptr) {
    ADD_FAILURE() << "no temporary file at " << path;
    return {};
  }
  Devedizu::console::Attach(::fileno(file), 0, false);
  std::forward<Routine>(routine)();
  Devedizu::console::Flush();
  Devedizu::console::Attach(1, 0, false);
  std::fclose(file);
  std::ifstream written(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(written), {}};
  written.close();
  std::filesystem::remove(path);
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
