# SPDX-License-Identifier: MIT
# cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DDATADIR=... -DDATAROOTDIR=... -DMANDIR=...
#       -DDOCDIR=... [-DDESKTOP_FILE_VALIDATE=...] [-DAPPSTREAMCLI=...] [-DMAN=...] -P InstallTest.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
set(assets ${DATADIR}/plovarn/assets)
set(icons ${DATAROOTDIR}/icons/hicolor)
foreach(f ${BINDIR}/plovarn ${DATAROOTDIR}/applications/plovarn.desktop
          ${icons}/scalable/apps/plovarn.svg ${icons}/48x48/apps/plovarn.png
          ${icons}/64x64/apps/plovarn.png ${icons}/128x128/apps/plovarn.png
          ${icons}/256x256/apps/plovarn.png ${DATAROOTDIR}/metainfo/com.example.plovarn.metainfo.xml
          ${MANDIR}/man6/plovarn.6 ${DOCDIR}/LICENSE
          ${assets}/scenes/main.json ${assets}/Resources/Sounds/strike.wav
          ${assets}/Fonts/DejaVuSans-Bold.ttf ${assets}/Fonts/DejaVu-LICENSE.txt
          ${assets}/Icons/plovarn-64.png)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ ${PREFIX}/${DATAROOTDIR}/applications/plovarn.desktop desktop)
if(NOT desktop MATCHES "Exec=plovarn" OR NOT desktop MATCHES "Icon=plovarn")
  message(FATAL_ERROR "the desktop entry does not start the game with its icon")
endif()

# What desktops and software centres read passes their own checks.
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/${DATAROOTDIR}/applications/plovarn.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate:\n${out}")
  endif()
endif()
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic
                          ${PREFIX}/${DATAROOTDIR}/metainfo/com.example.plovarn.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate:\n${out}")
  endif()
endif()
# The manual page renders without a warning, naming every option of --help.
if(MAN)
  # col -b (which man itself needs) takes out the bold and underlining.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80
                          ${MAN} --warnings -l ${PREFIX}/${MANDIR}/man6/plovarn.6
                  COMMAND col -b
                  RESULT_VARIABLE rc OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
  if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man -l plovarn.6 (${rc}):\n${warnings}")
  endif()
  execute_process(COMMAND ${PREFIX}/${BINDIR}/plovarn --help OUTPUT_VARIABLE help)
  string(REGEX MATCHALL "--[a-z-]+" options "${help}")
  foreach(option ${options})
    string(FIND "${page}" "${option}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the manual page does not name ${option}:\n${page}")
    endif()
  endforeach()
  foreach(status 0 1 2 3 4)
    if(NOT page MATCHES "\n +${status} +[a-z]")
      message(FATAL_ERROR "the manual page does not give exit status ${status}:\n${page}")
    endif()
  endforeach()
endif()

# Started from an unrelated folder, with no --assets: the program finds its content through the
# installed layout.
file(MAKE_DIRECTORY ${PREFIX}/elsewhere)
execute_process(COMMAND ${PREFIX}/${BINDIR}/plovarn --headless --frames 30 --data-dir ${PREFIX}/data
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
