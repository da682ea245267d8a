// SPDX-License-Identifier: MIT
// --record: a game on the wall clock, played from a script of taps and a held arrow key, headless
// and in a real window under Xvfb, writes a script that plays the same game again with --input
// alone: headless on the fixed clock the same saved data to the byte, and the same last picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/game/ProcessRun.h"
#include "tests/support/LocalHttpServer.h"

namespace fs = std::filesystem;

namespace {

using processrun::RunShell;
using processrun::TempDir;

std::string FileBytes(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Past the tutorial (a saved value the script starts from), into a ten-shot game by clicks, a
// shot with the right arrow held while the ball runs, and a tap later (a second shot, or the
// first given up, as the course's tilt has it) with the left arrow held.
constexpr const char* kPlay =
    "saved tutorialShown int 1\n"
    "800 click Canvas/AllParent/MainMenu/StartGameBtn\n"
    "900 click Canvas/AllParent/ModeSelect/Group/TenShotsBtn\n"
    "1000 tap 90 120\n"
    "1020 keydown right\n"
    "1140 keyup right\n"
    "1260 tap 90 120\n"
    "1280 keydown left\n"
    "1330 keyup left\n";

TEST(RecordRun, AWallClockGameRecordedPlaysAgainToTheSameStoreAndPicture) {
    struct Case {
        const char* what;
        const char* prefix;  // what the program runs under
        const char* args;
        bool windowed;
    };
    const Case cases[] = {
        {"headless on the wall clock", "", "--headless --realtime", false},
        // A window of its own on a private X server, and no sound card.
        {"in a window under Xvfb",
         "env SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 400x600x24' ", "", true},
    };
    const fs::path dir = TempDir("record");
    std::ofstream(dir / "play.input") << kPlay;
    const std::string closed =
        " --consent-url http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.windowed && !fs::exists("/usr/bin/xvfb-run")) continue;
        const fs::path played = dir / (std::string(c.what) + " played");
        const fs::path again = dir / (std::string(c.what) + " again");
        fs::create_directories(played);
        fs::create_directories(again);
        const fs::path record = played / "run.input";
        const std::string command =
            std::string("timeout -s KILL 300 ") + c.prefix + PLOVARN_EXE + " " + c.args +
            " --size 180x320 --frames 1400 --data-dir '" + played.string() + "' --input '" +
            (dir / "play.input").string() + "' --record '" + record.string() + "' --screenshot '" +
            (played / "last.png").string() + "'" + closed + " 2>&1";
        const processrun::ProcessResult live = RunShell(command);
        ASSERT_EQ(live.code, 0) << command << "\n" << live.output;
        ASSERT_NE(live.output.find("Shot 1:"), std::string::npos)
            << "a shot played: " << command << "\n"
            << live.output;

        // Played again headless on the fixed clock, from the recording alone.
        const processrun::ProcessResult replay = processrun::RunGame(
            "--headless --data-dir '" + again.string() + "' --input '" + record.string() +
            "' --screenshot '" + (again / "last.png").string() + "'");
        ASSERT_EQ(replay.code, 0) << replay.output;
        const std::string store = FileBytes(played / "prefs.sqlite");
        EXPECT_GT(store.size(), 0u);
        EXPECT_TRUE(store == FileBytes(again / "prefs.sqlite")) << "the stores differ";
        const std::string last = FileBytes(played / "last.png");
        EXPECT_GT(last.size(), 1000u);
        EXPECT_TRUE(last == FileBytes(again / "last.png")) << "the last pictures differ";
    }
    fs::remove_all(dir);
}

}  // namespace
