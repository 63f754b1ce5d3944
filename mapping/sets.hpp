// Numbers written as hereditarily finite sets: n stands for the set of the
// numbers i whose bit i is 1 in n, each element written by the same rule.
#pragma once

#include <cstdint>
#include <string>

namespace mapping {

// The elements of n, each in set notation, in ascending order of their
// numbers and joined by ","; no outer braces. Only bits 0 to 30 count, so a
// negative n gives the elements of its low 31 bits; 0 gives the empty text.
// Not reentrant: all levels share one module-level flag.
std::string SetElements(std::int32_t n);

// The set notation of n: "{", SetElements(n), "}". Holds no spaces.
std::string NumberToSet(std::int32_t n);

// Writes the line "n = " followed by NumberToSet(n).
void ShowNumber(std::int32_t n);

// Writes the ShowNumber line of every i from 0 to n in ascending order;
// nothing when n is negative.
void ShowRange(std::int32_t n);

}  // namespace mapping
