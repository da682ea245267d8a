// SPDX-License-Identifier: MIT
// The window's own icon, read from a PNG file, so a window shows the game's icon in the task bar
// and the window switcher even where no desktop entry names it. Used by Platform::Init only.
#pragma once

#include <string>

struct SDL_Window;

namespace engine {

// Sets the icon of `window` from the PNG at `pngFile`; false, with the reason logged, when the
// file cannot be read or is no PNG.
bool SetWindowIconFromPng(SDL_Window* window, const std::string& pngFile);

}  // namespace engine
