// The Windows error codes that the console meets, and the errno values a
// POSIX system gives for the same failure, so that a failure reads the same
// on every system. Plain numbers, compiled on every system, so that the
// mapping is tested everywhere and not only where wine happens to give a
// code; windows.cpp checks the numbers against the system's own names.
#pragma once

#include <cstdint>

namespace Devedizu::console::windowserrors {

inline constexpr std::uint32_t AccessDenied = 5;        // ERROR_ACCESS_DENIED
inline constexpr std::uint32_t InvalidHandle = 6;       // ERROR_INVALID_HANDLE
inline constexpr std::uint32_t HandleDiskFull = 39;     // ERROR_HANDLE_DISK_FULL
inline constexpr std::uint32_t BrokenPipe = 109;        // ERROR_BROKEN_PIPE
inline constexpr std::uint32_t DiskFull = 112;          // ERROR_DISK_FULL
inline constexpr std::uint32_t NoData = 232;            // ERROR_NO_DATA
inline constexpr std::uint32_t PipeNotConnected = 233;  // ERROR_PIPE_NOT_CONNECTED

// The errno value for a Windows error code; EIO for one without a closer
// meaning.
int ErrnoOf(std::uint32_t error);

}  // namespace Devedizu::console::windowserrors
