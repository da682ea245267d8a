// SPDX-License-Identifier: MIT
// The whole program run headless: in-process through RunApp with scripted taps, and as a process
// for its exit codes, its saved-data file and its handling of bad input.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "app/App.h"
#include "engine/store/KeyValueStore.h"
#include "tests/game/ProcessRun.h"
#include "tests/support/LocalHttpServer.h"

namespace fs = std::filesystem;

namespace {

using processrun::ProcessResult;
using processrun::RunGame;
using processrun::SpawnGame;
using processrun::TempDir;

struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * w + x) * 4];
    }
    // Share of pixels in the box for which `test` holds.
    template <class F>
    float Share(int x0, int y0, int x1, int y1, F test) const {
        int hit = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                if (test(At(x, y))) ++hit;
        return all ? static_cast<float>(hit) / all : 0.f;
    }
};

Pixels LoadPng(const fs::path& file) {
    Pixels p;
    int n = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &n, 4);
    if (data) {
        p.rgba.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
        stbi_image_free(data);
    }
    return p;
}

bool Greenish(const unsigned char* c) { return c[1] > 110 && c[1] > c[0] + 25 && c[1] > c[2] + 25; }
bool NearWhite(const unsigned char* c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }
bool DarkPanel(const unsigned char* c) { return c[0] < 90 && c[1] < 100 && c[2] < 120; }

TEST(HeadlessRun, ScriptedTapsPlayAGameThatTheStoreRemembers) {
    fs::path dir = TempDir("play");
    fs::path script = dir / "taps.input";
    fs::path shot = dir / "shot.png";
    {
        // A returning player: the tutorial is behind them.
        auto store = engine::KeyValueStore::Open(dir.string());
        store->SetInt("tutorialShown", 1);
    }
    {
        std::ofstream s(script);
        // Straight shots (the aim points ahead at odd seconds of game time), eight seconds apart
        // so that even a ball that comes back from the bank has ended before the next tap. The
        // game starts ten seconds in, after the loader (6 s) and the first-loading overlay (4 s).
        s << "# a straight shot every eight seconds\n";
        for (int frame : {779, 1259, 1739}) s << frame << " tap 90 150\n";
    }
    app::CommandLineOptions o;
    o.headless = true;
    o.width = 180;
    o.height = 320;
    o.play = app::PlayMode::ThreeLives;
    o.seed = 7;
    o.inputFile = script.string();
    o.screenshotFile = shot.string();
    o.dataDir = dir.string();
    o.frames = 1850;
    o.consentUrl = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort());
    o.assetsDir = PLOVARN_TEST_ASSETS;
    ASSERT_EQ(app::RunApp(o, PLOVARN_EXE), 0);

    auto store = engine::KeyValueStore::Open(dir.string());
    int putts = store->GetInt("totalPutts"), returning = store->GetInt("totalReturningPutts");
    int missed = store->GetInt("totalMissed");
    EXPECT_GE(putts + returning + missed, 2) << "shots were fired and ended";
    int best = store->GetInt("TL_best");
    EXPECT_EQ(best > 0, putts + returning > 0) << "a best score comes with a holed putt";
    EXPECT_EQ(best % 50, 0) << "three-lives points come in fifties";
    EXPECT_EQ(store->GetInt("startupCounter"), 1);
    RecordProperty("putts_returning_missed_best",
                   std::to_string(putts) + "/" + std::to_string(returning) + "/" +
                       std::to_string(missed) + "/" + std::to_string(best));

    Pixels p = LoadPng(shot);
    ASSERT_EQ(p.w, 180);
    ASSERT_EQ(p.h, 320);
    // The top bar, a dark panel across the top; the green in the lower middle.
    EXPECT_GT(p.Share(20, 8, 160, 34, DarkPanel), 0.5f);
    EXPECT_GT(p.Share(60, 190, 120, 240, Greenish), 0.5f);
    // The ball, white, on the green: at rest on the tee or rolling up the middle.
    EXPECT_GT(p.Share(40, 130, 140, 300, NearWhite), 0.002f);
    fs::remove_all(dir);
}

