# GMP, the independent reference of the arithmetic in the tests, the
# benchmarks and the fuzzers (never in the library or the programs): found
# here once, and taken by everything that needs it as the target GMP::gmp.
# Sets GMP_FOUND; cmake/test-packages.cmake says what installs it when not.
include(${CMAKE_CURRENT_LIST_DIR}/imported-library.cmake)
devedizu_imported_library(GMP GMP::gmp gmp.h gmp)
# GMP's C++ class, for the tests that hold the value type natural to it: the
# target GMP::gmpxx, which brings GMP::gmp along. Sets GMPXX_FOUND.
devedizu_imported_library(GMPXX GMP::gmpxx gmpxx.h gmpxx)
if(GMPXX_FOUND AND GMP_FOUND)
  set_property(TARGET GMP::gmpxx APPEND PROPERTY INTERFACE_LINK_LIBRARIES GMP::gmp)
endif()
