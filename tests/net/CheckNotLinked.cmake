# SPDX-License-Identifier: MIT
# Fails when the game (GAME) or the web request's tests (TESTS) load libcurl at start, directly
# or through another library, as the dynamic loader resolves them.
find_program(LDD ldd)
if(NOT LDD)
  message(FATAL_ERROR "ldd not found: cannot list what the programs load")
endif()
foreach(program ${GAME} ${TESTS})
  # The sanitizer settings preload the graphics driver, which is no part of the program.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_PRELOAD ${LDD} ${program}
    OUTPUT_VARIABLE loaded ERROR_VARIABLE loaded RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd ${program} failed (${status}): ${loaded}")
  endif()
  string(REGEX MATCHALL "[^\n]*libcurl[^\n]*" linked "${loaded}")
  if(linked)
    message(FATAL_ERROR "${program} loads libcurl at start:\n${linked}")
  endif()
endforeach()
message(STATUS "no libcurl at start in: ${GAME} ${TESTS}")
