// SPDX-License-Identifier: MIT
// The instant replay on the real scene, drawn with the real renderer: WATCH LAST SHOT on the
// game-over screen after a returning putt shows the shot again as it was, and changes nothing
// that the game keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "tests/game/GameRig.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kWidth = 270, kHeight = 480;
const std::string kWatchOnGameOver = "Canvas/AllParent/GameOver/Buttons/WatchLastShotBtn";

GameRig::Options Drawn() {
    GameRig::Options o;
    o.draw = true;
    o.width = kWidth;
    o.height = kHeight;
    return o;
}

engine::WindowPixels Picture() {
    engine::WindowPixels p;
    engine::ReadWindowPixels(kWidth, kHeight, p);
    return p;
}

// How far two pictures are apart from byte `from` on: pixels that differ, and the largest
// difference in a channel.
struct Difference {
    int pixels = 0;
    int largest = 0;
};
Difference Compare(const engine::WindowPixels& a, const engine::WindowPixels& b, size_t from) {
    Difference d;
    for (size_t o = from; o + 3 < a.rgba.size() && o + 3 < b.rgba.size(); o += 4) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c)
            most = std::max(most, std::abs(a.rgba[o + c] - b.rgba[o + c]));
        d.pixels += most > 0;
        d.largest = std::max(d.largest, most);
    }
    return d;
}

class Replay : public testing::Test {
protected:
    Replay() : rig_(Drawn()) {
        g().tutorialActive = false;
        rig_.StartGame(GAME_MODES::TEN_SHOTS, 1);
    }
    MainScript& g() { return rig_.game(); }

    // A shot past the hole, steered back in with the tilt: the ten-shot game's last (it ends
    // on the game-over screen) or not (then the game is paused). Calls `atFrame(k)` after the
    // k-th frame drawn from the tap on (0: the tap's own).
    template <class F>
    void ReturningPutt(bool last, F atFrame) {
        g().TS_shotsLeft = last ? 1 : 5;
        rig_.SetTilt(0);
        g().screensObjArray[static_cast<size_t>(ToInt(SCREENS::InGame))]->SetActive(false);
        const int returning = g().totalReturningPutts;
        ASSERT_TRUE(rig_.ShootAt(5, /*parkObstacle=*/true));
        for (int k = 0; !g().readyToShoot && k < 60 * 30; ++k) {
            atFrame(k);
            Vector3 ball = g().ballPose->position();
            float vx = g().ballBody->velocity().x;
            rig_.engine().input().tilt.scripted =
                g().ballMissed ? engine::Mathf::Clamp(-ball.x * 0.08f - vx * 0.1f, -1.f, 1.f) : 0.f;
            rig_.Frames(1);
        }
        rig_.engine().input().tilt.scripted = 0.f;
        ASSERT_EQ(g().totalReturningPutts, returning + 1) << "a returning putt";
        if (!last) rig_.Key(engine::Key::Escape);
        const SCREENS on = last ? SCREENS::GameOver : SCREENS::Pause;
        ASSERT_TRUE(
            rig_.FramesUntil([&] { return g().curScreen == on && rig_.MenuAtRest(); }, 300));
        rig_.Frames(30);
    }
    template <class F>
    void ReturningPuttEndsTheGame(F atFrame) {
        ReturningPutt(true, atFrame);
    }

    GameRig rig_;
};

