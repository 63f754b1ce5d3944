// Counts the heap allocations of the whole process, so that a benchmark or a
// test can tell how many a routine or a pass makes and how large, and makes a
// chosen one fail, so that a test can see what a routine does when memory
// runs out. Linking alloc_counter.cpp replaces the global allocation
// functions of the whole program.
#pragma once

#include <cstdint>

namespace alloccount {

// Allocations made through operator new since the program started.
std::uint64_t Count();

// The bytes those allocations asked for, all together.
std::uint64_t Bytes();

// Makes the k-th allocation from now throw std::bad_alloc, as an exhausted
// heap would; 0 makes none fail. The failure happens once.
void FailAt(std::uint64_t k);

}  // namespace alloccount
