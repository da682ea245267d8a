// SPDX-License-Identifier: MIT
// The desktop has no page around it: SDL gives everything itself.
#include "engine/platform/BrowserPage.h"

namespace engine::browser_page {

void BeforeVideoStarts() {}
void Install() {}
void Poll(InputState&) {}
bool StartTextInput() { return false; }
bool StopTextInput() { return false; }
bool PacesFrames() { return false; }
bool Handheld() { return false; }

}  // namespace engine::browser_page
