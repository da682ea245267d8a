# SPDX-License-Identifier: MIT
# The browser build's libraries: SDL2, SDL2_mixer, Bullet and SQLite built for WebAssembly by
# scripts/web-deps, each in a prefix of its own (named in the initial cache that script writes),
# and the header-only nlohmann-json and stb from the system's headers, seen through a folder that
# holds only them. Each becomes the imported target the desktop build gets from pkg-config or a
# find module, under the same name, so the engine's libraries link them without knowing which
# build they are in. WebGL and the browser's own facilities come with emscripten.
foreach(dep SDL2 MIXER BULLET SQLITE HEADERS)
  if(NOT PLOVARN_WEB_${dep} OR NOT IS_DIRECTORY "${PLOVARN_WEB_${dep}}")
    message(FATAL_ERROR "PLOVARN_WEB_${dep} is not set: configure the browser build through scripts/build-web")
  endif()
endforeach()

function(plovarn_web_target name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
endfunction()

plovarn_web_target(PkgConfig::SDL2
  INCLUDES ${PLOVARN_WEB_SDL2}/include/SDL2 LIBS ${PLOVARN_WEB_SDL2}/lib/libSDL2.a)
plovarn_web_target(PkgConfig::SDL2_MIXER
  INCLUDES ${PLOVARN_WEB_MIXER}/include/SDL2 LIBS "${PLOVARN_WEB_MIXER}/lib/libSDL2_mixer.a;PkgConfig::SDL2")
set(_bullet ${PLOVARN_WEB_BULLET}/lib)
plovarn_web_target(PkgConfig::BULLET INCLUDES ${PLOVARN_WEB_BULLET}/include/bullet
  LIBS "${_bullet}/libBulletDynamics.a;${_bullet}/libBulletCollision.a;${_bullet}/libLinearMath.a")
plovarn_web_target(SQLite::SQLite3
  INCLUDES ${PLOVARN_WEB_SQLITE}/include LIBS ${PLOVARN_WEB_SQLITE}/lib/libsqlite3.a)
# The same folder holds stb, which the font reader includes as <stb/...>.
plovarn_web_target(nlohmann_json::nlohmann_json INCLUDES ${PLOVARN_WEB_HEADERS})
# WebGL 2 through emscripten's GLES3 headers; the link options are the program's (app/).
plovarn_web_target(OpenGL::OpenGL)
find_package(Threads REQUIRED)

# Emscripten's libc++ has the coroutine types only in its TS header (engine/core/Coroutine.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fcoroutines-ts>
                    $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
