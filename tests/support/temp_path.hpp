// Named temporary files for tests. std::tmpfile can hand two tests running
// at the same time the same file under wine; these names cannot meet.
#pragma once

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace testtemp {

// A path in the temporary folder that no other test uses; `stem` names the
// kind of file for a reader of the folder.
inline std::filesystem::path FreshPath(const char* stem) {
  static std::mt19937_64 names{std::random_device{}()};
  static std::atomic<unsigned> counter{0};
  char name[96];
  std::snprintf(name, sizeof name, "%s-%016llx-%u", stem, static_cast<unsigned long long>(names()),
                counter++);
  return std::filesystem::temp_directory_path() / name;
}

// A file holding exactly `bytes`, removed when this goes out of scope.
struct File {
  std::filesystem::path path;
  File(const char* stem, const std::string& bytes) : path(FreshPath(stem)) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

}  // namespace testtemp
