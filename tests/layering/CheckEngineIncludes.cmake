# SPDX-License-Identifier: MIT
# cmake -DROOT=<source root> -P CheckEngineIncludes.cmake
# Fails, listing each offending line, when a file under engine/ includes a header from the game's
# folders, the program's (app/) or the tests'.
set(forbidden "game|ui|data|boot|engage|fx|console|app|tests|tools")
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp)
list(SORT files)
set(found "")
foreach(f ${files})
  file(STRINGS ${ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${forbidden})/")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    string(APPEND found "\n  ${f}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "engine files include game or program headers:${found}")
endif()
list(LENGTH files n)
message(STATUS "${n} engine files include only engine and library headers")
