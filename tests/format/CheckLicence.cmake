# SPDX-License-Identifier: MIT
# Fails, naming the files, when a tracked source file or script (C, C++, JavaScript, CSS, HTML,
# Python, CMake, shell, the desktop entry and the icon) has no "SPDX-License-Identifier: MIT"
# in its first four lines. Seed data (fuzz/corpus) and the checks' fixtures carry none.
execute_process(COMMAND ${GIT} ls-files -s WORKING_DIRECTORY ${ROOT}
                OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(STATUS "not a git checkout: licence lines not checked")
  return()
endif()
string(REPLACE "\n" ";" listing "${listing}")
set(missing "")
foreach(entry ${listing})
  if(NOT entry MATCHES "^([0-7]+) [0-9a-f]+ [0-9]+\t(.+)$")
    continue()
  endif()
  set(mode ${CMAKE_MATCH_1})
  set(file ${CMAKE_MATCH_2})
  if(file MATCHES "^(\\.ci|fuzz/corpus|tests/[^/]+/fixture)/")
    continue()
  endif()
  get_filename_component(name ${file} NAME)
  if(NOT name MATCHES "\\.(cpp|h|c|js|css|html|py|cmake|desktop|svg|supp)$"
     AND NOT name STREQUAL "CMakeLists.txt" AND NOT name STREQUAL "sanitizer-env"
     AND NOT (mode STREQUAL "100755" AND NOT name MATCHES "\\."))
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} head LIMIT_COUNT 4)
  if(NOT head MATCHES "SPDX-License-Identifier: MIT")
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  string(REPLACE ";" "\n  " list "${missing}")
  message(FATAL_ERROR "no SPDX-License-Identifier: MIT line at the top of:\n  ${list}")
endif()
