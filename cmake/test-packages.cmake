# The packages that the tests, the benchmarks and the fuzzers need, looked for
# only for the trees that are built: the programs and the library need none.
# Whatever is missing stops the configuration with one message naming all of
# it and what installs it.
set(devedizu_missing "")
if(BUILD_TESTING)
  find_package(GTest QUIET)
  if(NOT TARGET GTest::gtest OR NOT TARGET GTest::gtest_main)
    list(APPEND devedizu_missing "GoogleTest (Debian's libgtest-dev), for the tests")
  endif()
endif()
if(DEVEDIZU_BENCH)
  find_package(benchmark QUIET)
  if(NOT TARGET benchmark::benchmark)
    list(APPEND devedizu_missing "Google Benchmark (libbenchmark-dev), for the benchmarks")
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/roaring.cmake)
  if(NOT ROARING_FOUND)
    list(APPEND devedizu_missing "CRoaring (libroaring-dev), the peer of the set operations' benchmarks")
  endif()
endif()
if(BUILD_TESTING OR DEVEDIZU_BENCH OR DEVEDIZU_FUZZ)
  include(${CMAKE_CURRENT_LIST_DIR}/gmp.cmake)
  if(NOT GMP_FOUND)
    list(APPEND devedizu_missing "GMP (libgmp-dev), the reference of the tests, benchmarks and fuzzers")
  endif()
  if(BUILD_TESTING AND NOT GMPXX_FOUND)
    list(APPEND devedizu_missing "GMP's C++ class (gmpxx, in libgmp-dev), the reference of the tests of natural")
  endif()
endif()

if(devedizu_missing)
  list(JOIN devedizu_missing "\n  " devedizu_missing)
  if(CMAKE_CROSSCOMPILING)
    set(devedizu_installer "scripts/cross-deps builds them for the cross builds")
  else()
    set(devedizu_installer "scripts/deps installs them")
  endif()
  message(FATAL_ERROR "Not found:\n  ${devedizu_missing}\n"
                      "${devedizu_installer}. The programs and the library need none of them: "
                      "`cmake --preset programs` builds those alone (or configure with "
                      "-DBUILD_TESTING=OFF, and without DEVEDIZU_BENCH and DEVEDIZU_FUZZ).")
endif()