bool Orange(const unsigned char* c) { return c[0] > 200 && c[1] > 100 && c[1] < 170 && c[2] < 90; }
// The loader's and the overlay's background: a deep green, never the course's bright one.
bool DeepGreen(const unsigned char* c) { return c[1] > c[0] + 15 && c[1] < 130 && c[2] < 90; }

TEST(HeadlessRun, AFirstStartGoesThroughTheLogoAndTheConsentToTheMenu) {
    fs::path dir = TempDir("first-start");
    LocalHttpServer consent(LocalHttpServer::Reply(200, R"({"gdprApplies":true})"));
    {
        std::ofstream s(dir / "start.input");
        s << "90 screenshot " << (dir / "logo.png").string() << "\n"
          << "420 screenshot " << (dir / "overlay.png").string() << "\n"
          << "640 screenshot " << (dir / "consent.png").string() << "\n"
          << "660 click FirstLoadingParent/CanvasFirstLoading/ConsentGroup/StartBtn\n"
          << "800 screenshot " << (dir / "menu.png").string() << "\n";
    }
    ProcessResult r = RunGame("--headless --frames 810 --size 270x480 --data-dir " + dir.string() +
                              " --consent-url " + consent.BaseUrl() + " --input " +
                              (dir / "start.input").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(consent.Requests(), std::vector<std::string>{"GET /getconfig/pubvendors HTTP/1.1"});
    EXPECT_NE(r.output.find("KS Debug: {\"gdprApplies\":true}"), std::string::npos) << r.output;
    auto store = engine::KeyValueStore::Open(dir.string());
    EXPECT_EQ(store->GetInt("gdprConsentDone", 0), 1);
    EXPECT_EQ(store->GetInt("startupCounter"), 1);

    Pixels logo = LoadPng(dir / "logo.png"), overlay = LoadPng(dir / "overlay.png");
    Pixels asked = LoadPng(dir / "consent.png"), menu = LoadPng(dir / "menu.png");
    ASSERT_EQ(logo.w, 270);
    ASSERT_EQ(menu.h, 480);
    // The logo: the name in white across the middle, on the deep green, the bar below.
    EXPECT_GT(logo.Share(30, 255, 240, 285, NearWhite), 0.15f);
    EXPECT_GT(logo.Share(0, 440, 270, 480, DeepGreen), 0.9f);
    // The overlay: the game's name near the top, nothing of the course anywhere.
    EXPECT_GT(overlay.Share(30, 70, 240, 95, NearWhite), 0.15f);
    EXPECT_LT(overlay.Share(0, 0, 270, 480, Greenish), 0.01f);
    // The consent card with its orange start button.
    EXPECT_GT(asked.Share(25, 165, 245, 175, DarkPanel), 0.9f);
    EXPECT_GT(asked.Share(25, 412, 245, 425, DarkPanel), 0.9f);
    EXPECT_GT(asked.Share(90, 325, 112, 350, Orange), 0.8f);
    // Then the menu over the course.
    EXPECT_GT(menu.Share(80, 250, 190, 290, Greenish), 0.5f);
    fs::remove_all(dir);
}

TEST(HeadlessRun, LeavesItsSavedDataBehindAndExitsCleanly) {
    fs::path dir = TempDir("frames");
    ProcessResult r =
        RunGame("--headless --scene main --frames 60 --size 180x320 --data-dir " + dir.string() +
                " --consent-url http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite"));
    auto store = engine::KeyValueStore::Open(dir.string());
    EXPECT_EQ(store->GetInt("startupCounter"), 1);
    fs::remove_all(dir);
}

