// SPDX-License-Identifier: MIT
#include "engine/platform/WindowPixelOrder.h"

#include <SDL.h>

namespace engine {

bool WindowKeepsBlueFirst() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) return false;
    // SDL names a packed format from its most significant byte: on a little-endian machine
    // ARGB8888 and XRGB8888 lie in memory blue first.
    const Uint32 format = SDL_GetWindowPixelFormat(window);
    return SDL_BYTEORDER == SDL_LIL_ENDIAN &&
           (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_XRGB8888);
}

}  // namespace engine
