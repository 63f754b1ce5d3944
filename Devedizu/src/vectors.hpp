// How the digit loops of the decimal conversions are compiled.
//
// Those loops work out every digit of a pass side by side, so they run as
// fast as the vector unit is wide. The baseline of x86-64 has 16-byte vectors
// only; most processors in use have 32-byte ones (AVX2), which halve the time
// of a conversion. With GCC or Clang on x86-64 and the GNU C library, a
// routine marked DEVEDIZU_WIDE_VECTORS is compiled twice, for the baseline and
// for AVX2, and the loader picks the version that the processor can run when
// the program starts. Elsewhere it is compiled once, for the target the build
// names. Both versions are the same C++; they give the same results.
#pragma once

#include <cstddef>  // defines __GLIBC__ where there is one

#if defined(__x86_64__) && defined(__GLIBC__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(DEVEDIZU_NO_CLONES)
#define DEVEDIZU_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define DEVEDIZU_WIDE_VECTORS
#endif
