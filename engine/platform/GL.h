// The one way into OpenGL for every part of the game that draws. The context is desktop OpenGL
// 3.3 core, made by Platform (SDL2 over GLX or EGL). Calls go straight to the core prototypes of
// glcorearb.h, which libOpenGL (the vendor-neutral dispatch library) exports; it routes each call to
// whichever driver made the current context, so no loader table is needed.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
