// SPDX-License-Identifier: MIT
// The shot tap and its reserved corner, the tutorial that rides on the taps, the give-up tap,
// the angle indicator and the obstacle, on the real scene with real physics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/AutoPilot.h"
#include "tests/game/GameRig.h"

namespace {

GameRig::Options NoWidgets() {
    GameRig::Options o;
    o.widgets = false;
    return o;
}

class ShotCycle : public testing::Test {
protected:
    ShotCycle() : rig_(NoWidgets()) {
        rig_.game().tutorialActive = false;
        rig_.StartGame(GAME_MODES::TEN_SHOTS, 1);
    }
    GameRig rig_;
};

TEST_F(ShotCycle, ReservedCornerNeverFires) {
    MainScript& g = rig_.game();
    float corner = g.ReservedCorner();
    float h = 960;
    rig_.Tap(corner, h - corner);  // exactly on the corner's edge: reserved
    EXPECT_TRUE(g.readyToShoot);
    rig_.Tap(2, h - 2);
    EXPECT_TRUE(g.readyToShoot);
    EXPECT_EQ(g.TS_shotsLeft, 10);
    rig_.Frames(1);
    rig_.Tap(std::floor(corner) + 1, h - 1);  // one pixel right of the corner, at the bottom
    EXPECT_FALSE(g.readyToShoot);
    EXPECT_EQ(g.TS_shotsLeft, 9) << "the count drops at the tap";
    EXPECT_EQ(g.TS_UI_ShotsLeftText->text(), "9");
    EXPECT_FALSE(g.ballBody->isKinematic());
    EXPECT_NEAR(g.ballBody->velocity().Length(), 16.f, 0.5f);
    EXPECT_LT(g.aimObjPose->localPosition().y, -40.f) << "the aim is parked out of sight";
}

// The corner is sized once from the window's width at start, the pause button by the layout of
// the window the game has now: a press on any part of the button pauses and fires nothing.
struct PauseEdgeCase {
    const char* name;
    int width, height;                // the window at start
    int resizedWidth, resizedHeight;  // and after the game has started (0: not resized)
};

class PauseButtonEdge : public testing::TestWithParam<PauseEdgeCase> {};

TEST_P(PauseButtonEdge, APressOnTheButtonsOuterPartPausesAndFiresNothing) {
    const PauseEdgeCase& c = GetParam();
    GameRig::Options o;
    o.width = c.width;
    o.height = c.height;
    GameRig rig(o);
    MainScript& g = rig.game();
    g.tutorialActive = false;
    rig.StartGame(GAME_MODES::TEN_SHOTS, 1);
    int height = c.height;
    if (c.resizedWidth) {
        rig.engine().SetScreenSize(c.resizedWidth, c.resizedHeight);
        height = c.resizedHeight;
        rig.Frames(2);
    }
    auto& button = *rig.engine()
                        .scene()
                        ->Find("Canvas/AllParent/InGame/PauseBtn")
                        ->GetComponent<engine::RectTransform>();
    const engine::Rect r = button.rect();
    // Just inside the edges farthest from the screen's corner, where the corner ends first.
    struct Edge {
        const char* name;
        engine::Vector2 local;  // a point of the button's own rectangle
    };
    const Edge edges[] = {{"right", {r.xMax() - 0.01f * r.width, r.center().y}},
                          {"top", {r.center().x, r.yMax() - 0.01f * r.height}},
                          {"top right", {r.xMax() - 0.01f * r.width, r.yMax() - 0.01f * r.height}}};
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.name);
        engine::Vector2 p = button.layout().toScreen.Apply(e.local);  // from the bottom-left
        rig.Tap(p.x, float(height) - p.y);
        EXPECT_TRUE(g.readyToShoot) << "no shot at the press";
        ASSERT_TRUE(rig.FramesUntil(
            [&] { return g.curScreen == SCREENS::Pause && rig.MenuAtRest(); }, 300));
        EXPECT_TRUE(g.bGamePaused);
        EXPECT_EQ(g.TS_shotsLeft, 10);
        EXPECT_TRUE(g.ballBody->isKinematic());
        rig.Key(engine::Key::Escape);  // resume
        ASSERT_TRUE(rig.FramesUntil(
            [&] { return g.curScreen == SCREENS::InGame && rig.MenuAtRest() && !g.bGamePaused; },
            300));
    }
    // A press on the green still fires.
    rig.Tap(float(c.resizedWidth ? c.resizedWidth : c.width) / 2, float(height) / 2);
    EXPECT_FALSE(g.readyToShoot);
    EXPECT_EQ(g.TS_shotsLeft, 9);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PauseButtonEdge,
    testing::Values(PauseEdgeCase{"Portrait", 540, 960, 0, 0},
                    PauseEdgeCase{"Landscape", 1920, 1080, 0, 0},
                    PauseEdgeCase{"PortraitTurnedToALargerLandscape", 540, 960, 1920, 1080},
                    PauseEdgeCase{"SmallPortraitResizedLarger", 360, 640, 1080, 1920}),
    [](const testing::TestParamInfo<PauseEdgeCase>& info) { return std::string(info.param.name); });

