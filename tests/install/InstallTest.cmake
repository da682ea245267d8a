# cmake -DBUILD_DIR=... -DPREFIX=... -P InstallTest.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(f bin/plovarn share/applications/plovarn.desktop share/icons/hicolor/scalable/apps/plovarn.svg
          share/plovarn/assets/scenes/main.json share/plovarn/assets/Resources/Sounds/strike.wav)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/plovarn.desktop desktop)
if(NOT desktop MATCHES "Exec=plovarn" OR NOT desktop MATCHES "Icon=plovarn")
  message(FATAL_ERROR "the desktop entry does not start the game with its icon")
endif()
# Started from an unrelated folder, with no --assets: the program finds share/plovarn/assets.
file(MAKE_DIRECTORY ${PREFIX}/elsewhere)
execute_process(COMMAND ${PREFIX}/bin/plovarn --headless --frames 30 --data-dir ${PREFIX}/data
                        --screenshot ${PREFIX}/first-frame.png
                WORKING_DIRECTORY ${PREFIX}/elsewhere
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}):\n${out}")
endif()
if(NOT EXISTS ${PREFIX}/first-frame.png OR out MATCHES "KS Error")
  message(FATAL_ERROR "the installed game did not draw its first scene cleanly:\n${out}")
endif()
file(REMOVE_RECURSE ${PREFIX})
