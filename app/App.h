// SPDX-License-Identifier: MIT
// The program as a whole: from parsed options to a finished run. It opens the saved data, the
// window (or the offscreen context), builds the engine with its systems, registers every
// component type, loads the first scene, and runs the main loop with the input source the options
// choose. main() calls RunApp; tests call it in-process with headless options.
#pragma once

#include <string>
#include <string_view>

#include "app/CommandLine.h"

namespace app {

// Where the game's content is: --assets, else beside the program (the build tree), else where
// the installed layout puts it relative to the program's folder (InstalledAssetsFromProgram).
// Empty when none holds a scenes/ folder.
std::string FindAssetsDir(const std::string& given, const std::string& programDir);
// The installed content's place seen from the installed program's folder, from the configured
// install directories ("../share/plovarn/assets" by default), so a moved prefix still works.
std::string_view InstalledAssetsFromProgram();
// The folder the running program is in.
std::string ProgramDir(const std::string& argv0);
// Where the saved data goes: --data-dir, else the platform's per-user data folder.
std::string FindDataDir(const std::string& given);

// Where a screenshot the player asks for (F12) goes: the pictures folder (PicturesFolder) when
// it exists, else `dataDir`; the name carries the local date and time.
std::string PlayerScreenshotPath(const std::string& dataDir);

// The exit status of a run whose saved data could not all be written before it ended.
inline constexpr int kUnsavedDataExitStatus = 5;

// Runs the game; returns the process exit code (0 on a normal end).
int RunApp(const CommandLineOptions& options, const std::string& argv0);

}  // namespace app