TEST_F(ShotCycle, TapsWhileRollingDoNothingAndGiveUpCountsAsAMiss) {
    MainScript& g = rig_.game();
    ASSERT_TRUE(rig_.SetTilt(0)) << "the drawn course lands on the tilt";
    rig_.ParkObstacle();
    ASSERT_TRUE(rig_.ShootAt(20));
    rig_.Frames(5);
    rig_.Tap(270, 400);
    EXPECT_FALSE(g.readyToShoot) << "a tap while the ball rolls does nothing";
    // Past the miss line the player may give the shot up with a tap.
    g.ballMissed = true;
    int missed = g.totalMissed;
    rig_.Tap(270, 400);
    EXPECT_TRUE(g.readyToShoot);
    EXPECT_EQ(g.totalMissed, missed) << "a give-up is not a missed ball for the statistics";
    EXPECT_NEAR(g.ballPose->position().y, 0.5f, 0.02f);
    EXPECT_TRUE(g.ballBody->isKinematic());
}

TEST_F(ShotCycle, AngleIndicatorShowsTheTiltRoundedDown) {
    MainScript& g = rig_.game();
    struct {
        float tilt;
        const char* text;
        bool left, right;
    } cases[] = {
        {-1.234f, "1.24", false, true}, {2.5f, "2.5", true, false}, {0.f, "0", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tilt);
        g.levelParentRotation = c.tilt;
        g.UpdateAngleGui();
        EXPECT_EQ(g.inGameAngleText->text(), c.text);
        EXPECT_EQ(g.inGameAngleArrowLeft->activeSelf(), c.left);
        EXPECT_EQ(g.inGameAngleArrowRight->activeSelf(), c.right)
            << "a tilt of 0 leaves the arrows";
    }
    // The course follows the drawn tilt smoothly, the indicator by twice as much.
    g.levelParentRotation = 3;
    rig_.Frames(90);
    EXPECT_NEAR(g.angleTextRotation, 3.f, 0.01f);
    float z = g.levelParentObj->transform().eulerAngles().z;
    EXPECT_NEAR(z, 3.f, 0.02f);
    EXPECT_NEAR(g.inGameAngleParent->eulerAngles().z, 6.f, 0.05f);
}

TEST_F(ShotCycle, ObstacleTurnsBackAtTheEndsOfItsTravel) {
    MainScript& g = rig_.game();
    float lo = 100, hi = -100;
    for (int i = 0; i < 60 * 8; ++i) {
        rig_.Frames(1);
        lo = std::min(lo, g.mushroomPosX);
        hi = std::max(hi, g.mushroomPosX);
        ASSERT_NEAR(g.mushroomObjPose->localPosition().x, g.mushroomPosX - 2, 1e-4f);
    }
    EXPECT_NEAR(lo, -2.f, 0.15f);
    EXPECT_NEAR(hi, 15.f, 0.15f);
}

TEST(Tutorial, StepsRideOnTheShotTaps) {
    GameRig rig(NoWidgets());
    MainScript& g = rig.game();
    ASSERT_TRUE(g.tutorialActive) << "first start";
    rig.StartGame(GAME_MODES::THREE_LIVES, 1);
    auto shown = [&g](int i) { return g.tutorialScreens[static_cast<size_t>(i)]->activeSelf(); };
    ASSERT_EQ(g.tutorialCurScreen, 0);
    EXPECT_TRUE(shown(0));
    struct Step {
        int before, after;
        bool fires;
    } steps[] = {{0, 1, false}, {1, 2, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.before);
        float aim0 = g.aimObjPose->localEulerAngles().y;
        rig.Frames(3);
        if (s.before == 0) {
            EXPECT_EQ(g.aimObjPose->localEulerAngles().y, aim0) << "no swing on page 0";
        }
        rig.Tap(270, 300);
        EXPECT_EQ(g.tutorialCurScreen, s.after);
        EXPECT_FALSE(shown(s.before));
        EXPECT_TRUE(shown(s.after));
        EXPECT_EQ(!g.readyToShoot, s.fires);
    }
    // The ball comes back to the tee: page 3, page 2 stays shown.
    g.RespawnBall();
    EXPECT_EQ(g.tutorialCurScreen, 3);
    EXPECT_TRUE(shown(2));
    EXPECT_TRUE(shown(3));
    rig.Tap(270, 300);
    EXPECT_EQ(g.tutorialCurScreen, 4);
    EXPECT_TRUE(g.readyToShoot) << "leaving page 3 does not fire";
    EXPECT_FALSE(rig.store().HasKey("tutorialShown"));
    rig.Tap(270, 300);
    EXPECT_FALSE(g.tutorialActive);
    EXPECT_TRUE(g.readyToShoot) << "leaving page 4 does not fire";
    EXPECT_EQ(rig.store().GetInt("tutorialShown"), 1);
    // The pause screen's help button starts it again at page 0.
    g.OnClickHelpBtn();
    EXPECT_TRUE(g.tutorialActive);
    EXPECT_EQ(g.tutorialCurScreen, 0);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(2));
}

}  // namespace

