// SPDX-License-Identifier: MIT
// What the web page around the game gives that SDL's browser backend does not: the tilt from the
// page's devicemotion events (asking iOS for the permission on the first tap), the phone's back
// gesture as the back key (the game keeps a history entry of its own), the phone's keyboard for
// typed text (a hidden text field of the page), silence while the page is hidden, and whether
// the page is on a touch device. Platform calls these; on the desktop (BrowserPageNone.cpp) they
// do nothing, so no caller tests where it runs.
#pragma once

namespace engine {

struct InputState;

namespace browser_page {

// Before SDL starts: SDL's own settings for the page (which element takes the keys).
void BeforeVideoStarts();
// Once the window is open: the page's listeners.
void Install();
// In every PumpEvents, after SDL's events: what the page gathered since the last frame.
void Poll(InputState& state);
// The page's own text field instead of SDL's text input; false where there is none (desktop).
bool StartTextInput();
bool StopTextInput();
// True where the page's refresh paces the frames (the browser): the clock must not wait.
bool PacesFrames();
// A phone or tablet (a touch screen is the main pointer).
bool Handheld();

}  // namespace browser_page
}  // namespace engine
