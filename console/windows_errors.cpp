// The mapping of Windows error codes to errno values.
#include "windows_errors.hpp"

#include <cerrno>

namespace Devedizu::console::windowserrors {

int ErrnoOf(std::uint32_t error) {
  switch (error) {
    case BrokenPipe:
    case NoData:            // the pipe's reader has closed its end
    case PipeNotConnected:  // what wine gives for a POSIX pipe without a reader
      return EPIPE;
    case DiskFull:
    case HandleDiskFull:
      return ENOSPC;
    case InvalidHandle:
      return EBADF;
    case AccessDenied:
      return EACCES;
    default:
      return EIO;
  }
}

}  // namespace Devedizu::console::windowserrors
