// SPDX-License-Identifier: MIT
// The real game scene, run headless in the test process: the real scene file, real Bullet
// physics, real SQLite saved data in a temporary folder, widgets laid out but not drawn (or,
// asked for, drawn with the real renderer on an offscreen GL context) and no sound device.
// Frames step a fixed clock; input is scripted into the frame's input state.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/MainScript.h"

class GameRig {
public:
    struct Options {
        bool widgets = true;  // lay the canvas out (clicks by path); off for the shot tests' speed
        int width = 540;
        int height = 960;
        uint32_t seed = 1;
        std::string dataDir;  // empty: a fresh temporary folder
        // Where the consent query goes; empty: a local port nothing listens on; "off": nowhere.
        std::string consentUrl;
        // Step through the first-loading overlay, so the game is playable when the rig is made.
        bool untilOverlayGone = true;
        // The scene to start on; anything but "main" starts without a game until it hands over.
        std::string scene = "main";
        std::string assetsDir;  // empty: the build's asset folder
        // Background loads finished before the frame goes on (the fixed-clock runs' setting).
        bool awaitBackgroundLoads = true;
        // Draw every frame with the real renderer and widgets on an offscreen GL context of
        // width x height (one window for the test process); skipped tests check Drawing().
        bool draw = false;
    };
    explicit GameRig(Options options);
    GameRig() : GameRig(Options{}) {}
    ~GameRig();

    engine::Engine& engine() { return *engine_; }
    MainScript& game() { return *game_; }
    // The game controller of the live scene, once the game scene is live (nullptr before).
    MainScript* LiveGame();
    engine::KeyValueStore& store() { return *store_; }
    const std::string& dataDir() const { return dataDir_; }
    bool loaded() const { return game_ != nullptr; }
    // With Options::draw: whether there is a GL context to draw on.
    bool Drawing() const { return drawing_; }

    void Frames(int n = 1);
    // Runs frames until `done` holds or `maxFrames` have run; true when it held.
    template <class F>
    bool FramesUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // A press on this frame at window pixels from the top-left, released on the next.
    void Tap(float x, float y);
    // Taps the centre of the shown widget at `path`; false when it is not there.
    bool Click(const std::string& path);
    // A key pressed on this frame and released on the next (the back action runs on the release).
    void Key(engine::Key key);
    // Text typed on this frame, as the platform's text input delivers it.
    void Type(const std::string& text);
    // Screen transitions settled and nothing pending.
    bool MenuAtRest() const;
    // Starts a game in `mode` on `level` and waits until the play view is current.
    void StartGame(GAME_MODES mode, int level);
    // Tilts the course by `degrees` through the game's own tilt and steps until the drawn course
    // has turned to it, for a repeatable shot; false if it never settled.
    bool SetTilt(float degrees);
    // Parks the obstacle at the far right of its travel, moving away from the ball's path.
    void ParkObstacle();
    // Watches the aim swing and taps where a player would on the frame its next step brings it
    // to `degrees` (within half a frame's swing); false if no shot left at that angle.
    // With `parkObstacle` the obstacle is moved out of the ball's way just before the tap.
    bool ShootAt(float degrees, bool parkObstacle = false);
    // The aim's swing as it stands, in degrees (positive one way, negative the other).
    float AimAngle() const;
    // Steps until the ball is back on the tee; false if it took longer than `seconds`.
    bool WaitForShotEnd(float seconds = 30.f);

    // Run each frame after the rig's own input (a player from outside, such as the auto-pilot).
    std::function<void(engine::InputState&)> inputHook;

private:
    Options options_;
    app::CommandLineOptions commandLine_;
    std::string dataDir_;
    bool ownDataDir_ = false;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    MainScript* game_ = nullptr;
    bool drawing_ = false;
    bool pendingRelease_ = false;
    engine::Vector2 pendingPoint_;
    bool pressNext_ = false;
    std::optional<engine::Key> keyDown_, keyUp_;
    std::string typed_;
};