// The picture of the last frame is taken however few frames there are; one frame once read as
// "no limit" and the run never ended.
TEST(HeadlessRun, ASingleFrameRunWritesItsScreenshotAndEnds) {
    fs::path dir = TempDir("oneframe");
    const fs::path shot = dir / "one.png";
    ProcessResult r = RunGame("--headless --scene start --frames 1 --size 64x64 --data-dir " +
                              dir.string() + " --screenshot " + shot.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(fs::exists(shot)) << r.output;
    fs::remove_all(dir);
}

TEST(HeadlessRun, GarbageSaveFileIsMovedAsideAndTheRunGoesOn) {
    fs::path dir = TempDir("garbage");
    {
        std::ofstream f(dir / "prefs.sqlite", std::ios::binary);
        f << "this is not a database, it is a shopping list";
    }
    ProcessResult r = RunGame("--headless --frames 30 --size 180x320 --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output;
    int errors = 0;
    for (size_t at = 0; (at = r.output.find("KS Error: ", at)) != std::string::npos; ++at) ++errors;
    EXPECT_EQ(errors, 1) << r.output;
    EXPECT_NE(r.output.find("prefs.sqlite"), std::string::npos);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
    fs::remove_all(dir);
}

TEST(HeadlessRun, BadCommandLinesAndScriptsAreRefusedWithTheReason) {
    fs::path dir = TempDir("bad");
    {
        std::ofstream s(dir / "bad.input");
        s << "10 tap 5 5\n20 tap 5\n";
    }
    ProcessResult script = RunGame("--headless --frames 10 --data-dir " + dir.string() +
                                   " --input " + (dir / "bad.input").string());
    EXPECT_EQ(script.code, 2);
    EXPECT_NE(script.output.find("bad.input:2:"), std::string::npos) << script.output;
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite")) << "nothing ran";

    // Frames count from 0, so a 10-frame run's last picture can be taken on frame 9.
    {
        std::ofstream s(dir / "late.input");
        s << "9 screenshot " << (dir / "in.png").string() << "\n10 screenshot "
          << (dir / "late.png").string() << "\n";
    }
    ProcessResult late = RunGame("--headless --frames 10 --data-dir " + dir.string() + " --input " +
                                 (dir / "late.input").string());
    EXPECT_EQ(late.code, 2);
    EXPECT_NE(late.output.find("late.input:2: screenshot at frame 10 comes after the run's last "
                               "frame, 9 (--frames 10)"),
              std::string::npos)
        << late.output;
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite")) << "nothing ran";

    ProcessResult option = RunGame("--frames ten");
    EXPECT_EQ(option.code, 2);
    EXPECT_NE(option.output.find("--frames"), std::string::npos);
    ProcessResult version = RunGame("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.output, "plovarn 1.8\n");
    {
        std::ofstream s(dir / "quit.input");
        s << "1 quit\n5 screenshot " << (dir / "never.png").string() << "\n";
    }
    ProcessResult quit = RunGame("--headless --frames 10 --scene start --data-dir " + dir.string() +
                                 " --input " + (dir / "quit.input").string());
    EXPECT_EQ(quit.code, 3) << "a picture asked for and not written is a failure";
    EXPECT_NE(quit.output.find("quit.input:2: screenshot at frame 5 was not taken"),
              std::string::npos)
        << quit.output;
    EXPECT_FALSE(fs::exists(dir / "never.png"));

    ProcessResult scene =
        RunGame("--headless --frames 5 --data-dir " + dir.string() + " --scene nowhere");
    EXPECT_EQ(scene.code, 1);
    EXPECT_NE(scene.output.find("nowhere.json"), std::string::npos);
    fs::remove_all(dir);
}

// The tour of tools/tour reaches every screen by clicks and the back key on a third start: every
// scripted click finds its widget (a miss fails the run), every screenshot is written, and the
// rate prompt's RateNow is remembered.
TEST(HeadlessRun, TheMenuTourReachesEveryScreen) {
    fs::path dir = TempDir("tour");
    {
        auto store = engine::KeyValueStore::Open(dir.string());
        store->SetInt("startupCounter", 2);
        store->SetInt("tutorialShown", 1);
    }
    // The screenshots are written where the game runs: in the run's own folder.
    fs::path here = fs::current_path();
    fs::current_path(dir);
    ProcessResult r =
        RunGame("--headless --size 540x960 --seed 3 --data-dir " + dir.string() + " --input " +
                PLOVARN_TOUR_SCRIPT + " --assets " + PLOVARN_TEST_ASSETS +
                " --consent-url http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()));
    fs::current_path(here);
    int shots = 0;
    for (const auto& e : fs::directory_iterator(dir)) shots += e.path().extension() == ".png";
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(shots, 13);
    EXPECT_NE(r.output.find("OpenURL: market://details?id=com.plovarn.game"), std::string::npos);
    auto store = engine::KeyValueStore::Open(dir.string());
    EXPECT_EQ(store->GetInt("userRated"), 1);
    EXPECT_EQ(store->GetInt("startupCounter"), 3);
    fs::remove_all(dir);
}

// A running game ended by a signal saves its play time; the settings screen ended so saves the
// change shown on it, and so does a quit asked for like a closed window. The signal is sent once
// the run has written a marker file (a scripted screenshot) after the scripted clicks, and the
// store is read back after the process exits.
TEST(HeadlessRun, TerminationSignalsRunTheCloseTimeSavesBeforeTheStoreCloses) {
    struct Case {
        const char* name;
        int signal;  // 0: the script itself quits, as a closed window does
        const char* clicks;
        const char* key;
        int expected;
    };
    // The menus take input once the loader (6 s) and the first-loading overlay (4 s) are gone.
    for (Case c : {Case{"sigterm", SIGTERM,
                        "660 click Canvas/AllParent/MainMenu/StartGameBtn\n"
                        "750 click Canvas/AllParent/ModeSelect/Group/TenShotsBtn\n",
                        "totalTimePlayed", 4},
                   Case{"sighup", SIGHUP,
                        "660 click Canvas/AllParent/MainMenu/StartGameBtn\n"
                        "750 click Canvas/AllParent/ModeSelect/Group/TenShotsBtn\n",
                        "totalTimePlayed", 4},
                   Case{"sigint", SIGINT,
                        "660 click Canvas/AllParent/MainMenu/ButtonsParent/SettingsBtn\n"
                        "750 click Canvas/AllParent/Settings/BG/SoundEnabled\n",
                        "soundEnabled", 0},
                   Case{"quit", 0,
                        "660 click Canvas/AllParent/MainMenu/ButtonsParent/SettingsBtn\n"
                        "750 click Canvas/AllParent/Settings/BG/SoundEnabled\n"
                        "1020 quit\n",
                        "soundEnabled", 0}}) {
        fs::path dir = TempDir(c.name);
        {
            auto store = engine::KeyValueStore::Open(dir.string());
            store->SetInt("tutorialShown", 1);
        }
        fs::path marker = dir / "marker.png";
        {
            std::ofstream s(dir / "run.input");
            s << c.clicks << "1000 screenshot " << marker.string() << "\n";
        }
        pid_t pid = SpawnGame({"--headless", "--size", "180x320", "--data-dir", dir.string(),
                               "--input", (dir / "run.input").string(), "--consent-url",
                               "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort())},
                              dir / "log.txt");
        ASSERT_GT(pid, 0);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (!fs::exists(marker) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(fs::exists(marker)) << c.name;
        if (c.signal) ::kill(pid, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": a clean exit";
        auto store = engine::KeyValueStore::Open(dir.string());
        std::ifstream logFile(dir / "log.txt");
        std::string log((std::istreambuf_iterator<char>(logFile)),
                        std::istreambuf_iterator<char>());
        ASSERT_TRUE(store->HasKey(c.key)) << c.name << "\n" << log;
        if (c.expected > 0)
            EXPECT_GE(store->GetInt(c.key), c.expected)
                << c.name << ": the unfinished game's seconds";
        else
            EXPECT_EQ(store->GetInt(c.key), c.expected)
                << c.name << ": the switch turned off on screen";
        fs::remove_all(dir);
    }
}

}  // namespace
