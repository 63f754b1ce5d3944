// The library's check of an inner routine's precondition: on in debug and sanitizer builds,
// compiled out in release ones.
//
// An inner routine's contract says what its caller must ensure: room for the result, the slack
// after a working array, an input that is not empty. Where that is cheap to state, the routine
// states it as DEVEDIZU_REQUIRE(condition); a build that checks (DEVEDIZU_CHECKS) then ends the
// program at the first call that breaks it, with the condition and its place on standard error,
// before any memory is touched on the strength of it. No input of a public routine, canonical or
// not, ever breaks one: a requirement that fails is a fault of the library.
//
// The checks are on where NDEBUG is not set (a Debug build) and in the sanitizer builds, which
// set it (RelWithDebInfo) but are where the tests look for faults; a release build compiles
// them out, and the condition is then not evaluated.
#pragma once

#include "core/targets.hpp"

#if !defined(NDEBUG) || defined(DEVEDIZU_SANITIZED)
#define DEVEDIZU_CHECKS 1
#endif

namespace Devedizu::require {

// Writes which requirement failed and where on standard error, and ends the program by
// std::abort.
[[noreturn]] void Broken(const char* condition, const char* file, int line) noexcept;

// True when the library was built with its checks on: what a test of a check asks before it
// breaks a requirement on purpose.
bool Checked();

}  // namespace Devedizu::require

#if defined(DEVEDIZU_CHECKS)
#define DEVEDIZU_REQUIRE(condition) \
  ((condition) ? static_cast<void>(0) : ::Devedizu::require::Broken(#condition, __FILE__, __LINE__))
#else
// Unevaluated, so that what only a requirement reads still counts as read.
#define DEVEDIZU_REQUIRE(condition) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
