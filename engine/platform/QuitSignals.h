// SPDX-License-Identifier: MIT
// The termination signals (SIGTERM from a session manager or `kill`, SIGINT from Ctrl+C, SIGHUP
// when the terminal the game was started from closes) turned into an ordinary quit request: the
// handler only raises a flag, and the main loop, seeing it at the start of a frame, ends the run
// the same way as closing the window, so the program's close-time work still runs before the
// saved data is closed. A log written into a pipe nobody reads any more (the terminal's gone)
// fails that write instead of ending the program (SIGPIPE is ignored).
#pragma once

namespace engine {

// Installs the handlers (after the window system has set up its own, which they replace).
void InstallQuitSignalHandlers();
// Whether a termination signal has arrived since the handlers were installed.
bool QuitSignalReceived();

}  // namespace engine
