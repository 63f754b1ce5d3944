// The mapping of Windows error codes to errno values, on every system: the
// codes are the numbers Windows documents, written out here rather than
// taken from the console's own names for them.
#include "windows_errors.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

namespace {

TEST(WindowsErrors, MapToTheErrnoOfTheSameFailure) {
  struct Case {
    const char* name;
    std::uint32_t code;
    int error;
  };
  const Case cases[] = {
      {"ERROR_ACCESS_DENIED", 5, EACCES},
      {"ERROR_INVALID_HANDLE", 6, EBADF},
      {"ERROR_HANDLE_DISK_FULL", 39, ENOSPC},
      {"ERROR_BROKEN_PIPE", 109, EPIPE},
      {"ERROR_DISK_FULL", 112, ENOSPC},
      {"ERROR_NO_DATA", 232, EPIPE},
      {"ERROR_PIPE_NOT_CONNECTED", 233, EPIPE},
      // Everything else is an input or output error.
      {"ERROR_SUCCESS", 0, EIO},
      {"ERROR_FILE_NOT_FOUND", 2, EIO},
      {"ERROR_WRITE_FAULT", 29, EIO},
      {"ERROR_READ_FAULT", 30, EIO},
      {"ERROR_GEN_FAILURE", 31, EIO},
      {"ERROR_NOT_ENOUGH_MEMORY", 8, EIO},
      {"ERROR_OPERATION_ABORTED", 995, EIO},
      {"the largest code", 0xFFFFFFFFu, EIO},
  };
  for (const Case& c : cases) {
    const int got = Devedizu::console::windowserrors::ErrnoOf(c.code);
    EXPECT_EQ(got, c.error) << c.name << " (" << c.code << ") gives \"" << std::strerror(got)
                            << "\" instead of \"" << std::strerror(c.error) << '"';
  }
}

}  // namespace
