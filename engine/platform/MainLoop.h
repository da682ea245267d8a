// SPDX-License-Identifier: MIT
// Who drives the frames. On the desktop the program loops over its frames itself; in the
// browser the page's display refresh calls one frame at a time and the call returns to the page
// in between, so a run is a frame function and an end function on the heap, and RunMainLoop is
// the one place that knows which of the two drives them (MainLoopDesktop.cpp, MainLoopBrowser.cpp).
#pragma once

#include <functional>

namespace engine {

// Calls `frame` until it returns false, then `finish`, whose status is the program's exit
// status. The desktop returns it; the browser never returns (its loop runs from the page) and
// ends the page's run with it instead.
int RunMainLoop(std::function<bool()> frame, std::function<int()> finish);

}  // namespace engine
