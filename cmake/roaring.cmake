# CRoaring, the peer of the set operations in the benchmarks (never in the
# library, the programs or the tests): found here once, and taken by the
# benchmarks as the target Roaring::roaring. Sets ROARING_FOUND;
# cmake/test-packages.cmake says what installs it when not.
find_path(ROARING_INCLUDE_DIR roaring/roaring.h)
find_library(ROARING_LIBRARY roaring)
if(ROARING_INCLUDE_DIR AND ROARING_LIBRARY)
  set(ROARING_FOUND TRUE)
  if(NOT TARGET Roaring::roaring)
    # An imported target's headers come in as SYSTEM: our warnings stay ours.
    add_library(Roaring::roaring UNKNOWN IMPORTED)
    set_target_properties(Roaring::roaring PROPERTIES
      IMPORTED_LOCATION "${ROARING_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${ROARING_INCLUDE_DIR}")
  endif()
else()
  set(ROARING_FOUND FALSE)
endif()
