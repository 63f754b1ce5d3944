// The working storage that each thread keeps between calls: what it keeps,
// its bound, its size, and its give-back.
//
// The conversions and the arithmetic keep their working storage from one call
// to the next, each thread its own: once it has grown to the numbers in use,
// a call allocates only the array or text it hands back, sized to what it
// holds, and a form that writes into the caller's array allocates nothing
// once that array has room. Results share nothing with the kept storage. A
// call that cannot get the memory it needs throws std::bad_alloc and leaves
// its operands and outputs as they were.
//
// What a thread keeps. A call here is a public routine that takes working
// storage, from its start to its end by return or by exception; one that a
// routine of the library, or a report writer, calls inside another is part
// of the outer one. The storage comes in blocks from the heap, and what a
// call needs is, summed over the blocks, the most of each that it held at
// once. When a call ends:
//   - a thread that keeps KeptStorageLimit bytes or less keeps them all;
//   - above that, it keeps at most the larger of KeptStorageLimit and
//     StorageNeedFactor times the most that one of its last
//     StorageCallsRemembered calls needed (counting the calls since it last
//     kept more than KeptStorageLimit), and gives back the blocks beyond
//     that, the ones it took last first;
//   - a call that ends by an exception, or while one is on its way up the
//     caller's stack (from a destructor), leaves the thread keeping no more
//     than KeptStorageLimit: above it, all the storage is given back.
// So a loop of big calls keeps the storage it needs from one call to the
// next, instead of handing it back to the system and taking it again, and
// StorageCallsRemembered calls that need less after it bring what is kept
// down to what they need, or to KeptStorageLimit. Storage kept above the
// limit is the thread's until then, or until GiveBackStorage(), or until
// the thread ends, when all of it goes back.
#pragma once

#include "Devedizu/export.hpp"

#include <cstddef>

namespace Devedizu {

// The storage, in bytes, that a thread keeps whatever its calls need: at or
// below it, nothing is given back but by GiveBackStorage(). A thread whose
// recent calls need no more than KeptStorageLimit / StorageNeedFactor keeps
// no more than this, and neither does one after a call that threw.
inline constexpr std::size_t KeptStorageLimit = std::size_t{4} << 20;

// How many of a thread's last calls weigh in what it keeps above
// KeptStorageLimit, and how many times the most that one of them needed it
// keeps at most.
inline constexpr std::size_t StorageCallsRemembered = 16;
inline constexpr std::size_t StorageNeedFactor = 4;

// The bytes of working storage that the calling thread keeps, its blocks as
// allocated: within the bound above once a call has ended.
DEVEDIZU_API std::size_t KeptStorage();

// Gives back all the working storage that the calling thread keeps, and
// forgets what its calls needed; the next call on the thread allocates its
// storage again. Called while a call of the thread is open (from a report
// writer), it gives back what that call does not hold and the rest when the
// call ends.
DEVEDIZU_API void GiveBackStorage();

}  // namespace Devedizu
