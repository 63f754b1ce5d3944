// The working storage that each thread keeps between calls: its limit, its
// size, and its give-back.
//
// The conversions and the arithmetic keep their working storage from one call
// to the next, each thread its own: once it has grown to the numbers in use,
// a call allocates only the array or text it hands back, sized to what it
// holds. Results share nothing with the kept storage. When a call ends, by
// return or by exception, with its thread keeping more than KeptStorageLimit
// bytes, all of the thread's storage is given back. A call that cannot get
// the memory it needs throws std::bad_alloc and leaves its operands and
// outputs as they were.
#pragma once

#include "Devedizu/export.hpp"

#include <cstddef>

namespace Devedizu {

// The most working storage, in bytes, that a thread keeps between calls.
inline constexpr std::size_t KeptStorageLimit = std::size_t{4} << 20;

// The bytes of working storage that the calling thread keeps, at most
// KeptStorageLimit between calls.
DEVEDIZU_API std::size_t KeptStorage();

// Gives back all the working storage that the calling thread keeps; the next
// call on the thread allocates it again.
DEVEDIZU_API void GiveBackStorage();

}  // namespace Devedizu
