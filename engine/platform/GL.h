// SPDX-License-Identifier: MIT
// The one way into OpenGL for every part of the game that draws. On the desktop the context is
// OpenGL 3.3 core, made by Platform (SDL2 over GLX or EGL); calls go straight to the core
// prototypes of glcorearb.h, which libOpenGL (the vendor-neutral dispatch library) exports; it
// routes each call to whichever driver made the current context, so no loader table is needed.
// In the browser it is WebGL 2, through emscripten's OpenGL ES 3.0 headers: the drawing keeps to
// what both accept.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

namespace engine {
// The context Platform asks for: OpenGL ES 3.0 (WebGL 2) in the browser, 3.3 core elsewhere.
#if defined(__EMSCRIPTEN__)
inline constexpr bool kGLES = true;
inline constexpr int kGLMajor = 3, kGLMinor = 0;
#else
inline constexpr bool kGLES = false;
inline constexpr int kGLMajor = 3, kGLMinor = 3;
#endif
}  // namespace engine
