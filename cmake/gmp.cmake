# GMP, the independent reference of the arithmetic in the tests, the
# benchmarks and the fuzzers (never in the library or the programs): found
# here once, and taken by everything that needs it as the target GMP::gmp.
# Sets GMP_FOUND; cmake/test-packages.cmake says what installs it when not.
include(${CMAKE_CURRENT_LIST_DIR}/imported-library.cmake)
devedizu_imported_library(GMP GMP::gmp gmp.h gmp)
