// Counts the heap allocations of the whole process, so a benchmark can report
// how many a pass makes.
#pragma once

#include <cstdint>

namespace alloccount {

// Allocations made through operator new since the program started.
std::uint64_t Count();

}  // namespace alloccount
