// What the console asks of the operating system, one file per system:
// posix.cpp and windows.cpp. Descriptors are the C runtime's (0, 1 and 2 are
// the standard streams); failures are errno values, so that a failure with
// the same meaning reads the same on every system. Each call is made once: a
// call interrupted by a signal gives -1 with errno EINTR, and the shared part
// (console.cpp) makes it again.
#pragma once

#include <cstddef>
#include <ctime>

namespace Devedizu::console::platform {

// Readies the process for the console: a reader that goes away shows as a
// failed write, and the bytes pass unchanged in both directions.
void Prepare();

// Whether `fd` is a character device: a terminal or a console (or the null
// device, which is one too).
bool IsCharacterDevice(int fd);

// Writes up to `size` bytes; the number written, or -1 with errno set.
long Write(int fd, const char* data, std::size_t size);

// Reads up to `size` bytes; the number read, 0 at the end of the input (a
// missing or closed standard input included), or -1 with errno set.
long Read(int fd, char* data, std::size_t size);

// Closes `fd`; 0, or -1 with errno set.
int Close(int fd);

// The local time of `calendar`; false when the system cannot give one.
bool LocalTime(std::time_t calendar, std::tm& local);

// Calls release(value) when the calling thread ends (console.hpp).
void AtThreadExit(void (*release)(void*), void* value);

}  // namespace Devedizu::console::platform
