// What this build compiles for: the load-time clones, the hand-written vector kernels, the
// sanitizers.
//
// DEVEDIZU_WIDE_VECTORS marks the routines compiled for two targets: the
// digit loops of the decimal conversions, the complement walk of the
// subtraction and the product's moves of whole lists. The digit loops work
// out every digit of a pass side by side, so they run as fast as the vector
// unit is wide. The baseline of x86-64 has 16-byte vectors only; most
// processors in use have 32-byte ones (AVX2), which halve the time of a
// conversion. With
// GCC or Clang on x86-64 and the GNU C library, a routine so marked is
// compiled twice, for the baseline and for AVX2, and the loader picks the
// version that the processor can run when the program starts. Elsewhere it
// is compiled once, for the target the build names. Both versions are the
// same C++; they give the same results.
//
// The loader's choice is made by a resolver that runs while the program is
// being loaded, before any sanitizer runtime has started. ThreadSanitizer and
// MemorySanitizer instrument that resolver too, and a program built with them
// then dies before main; under them each routine is compiled once.
//
// A cloned routine is called from its own file only: a call from another
// file, to a routine that the library's visibility hides, can be linked to
// the resolver itself rather than to the version it picks.
//
// DEVEDIZU_AVX2_KERNELS: the hand-written AVX2 kernels (kernels/) are
// compiled where the clones are, and in the sanitizer builds too, so that the
// tests run them under the sanitizers; but a sanitizer build's arithmetic
// takes the portable kernel by default (DEVEDIZU_SANITIZED, kernels/choice.cpp),
// as its Windows and 64-bit ARM builds do.
//
// DEVEDIZU_AVX512_KERNELS: the hand-written AVX-512 kernel of the addition
// is compiled where the AVX2 ones are, each routine for AVX-512 by a target
// attribute of its own (no -march for the build), and run only where the
// processor has what it needs (kernels/choice.cpp).
//
// -DDEVEDIZU_NO_CLONES turns off all of it: every routine is compiled once,
// for the baseline, and the arithmetic takes the portable kernel.
// -DDEVEDIZU_NO_AVX512 turns off the AVX-512 kernel alone, so that a build
// for a measurement takes the AVX2 kernel on a processor that has both.
#pragma once

#include <cstddef>  // defines __GLIBC__ where there is one

#if defined(__SANITIZE_THREAD__)
#define DEVEDIZU_SANITIZER_RUNS_LATE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define DEVEDIZU_SANITIZER_RUNS_LATE 1
#endif
#endif

#if defined(__x86_64__) && defined(__GLIBC__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(DEVEDIZU_NO_CLONES) && !defined(DEVEDIZU_SANITIZER_RUNS_LATE)
#define DEVEDIZU_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define DEVEDIZU_WIDE_VECTORS
#endif

#if defined(__x86_64__) && defined(__GLIBC__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(DEVEDIZU_NO_CLONES)
#define DEVEDIZU_AVX2_KERNELS 1
#endif

#if defined(DEVEDIZU_AVX2_KERNELS) && !defined(DEVEDIZU_NO_AVX512)
#define DEVEDIZU_AVX512_KERNELS 1
#endif

#if defined(DEVEDIZU_SANITIZER_RUNS_LATE) || defined(__SANITIZE_ADDRESS__)
#define DEVEDIZU_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define DEVEDIZU_SANITIZED 1
#endif
#endif
