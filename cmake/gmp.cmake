# GMP, the independent reference of the arithmetic in the tests, the
# benchmarks and the fuzzers (never in the library or the programs): found
# here once, and taken by everything that needs it as the target GMP::gmp.
# Sets GMP_FOUND; cmake/test-packages.cmake says what installs it when not.
find_path(GMP_INCLUDE_DIR gmp.h)
find_library(GMP_LIBRARY gmp)
if(GMP_INCLUDE_DIR AND GMP_LIBRARY)
  set(GMP_FOUND TRUE)
  if(NOT TARGET GMP::gmp)
    # An imported target's headers come in as SYSTEM: our warnings stay ours.
    add_library(GMP::gmp UNKNOWN IMPORTED)
    set_target_properties(GMP::gmp PROPERTIES
      IMPORTED_LOCATION "${GMP_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${GMP_INCLUDE_DIR}")
  endif()
else()
  set(GMP_FOUND FALSE)
endif()
