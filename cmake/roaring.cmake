# CRoaring, the peer of the set operations in the benchmarks (never in the
# library, the programs or the tests): found here once, and taken by the
# benchmarks as the target Roaring::roaring. Sets ROARING_FOUND;
# cmake/test-packages.cmake says what installs it when not.
include(${CMAKE_CURRENT_LIST_DIR}/imported-library.cmake)
devedizu_imported_library(ROARING Roaring::roaring roaring/roaring.h roaring)
