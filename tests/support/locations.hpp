// Where a test program finds the programs it starts and the files it reads.
// The build defines the ones a program uses in a small source of that
// program's own (devedizu_test_locations, tests/CMakeLists.txt).
#pragma once

namespace testlocations {

extern const char* const Doderavu;
extern const char* const Mapping;
// The host program that a test of the console or the stopwatch starts.
extern const char* const Host;
// A program with a fault that the sanitizers must report.
extern const char* const Canary;
// mapping's output as it must be, byte for byte.
extern const char* const ExpectedOutput;

}  // namespace testlocations
