# A library that the tests, the benchmarks or the fuzzers take from the
# system (never the library or the programs), found by its header and its
# name and taken by everything that needs it as the imported target `target`.
# Sets <prefix>_FOUND; cmake/test-packages.cmake says what installs it when
# not.
function(devedizu_imported_library prefix target header name)
  find_path(${prefix}_INCLUDE_DIR ${header})
  find_library(${prefix}_LIBRARY ${name})
  if(${prefix}_INCLUDE_DIR AND ${prefix}_LIBRARY)
    set(${prefix}_FOUND TRUE PARENT_SCOPE)
    if(NOT TARGET ${target})
      # An imported target's headers come in as SYSTEM: our warnings stay ours.
      add_library(${target} UNKNOWN IMPORTED)
      set_target_properties(${target} PROPERTIES
        IMPORTED_LOCATION "${${prefix}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${${prefix}_INCLUDE_DIR}")
    endif()
  else()
    set(${prefix}_FOUND FALSE PARENT_SCOPE)
  endif()
endfunction()
