# SPDX-License-Identifier: MIT
# cmake -DPYTHON=... -DROOT=<source root> -DSCENE=main -DOUT=<scratch folder> -P CompareGenerated.cmake
# Runs tools/scenes/build_<SCENE>_scene.py into OUT and compares its file with the committed one.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(ENV{PLOVARN_SCENE_OUT} ${OUT})
execute_process(COMMAND ${PYTHON} ${ROOT}/tools/scenes/build_${SCENE}_scene.py
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tools/scenes/build_${SCENE}_scene.py failed:\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${SCENE}.json ${ROOT}/assets/scenes/${SCENE}.json
  RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "assets/scenes/${SCENE}.json differs from what tools/scenes/build_${SCENE}_scene.py "
                      "writes: run the script and commit its output (compare with ${OUT}/${SCENE}.json)")
endif()
