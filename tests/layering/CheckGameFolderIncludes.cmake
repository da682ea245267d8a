# SPDX-License-Identifier: MIT
# cmake -DROOT=<source root> -P CheckGameFolderIncludes.cmake
# Fails, listing each offending line, when a file in one of the game's folders includes a header
# of another game folder. game/MainScript.h is the one header they share: it alone may include
# the other folders' headers, and every folder may include it.
set(folders game ui data boot engage fx console)
string(JOIN "|" any_folder ${folders})
set(found "")
set(n 0)
foreach(folder ${folders})
  file(GLOB files RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  list(SORT files)
  foreach(f ${files})
    math(EXPR n "${n} + 1")
    if(f STREQUAL "game/MainScript.h")
      continue()
    endif()
    file(STRINGS ${ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${any_folder})/")
    foreach(line ${lines})
      string(REGEX MATCH "\"([a-z]+)/[^\"]+\"" included "${line}")
      set(other ${CMAKE_MATCH_1})
      if(NOT other STREQUAL folder AND NOT included STREQUAL "\"game/MainScript.h\"")
        string(STRIP "${line}" line)
        string(APPEND found "\n  ${f}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "game files include another game folder's header (only game/MainScript.h "
                      "is shared):${found}")
endif()
message(STATUS "${n} game files include other game folders only through game/MainScript.h")
