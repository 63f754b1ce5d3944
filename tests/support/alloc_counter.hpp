// Counts the heap allocations of the whole process, so that a benchmark or a
// test can tell how many a routine or a pass makes, and how large. Linking alloc_counter.cpp
// replaces the global allocation functions of the whole program.
#pragma once

#include <cstdint>

namespace alloccount {

// Allocations made through operator new since the program started.
std::uint64_t Count();

// The bytes those allocations asked for, all together.
std::uint64_t Bytes();

}  // namespace alloccount
