# SPDX-License-Identifier: MIT
# Fails, naming the files, when clang-format would change any tracked C or C++ file.
execute_process(COMMAND ${GIT} ls-files -- *.cpp *.h *.c WORKING_DIRECTORY ${ROOT}
                OUTPUT_VARIABLE files RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0)
  # Not a git checkout (an exported source tree): nothing to compare against.
  message(STATUS "not a git checkout: layout not checked")
  return()
endif()
string(STRIP "${files}" files)
string(REPLACE "\n" ";" files "${files}")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files} WORKING_DIRECTORY ${ROOT}
                RESULT_VARIABLE frc ERROR_VARIABLE report OUTPUT_QUIET)
if(NOT frc EQUAL 0)
  string(REGEX MATCHALL "[^\n:]+:[0-9]+:[0-9]+: error" places "${report}")
  set(bad "")
  foreach(p ${places})
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error$" "" f "${p}")
    list(APPEND bad ${f})
  endforeach()
  list(REMOVE_DUPLICATES bad)
  string(REPLACE ";" "\n  " list "${bad}")
  message(FATAL_ERROR "not laid out as .clang-format says (clang-format -i puts them right):\n  ${list}")
endif()
