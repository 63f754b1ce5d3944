# The layers' check (cmake/layers.cmake) on a small tree of its own: the
# tree as it is passes, and each fault planted in it alone stops the check
# with the line that names it. The build runs the check on the library's own
# sources, where it passes; this is what shows that it would not pass them
# all.
#
#   cmake -DCHECK=<cmake/layers.cmake> -DWORK=<a folder named planted> -P planted_faults.cmake

cmake_minimum_required(VERSION 3.25)

# The tree is written afresh for each fault, in a folder emptied each time.
if(NOT WORK MATCHES "/planted$" OR NOT EXISTS "${CHECK}")
  message(FATAL_ERROR "planted_faults.cmake needs -DCHECK=<layers.cmake> and -DWORK=<.../planted>")
endif()

set(table "low : : low|middle : low : middle|side : low :|high : middle low : high")
set(tree "${WORK}/src")
set(public "${WORK}/include/Devedizu")
set(failures "")

# Writes the tree that holds to the table: each folder includes one below
# it, its own files by their folder, a public header of a folder below, and
# the one header beneath the library; the public headers include those of
# the folders under theirs, and the umbrella all of them.
function(write_tree)
  file(REMOVE_RECURSE "${WORK}")
  file(WRITE "${tree}/low/base.hpp" "#include <cstdint>\n#include \"console.hpp\"\n")
  file(WRITE "${tree}/low/base.cpp" "#include \"low/base.hpp\"\n#include \"Devedizu/low.hpp\"\n")
  file(WRITE "${tree}/middle/step.hpp" "#include \"low/base.hpp\"\n")
  file(WRITE "${tree}/middle/step.cpp"
       "#include \"middle/step.hpp\"\n#  include \"Devedizu/low.hpp\"\n")
  file(WRITE "${tree}/side/apart.cpp" "#include \"low/base.hpp\"\n")
  file(WRITE "${tree}/high/top.cpp"
       "#include \"Devedizu/high.hpp\"\n#include \"middle/step.hpp\"\n#include \"low/base.hpp\"\n")
  file(WRITE "${public}/low.hpp" "#include <cstdint>\n")
  file(WRITE "${public}/middle.hpp" "#include \"Devedizu/low.hpp\"\n")
  file(WRITE "${public}/high.hpp" "#include \"Devedizu/middle.hpp\"\n#include \"Devedizu/low.hpp\"\n")
  file(WRITE "${public}/all.hpp" "#include \"Devedizu/high.hpp\"\n#include \"Devedizu/low.hpp\"\n")
endfunction()

# Runs the check on the tree with `rows` as its table; `expected` is empty
# for a check that passes, else a line that its refusal must hold.
function(expect what rows expected)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCES=${tree} -DPUBLIC=${public} -DLAYERS=${rows} -DUMBRELLAS=all
            -DBENEATH=console.hpp -P ${CHECK}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake folds a long message over lines; the line is looked for unfolded.
  string(REGEX REPLACE "[ \t\r\n]+" " " said "${out}${err}")
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      list(APPEND failures "${what}: refused, saying: ${said}")
    endif()
  elseif(status EQUAL 0)
    list(APPEND failures "${what}: passed, where it should say: ${expected}")
  else()
    string(FIND "${said}" "${expected}" at)
    if(at EQUAL -1)
      list(APPEND failures "${what}: refused without saying: ${expected}; it said: ${said}")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Each fault: a file of the tree, a text that it takes (a new file, or one in
# place of the file's own), and what the check says.
set(faults
  "upward|src/low/up.hpp|#include \"middle/step.hpp\"|Devedizu/src/low/up.hpp: includes \"middle/step.hpp\" of middle/, where low/ uses low"
  "a folder under it that its row leaves out|src/side/across.cpp|#include \"middle/step.hpp\"|Devedizu/src/side/across.cpp: includes \"middle/step.hpp\" of middle/, where side/ uses side, low"
  "a public header above|src/middle/face.cpp|#include \"Devedizu/high.hpp\"|Devedizu/src/middle/face.cpp: includes \"Devedizu/high.hpp\" of high/"
  "indented, upward|src/low/spaced.cpp|  #  include \"high/top.cpp\"|Devedizu/src/low/spaced.cpp: includes \"high/top.cpp\" of high/"
  "a bare name of its own folder|src/middle/bare.cpp|#include \"step.hpp\"|Devedizu/src/middle/bare.cpp: includes \"step.hpp\" without its folder"
  "the umbrella header|src/high/all.cpp|#include \"Devedizu/all.hpp\"|includes \"Devedizu/all.hpp\", which the layers' table gives to no folder"
  "a file that is not there|src/high/missing.cpp|#include \"low/gone.hpp\"|includes \"low/gone.hpp\", which is not there"
  "a folder of no layer|src/high/other.cpp|#include \"misc/thing.hpp\"|includes \"misc/thing.hpp\", of no folder of the layers"
  "a file outside the folders|src/loose.cpp||Devedizu/src/loose.cpp: lies in no folder of the layers"
  "a folder outside the table|src/misc/thing.hpp||Devedizu/src/misc/thing.hpp: misc/ is no folder of the layers"
  "a public header that reaches up|include/Devedizu/low.hpp|#include \"Devedizu/middle.hpp\"|Devedizu/include/Devedizu/low.hpp: includes \"Devedizu/middle.hpp\" of middle/, where low/ uses low"
  "a public header that includes a private one|include/Devedizu/middle.hpp|#include \"low/base.hpp\"|Devedizu/include/Devedizu/middle.hpp: includes \"low/base.hpp\", which is no public header"
  "a public header of no folder|include/Devedizu/stray.hpp||Devedizu/include/Devedizu/stray.hpp: the layers' table gives it to no folder")

write_tree()
expect("the tree as it is" "${table}" "")
foreach(fault IN LISTS faults)
  string(REPLACE "|" ";" fields "${fault}")
  list(GET fields 0 what)
  list(GET fields 1 file)
  list(GET fields 2 text)
  list(GET fields 3 expected)
  write_tree()
  file(WRITE "${WORK}/${file}" "${text}\n")
  expect("${what}" "${table}" "${expected}")
endforeach()

# The table itself: a folder that uses one of a row below its own, which
# would let two folders use each other, a header given to two folders, and
# a folder of the table that is not there.
write_tree()
expect("a row that uses one after it" "low : middle : low|middle : low : middle|side : low :|high : middle low : high"
       "the layers' table: low uses middle, which is no folder under it")
expect("a public header given twice" "low : : low|middle : low : low middle|side : low :|high : middle low : high"
       "the layers' table: Devedizu/low.hpp is given to both low and middle")
expect("a folder that is not there" "${table}|empty : low :"
       "the layers' table: Devedizu/src/empty/ is not there")

file(REMOVE_RECURSE "${WORK}")
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "The layers' check:\n${text}")
endif()
