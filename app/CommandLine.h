// SPDX-License-Identifier: MIT
// The options of the plovarn program, parsed into one struct. The parser never prints and never
// exits: help, version and errors come back in the result, and main decides what to do with them.
// Values are given as "--opt VALUE" or "--opt=VALUE"; a later repeat of an option wins. The same
// table of options gives the --help text and the manual page, so none of them can drift apart.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The game modes of --play, numbered like the game's GAME_MODES.
enum class PlayMode { ThreeLives = 0, InARow = 1, TenShots = 2 };

struct CommandLineOptions {
    std::string scene;      // --scene NAME; empty: the game's first scene
    std::string dataDir;    // --data-dir DIR; empty: the per-user data folder
    std::string assetsDir;  // --assets DIR; empty: the built-in asset folder
    int width = 540;        // --size WxH, window pixels
    int height = 960;
    bool sizeGiven = false;   // --size was given: the window is exactly that size
    bool fullscreen = false;  // --fullscreen
    bool headless = false;    // --headless: offscreen GL, no audio device, links only logged
    bool realtime = false;    // --realtime: frames follow the wall clock even headless
    bool drawAll = false;     // --draw-all: a headless run draws every frame, not just those read
    std::optional<int64_t> frames;  // --frames N (N >= 1): quit after N frames
    std::optional<uint64_t> seed;   // --seed N: seed of the random numbers
    std::string inputFile;          // --input FILE: scripted input
    std::string recordFile;         // --record FILE: the run written as an input script
    std::string screenshotFile;     // --screenshot FILE: the last frame, written on exit
    std::optional<PlayMode> play;   // --play MODE: start a game at once
    std::optional<int> level;       // --level 1|2: 1 the one-hole level, 2 the three-hole level
    bool demo = false;              // --demo: the game plays by itself
    bool logSaves = false;          // --log-saves: log each saved value once it is committed
    std::string consentUrl;         // --consent-url URL: the consent provider (http or https)
    bool consentOff = false;        // --consent-url off: no consent query is sent at all
    bool verbose = false;           // --verbose: every missed frame logged, not one a second
    bool help = false;              // --help, -h
    bool version = false;           // --version, -V
};

struct CommandLineResult {
    CommandLineOptions options;
    // Empty on success, else one line naming the option, e.g. "--frames: 'ten' is not a
    // whole number".
    std::string error;
    bool ok() const { return error.empty(); }
};

// argv[0] is the program and is skipped.
CommandLineResult ParseCommandLine(int argc, const char* const argv[]);
// The arguments without the program name.
CommandLineResult ParseArguments(const std::vector<std::string_view>& args);

// One option as --help and the manual page show it.
struct OptionDoc {
    std::string_view name;       // "--frames"
    char shortName;              // 'h' for -h; 0 when there is none
    std::string_view valueName;  // "N"; empty for a switch
    std::string_view help;       // one line
};
std::span<const OptionDoc> OptionDocs();

// The program's exit statuses, each with what it means.
struct ExitStatusDoc {
    int status;
    std::string_view meaning;
};
std::span<const ExitStatusDoc> ExitStatusDocs();

// The --help text: a usage line, one line per option, then the exit statuses.
std::string HelpText();
// The version number: "1.8".
std::string_view VersionText();
// What --version prints: "plovarn 1.8".
std::string VersionLine();

}  // namespace app
