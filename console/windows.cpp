// The console's system calls on Windows. The bytes go through WriteFile and
// ReadFile on the descriptors' own handles, never through the C runtime's
// text mode, which would turn every CR LF into CR CR LF. Windows errors are
// turned into the errno values a POSIX system gives for the same failure
// (windows_errors.cpp).
#include <windows.h>

#include <io.h>

#include <atomic>
#include <cerrno>

#include "platform.hpp"
#include "windows_errors.hpp"

namespace Devedizu::console::platform {
namespace {

// The handle behind `fd`, or nullptr when there is none: a program can be
// started with any standard handle missing.
HANDLE HandleOf(int fd) {
  const auto h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  // -2 is what the C runtime gives for a standard stream without a handle.
  if (h == INVALID_HANDLE_VALUE || h == reinterpret_cast<HANDLE>(-2)) return nullptr;
  return h;
}

static_assert(windowserrors::AccessDenied == ERROR_ACCESS_DENIED);
static_assert(windowserrors::InvalidHandle == ERROR_INVALID_HANDLE);
static_assert(windowserrors::HandleDiskFull == ERROR_HANDLE_DISK_FULL);
static_assert(windowserrors::BrokenPipe == ERROR_BROKEN_PIPE);
static_assert(windowserrors::DiskFull == ERROR_DISK_FULL);
static_assert(windowserrors::NoData == ERROR_NO_DATA);
static_assert(windowserrors::PipeNotConnected == ERROR_PIPE_NOT_CONNECTED);

// A single call moves at most this much, so that its count fits a DWORD.
constexpr std::size_t LargestCall = 1u << 30;

}  // namespace

void Prepare() {
  // Nothing to do: a write to a pipe without a reader fails with an error
  // on Windows, and the bytes never pass through the C runtime's text mode.
}

bool IsCharacterDevice(int fd) {
  const HANDLE h = HandleOf(fd);
  return h != nullptr && ::GetFileType(h) == FILE_TYPE_CHAR;
}

long Write(int fd, const char* data, std::size_t size) {
  const HANDLE h = HandleOf(fd);
  if (h == nullptr) {
    errno = EBADF;
    return -1;
  }
  DWORD written = 0;
  const auto piece = static_cast<DWORD>(size < LargestCall ? size : LargestCall);
  if (!::WriteFile(h, data, piece, &written, nullptr)) {
    errno = windowserrors::ErrnoOf(::GetLastError());
    return -1;
  }
  return static_cast<long>(written);
}

long Read(int fd, char* data, std::size_t size) {
  const HANDLE h = HandleOf(fd);
  if (h == nullptr) return 0;  // no standard input at all: its end
  DWORD got = 0;
  const auto piece = static_cast<DWORD>(size < LargestCall ? size : LargestCall);
  if (!::ReadFile(h, data, piece, &got, nullptr)) {
    const DWORD error = ::GetLastError();
    // A pipe whose writer has gone, or a handle that is not one: the end.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED ||
        error == ERROR_INVALID_HANDLE)
      return 0;
    errno = windowserrors::ErrnoOf(error);
    return -1;
  }
  return static_cast<long>(got);
}

int Close(int fd) {
  return ::_close(fd);
}

bool LocalTime(std::time_t calendar, std::tm& local) {
  return ::localtime_s(&local, &calendar) == 0;
}

namespace {

// What a thread asked to have released when it ends, held by the system for
// each thread in a fiber-local slot, whose callback the system calls as the
// thread ends.
std::atomic<void (*)(void*)> releaseAtExit{nullptr};

void WINAPI OnThreadEnd(void* value) {
  const auto release = releaseAtExit.load();
  if (release != nullptr && value != nullptr) release(value);
}

}  // namespace

void AtThreadExit(void (*release)(void*), void* value) {
  static const DWORD slot = ::FlsAlloc(OnThreadEnd);
  releaseAtExit.store(release);
  if (slot != FLS_OUT_OF_INDEXES) ::FlsSetValue(slot, value);
}

}  // namespace Devedizu::console::platform