// The course's tilts come from a stream of their own: music tracks ending (on a real device,
// whenever the sound device says) and praise picked between the shots draw from theirs.
TEST(CourseRandom, TiltsAreTheSameWhateverTheCosmeticDrawsDoBetweenShots) {
    auto tilts = [](bool busyInBetween) {
        GameRig::Options o = NoWidgets();
        o.seed = 21;
        GameRig rig(o);
        MainScript& g = rig.game();
        g.tutorialActive = false;
        rig.StartGame(GAME_MODES::TEN_SHOTS, 2);
        std::vector<float> seen{g.levelParentRotation};
        for (int shot = 0; shot < 3; ++shot) {
            for (int k = 0; k < 5; ++k) {
                if (busyInBetween) {
                    g.musicSource->Stop();
                    g.MusicPlaylistStep();
                    g.termsScriptComp->showTerm("");
                }
                rig.Frames(1);
            }
            EXPECT_TRUE(rig.ShootAt(0, /*parkObstacle=*/true));
            EXPECT_TRUE(rig.WaitForShotEnd());
            seen.push_back(g.levelParentRotation);
        }
        return seen;
    };
    std::vector<float> quiet = tilts(false);
    EXPECT_EQ(quiet, tilts(true));
    EXPECT_NE(quiet[0], quiet[1]) << "a new tilt for every shot";
}

// One log line a shot: its number in the game, how it ended, its points and its length.
TEST(ShotLog, EachShotEndsWithOneLineSayingHowItEnded) {
    GameRig rig(NoWidgets());
    MainScript& g = rig.game();
    g.tutorialActive = false;
    rig.StartGame(GAME_MODES::TEN_SHOTS, 1);
    engine::LogCapture log;
    struct Case {
        const char* what;
        float aim;
        bool giveUp;
        const char* line;  // the start of the line
    };
    const Case cases[] = {
        {"straight into the one hole", 0, false, "KS Debug: Shot 1: hole 1, 1 points, "},
        {"off the side of the green", 35, false, "KS Debug: Shot 2: missed, 0 points, "},
        {"given up past the miss line", 0, true, "KS Debug: Shot 3: missed (given up), 0 points, "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        ASSERT_TRUE(rig.SetTilt(0));
        ASSERT_TRUE(rig.ShootAt(c.aim, /*parkObstacle=*/true));
        const float tap = engine::Time::time();
        if (c.giveUp) {
            rig.Frames(30);
            g.ballMissed = true;
            rig.Tap(270, 400);
        }
        ASSERT_TRUE(rig.WaitForShotEnd());
        ASSERT_EQ(log.Count("Shot "), 1);
        const std::string& line = log.Lines().front();
        EXPECT_EQ(line.rfind(c.line, 0), 0u) << line;
        // The length in seconds of game time, to the hundredth.
        char want[32];
        std::snprintf(want, sizeof want, "%.2f s", engine::Time::time() - tap);
        EXPECT_NE(line.find(want), std::string::npos) << line << " (want " << want << ")";
    }
}

// A self-played run never hangs on a returning ball that lies still: the demo gives it up 20 s
// after the tap, as a player would.
TEST(DemoPilot, GivesAStillReturningBallUpTwentySecondsAfterTheTap) {
    GameRig rig(NoWidgets());
    MainScript& g = rig.game();
    g.tutorialActive = false;
    AutoPilot::Settings s;
    s.mode = GAME_MODES::TEN_SHOTS;
    s.level = 1;
    s.demo = true;
    AutoPilot pilot(s);
    rig.inputHook = [&](engine::InputState& in) { pilot.FeedInput(in, rig.engine().scene()); };
    ASSERT_TRUE(rig.FramesUntil([&] { return g.curScreen == SCREENS::InGame && !g.readyToShoot; },
                                60 * 30));
    const float tap = g.shotStartTime;
    // Past the miss line and held where it lies, as the tilt can hold it.
    g.ballMissed = true;
    g.ballBody->SetKinematic(true);
    ASSERT_TRUE(rig.FramesUntil([&] { return g.readyToShoot; }, 60 * 25));
    EXPECT_NEAR(engine::Time::time() - tap, 20.f, 0.05f);
    EXPECT_EQ(g.TS_shotsLeft, 9) << "the give-up tap fired nothing";
}
