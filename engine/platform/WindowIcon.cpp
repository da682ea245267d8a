// SPDX-License-Identifier: MIT
#include "engine/platform/WindowIcon.h"

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"

#include <SDL.h>

// The decoder's functions stay private to this file, so another user of the same header in the
// program (or its tests) keeps its own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <memory>

namespace engine {

bool SetWindowIconFromPng(SDL_Window* window, const std::string& pngFile) {
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(pngFile.c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) {
        Log::Error("window icon " + Printable(pngFile) + " not read: " + stbi_failure_reason());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("window icon " + Printable(pngFile) + ": " + SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, surface);  // SDL keeps a copy
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace engine
