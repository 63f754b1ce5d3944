# Holds every include of the library's sources to its layers, and fails with
# one line per include against them. Run as a script by the build:
#
#   cmake -DSOURCES=<Devedizu/src> -DPUBLIC=<Devedizu/include/Devedizu>
#         -DLAYERS=<table> -DUMBRELLAS=<names> -DBENEATH=<names> -P layers.cmake
#
# LAYERS is the table of Devedizu/CMakeLists.txt, its rows joined by '|':
# "folder : the folders it uses : the public headers it answers for", bottom
# up. UMBRELLAS names the public headers that hold all the others, which no
# folder answers for, and BENEATH the headers under the whole library (the
# console layer's, the export macro's), which any file may include; both are
# joined by '|' too.

cmake_minimum_required(VERSION 3.25)

foreach(variable SOURCES PUBLIC LAYERS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "layers.cmake needs -D${variable}")
  endif()
endforeach()

string(REPLACE "|" ";" rows "${LAYERS}")
set(folders "")
set(faults "")
foreach(row IN LISTS rows)
  string(REPLACE ":" ";" fields "${row}")
  list(LENGTH fields count)
  if(NOT count EQUAL 3)
    message(FATAL_ERROR "layers.cmake: the row '${row}' is not 'folder : uses : headers'")
  endif()
  list(GET fields 0 folder)
  list(GET fields 1 uses)
  list(GET fields 2 faces)
  string(STRIP "${folder}" folder)
  separate_arguments(uses UNIX_COMMAND "${uses}")
  separate_arguments(faces UNIX_COMMAND "${faces}")
  # A folder uses only those of the rows above its own, so the table cannot
  # hold a loop.
  foreach(used IN LISTS uses)
    if(NOT used IN_LIST folders)
      list(APPEND faults "the layers' table: ${folder} uses ${used}, which is no folder under it")
    endif()
  endforeach()
  list(APPEND folders ${folder})
  set(uses_of_${folder} ${folder} ${uses})
  foreach(face IN LISTS faces)
    if(DEFINED face_${face})
      list(APPEND faults "the layers' table: Devedizu/${face}.hpp is given to both ${face_${face}} and ${folder}")
    endif()
    set(face_${face} ${folder})
  endforeach()
endforeach()

# Holds the includes of one file to the row of `folder`; `shown` is the file
# as a fault names it. A public header may include only public headers.
function(check_includes path shown folder public)
  file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" named "${line}")
    if(named IN_LIST beneath)
      continue()
    elseif(named MATCHES "^Devedizu/([A-Za-z0-9_]+)\\.hpp$")
      set(face ${CMAKE_MATCH_1})
      if(NOT DEFINED face_${face})
        list(APPEND faults "${shown}: includes \"${named}\", which the layers' table gives to no folder")
        continue()
      endif()
      set(target ${face_${face}})
    elseif(public)
      list(APPEND faults "${shown}: includes \"${named}\", which is no public header")
      continue()
    elseif(named MATCHES "^([A-Za-z0-9_]+)/[^/]+$")
      set(target ${CMAKE_MATCH_1})
      if(NOT target IN_LIST folders)
        list(APPEND faults "${shown}: includes \"${named}\", of no folder of the layers")
        continue()
      endif()
      if(NOT EXISTS "${SOURCES}/${named}")
        list(APPEND faults "${shown}: includes \"${named}\", which is not there")
        continue()
      endif()
    else()
      # A bare name would be found beside the file that includes it, so a
      # folder's own headers are named with their folder too.
      list(APPEND faults "${shown}: includes \"${named}\" without its folder")
      continue()
    endif()
    if(NOT target IN_LIST uses_of_${folder})
      string(REPLACE ";" ", " allowed "${uses_of_${folder}}")
      list(APPEND faults "${shown}: includes \"${named}\" of ${target}/, where ${folder}/ uses ${allowed}")
    endif()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

string(REPLACE "|" ";" beneath "${BENEATH}")
string(REPLACE "|" ";" umbrellas "${UMBRELLAS}")

file(GLOB_RECURSE files RELATIVE "${SOURCES}" "${SOURCES}/*")
list(SORT files)
foreach(file IN LISTS files)
  string(FIND "${file}" "/" slash)
  if(slash EQUAL -1)
    list(APPEND faults "Devedizu/src/${file}: lies in no folder of the layers")
    continue()
  endif()
  string(SUBSTRING "${file}" 0 ${slash} folder)
  if(NOT folder IN_LIST folders)
    list(APPEND faults "Devedizu/src/${file}: ${folder}/ is no folder of the layers")
    continue()
  endif()
  check_includes("${SOURCES}/${file}" "Devedizu/src/${file}" ${folder} FALSE)
endforeach()

# A public header is held to the row of the folder that answers for it; the
# umbrellas, which hold all the others for the user, answer to none.
file(GLOB headers RELATIVE "${PUBLIC}" "${PUBLIC}/*")
list(SORT headers)
foreach(header IN LISTS headers)
  string(REGEX REPLACE "\\.hpp$" "" face "${header}")
  if(face IN_LIST umbrellas)
    continue()
  endif()
  if(NOT DEFINED face_${face})
    list(APPEND faults "Devedizu/include/Devedizu/${header}: the layers' table gives it to no folder")
    continue()
  endif()
  check_includes("${PUBLIC}/${header}" "Devedizu/include/Devedizu/${header}" ${face_${face}} TRUE)
endforeach()

foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY "${SOURCES}/${folder}")
    list(APPEND faults "the layers' table: Devedizu/src/${folder}/ is not there")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Includes against the library's layers (Devedizu/CMakeLists.txt):\n${text}")
endif()
