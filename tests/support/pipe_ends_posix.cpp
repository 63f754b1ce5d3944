/*
 * Makes, reads, writes and checks pipe ends with POSIX calls; reading leaves its end non-blocking
 * from then on.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "pipe_ends.hpp"

namespace testpipe {

bool Make(int ends[2]) {
  return ::pipe(ends) == 0;
}

std::string ReadAvailable(int readEnd) {
  ::fcntl(readEnd, F_SETFL, ::fcntl(readEnd, F_GETFL) | O_NONBLOCK);
  std::string got;
  char chunk[4096];
  ssize_t n;
  // An empty pipe ends the loop with -1, closed writers with 0.
  while ((n = ::read(readEnd, chunk, sizeof chunk)) > 0)
    got.append(chunk, static_cast<std::size_t>(n));
  return got;
}

bool WriteAll(int writeEnd, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t n = ::write(writeEnd, bytes.data() + at, bytes.size() - at);
    // A signal came before any byte was written, so `at` stands and the same write is repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

void Close(int fd) {
  ::close(fd);
}

bool IsOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

}  // namespace testpipe
