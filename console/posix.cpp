// The console's system calls on Linux and other POSIX systems.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform.hpp"

namespace Devedizu::console::platform {

void Prepare() {
  // A reader that goes away must show as a failed write, not kill us silently.
  std::signal(SIGPIPE, SIG_IGN);
}

bool IsCharacterDevice(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISCHR(info.st_mode);
}

long Write(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}

long Read(int fd, char* data, std::size_t size) {
  const ssize_t n = ::read(fd, data, size);
  // A program started with standard input closed has no input at all:
  // that is its end, not a failure of a read.
  if (n < 0 && errno == EBADF) return 0;
  return n;
}

int Close(int fd) {
  return ::close(fd);
}

bool LocalTime(std::time_t calendar, std::tm& local) {
  return ::localtime_r(&calendar, &local) != nullptr;
}

namespace {

// What a thread asked to have released when it ends. The C library keeps a
// thread's thread_local storage until their destructors have all run, the
// main thread's at exit too, so this one may read itself.
struct reminder {
  void (*release)(void*) = nullptr;
  void* value = nullptr;
  reminder() = default;
  reminder(const reminder&) = delete;
  reminder& operator=(const reminder&) = delete;
  ~reminder() {
    if (release != nullptr && value != nullptr) release(value);
  }
};

thread_local reminder atExit;

}  // namespace

void AtThreadExit(void (*release)(void*), void* value) {
  atExit.release = release;
  atExit.value = value;
}

}  // namespace Devedizu::console::platform
