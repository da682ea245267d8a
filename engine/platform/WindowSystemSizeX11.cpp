// SPDX-License-Identifier: MIT
// The X11 backend of QueryWindowSystemSize: XGetGeometry on the window SDL created.
#include "engine/platform/WindowSystemSize.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace engine {

bool QueryWindowSystemSize(SDL_Window* window, int& width, int& height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    // Requests SDL has sent (the full-screen switch) reach the server before the question.
    XSync(display, False);
    Window root;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return width > 0 && height > 0;
}

}  // namespace engine