// The same picture at the same moment from the tap, pixel for pixel, everywhere below the sky
// (whose clouds drift on game time) once the play's own widgets are out of the way (the replay
// shows none of them, only its badge above the course).
TEST_F(Replay, ShowsTheReturningPuttAgainAsItWas) {
    if (!rig_.Drawing()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine";
    const std::vector<int> moments = {30, 150, 300};  // rolling out, past the hole, coming back
    const size_t belowSky = static_cast<size_t>(kWidth) * 4 * (kHeight * 3 / 10);
    // From the pause screen game time stands still; from the game-over screen it runs on.
    for (bool last : {false, true}) {
        SCOPED_TRACE(last ? "watched from the game-over screen" : "watched from the pause screen");
        std::vector<engine::WindowPixels> live;
        ReturningPutt(last, [&](int k) {
            if (std::find(moments.begin(), moments.end(), k) != moments.end())
                live.push_back(Picture());
        });
        ASSERT_EQ(live.size(), moments.size()) << "the shot lasted past the last moment";
        ASSERT_TRUE(
            rig_.Click(last ? kWatchOnGameOver : "Canvas/AllParent/Pause/WatchLastShotBtn"));
        ASSERT_TRUE(g().replay.active);
        for (size_t i = 0, k = 1; i < moments.size(); ++i) {
            for (; static_cast<int>(k) <= moments[i]; ++k) rig_.Frames(1);
            const engine::WindowPixels p = Picture();
            SCOPED_TRACE(moments[i]);
            // Paused, the trail is laid again on the replay's time, a float's rounding away from
            // the live one's: a few of its pixels may differ by a few levels.
            const Difference d = Compare(p, live[i], belowSky);
            EXPECT_LE(d.pixels, last ? 0 : 16);
            EXPECT_LE(d.largest, last ? 0 : 8);
            EXPECT_FALSE(std::equal(p.rgba.begin() + belowSky, p.rgba.end(),
                                    live[(i + 1) % live.size()].rgba.begin() + belowSky))
                << "the moments differ from each other";
        }
        if (last) break;
        // Back to the game: the replay runs out, and the pause screen resumes it.
        ASSERT_TRUE(rig_.FramesUntil([&] { return !g().replay.active; }, 600));
        rig_.Key(engine::Key::Escape);
        ASSERT_TRUE(rig_.FramesUntil(
            [&] { return g().curScreen == SCREENS::InGame && rig_.MenuAtRest(); }, 300));
    }
}

// The replay ends by itself after its last frame, at a tap or at the back key; the screen it came
// from returns with the game as it was, and the putt it shows again is not counted again.
TEST_F(Replay, EndsByItselfAtATapOrTheBackKeyAndCountsNothing) {
    ReturningPuttEndsTheGame([](int) {});
    const int putts = g().totalReturningPutts, score = g().TS_score;
    const Vector3 ballAtTee = g().ballPose->position();
    const std::vector<std::string> keys = rig_.store().Keys();
    struct Ending {
        const char* what;
        void (*end)(GameRig&);
    };
    const Ending endings[] = {
        {"by itself",
         [](GameRig& r) { r.FramesUntil([&] { return !r.game().replay.active; }, 900); }},
        {"a tap", [](GameRig& r) { r.Frames(20), r.Tap(135, 300); }},
        {"the back key", [](GameRig& r) { r.Frames(20), r.Key(engine::Key::Escape); }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        ASSERT_TRUE(rig_.Click(kWatchOnGameOver));
        ASSERT_TRUE(g().replay.active);
        EXPECT_TRUE(g().replayBadgeObj->activeSelf());
        EXPECT_FALSE(
            g().screensObjArray[static_cast<size_t>(ToInt(SCREENS::GameOver))]->activeSelf());
        e.end(rig_);
        EXPECT_FALSE(g().replay.active);
        rig_.Frames(2);
        EXPECT_EQ(g().curScreen, SCREENS::GameOver);
        EXPECT_TRUE(
            g().screensObjArray[static_cast<size_t>(ToInt(SCREENS::GameOver))]->activeSelf());
        EXPECT_FALSE(g().replayBadgeObj->activeSelf());
        EXPECT_LT((g().ballPose->position() - ballAtTee).Length(), 1e-5f) << "the ball is back";
        EXPECT_EQ(g().totalReturningPutts, putts);
        EXPECT_EQ(g().TS_score, score);
        EXPECT_EQ(rig_.store().Keys(), keys);
        EXPECT_EQ(rig_.store().GetInt("totalReturningPutts"), putts);
    }
}

// The pause screen offers the last shot once one has been played in this game, and a new game
// forgets it.
TEST_F(Replay, PauseOffersTheLastShotOnceOneHasBeenPlayed) {
    GameObject* watch = g().pauseWatchLastShotBtnObj;
    auto pauseAndBack = [&] {
        rig_.Key(engine::Key::Escape);
        rig_.FramesUntil([&] { return g().curScreen == SCREENS::Pause && rig_.MenuAtRest(); }, 300);
        bool shown = watch->activeInHierarchy();
        if (shown) {
            EXPECT_TRUE(rig_.Click("Canvas/AllParent/Pause/WatchLastShotBtn"));
            EXPECT_TRUE(g().replay.active);
            rig_.Tap(135, 300);
            EXPECT_EQ(g().curScreen, SCREENS::Pause);
            EXPECT_TRUE(g().bGamePaused);
        }
        rig_.Key(engine::Key::Escape);
        rig_.FramesUntil([&] { return g().curScreen == SCREENS::InGame && rig_.MenuAtRest(); },
                         300);
        return shown;
    };
    EXPECT_FALSE(pauseAndBack()) << "no shot yet";
    rig_.SetTilt(0);
    ASSERT_TRUE(rig_.ShootAt(0, /*parkObstacle=*/true));
    ASSERT_TRUE(rig_.WaitForShotEnd());
    EXPECT_TRUE(pauseAndBack());
    EXPECT_TRUE(g().readyToShoot) << "the ball waits on the tee as before";
}

}  // namespace
