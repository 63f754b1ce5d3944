#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstddef>

#include "pipe_ends.hpp"

namespace testpipe {

bool Make(int ends[2]) {
  // Large enough that no test fills it: a Windows pipe cannot be read
  // without waiting, so the test never blocks on it either way.
  return ::_pipe(ends, 1 << 20, _O_BINARY) == 0;
}

std::string ReadAvailable(int readEnd) {
  std::string got;
  const auto pipe = reinterpret_cast<HANDLE>(::_get_osfhandle(readEnd));
  DWORD waiting = 0;
  while (::PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
    std::string chunk(waiting, '\0');
    const int n = ::_read(readEnd, chunk.data(), waiting);
    if (n <= 0) break;
    got.append(chunk, 0, static_cast<std::size_t>(n));
  }
  return got;
}

bool WriteAll(int writeEnd, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const int n = ::_write(writeEnd, bytes.data() + at, static_cast<unsigned>(bytes.size() - at));
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

void Close(int fd) {
  ::_close(fd);
}

bool IsOpen(int fd) {
  return ::_get_osfhandle(fd) != -1;
}

}  // namespace testpipe
