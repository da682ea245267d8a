// The camera behind the menus and after a returning putt: the sway's first pose, the shake that
// always puts the camera back exactly, and a pause that freezes it mid-shake.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/game/GameRig.h"

using engine::Vector3;

namespace {

GameRig::Options NoWidgets() {
    GameRig::Options o;
    o.widgets = false;
    return o;
}

void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Camera, FirstBackdropFrameIsTheRestingPose) {
    GameRig rig(NoWidgets());
    // The first frame after the overlay runs the backdrop once, at phase 0.
    rig.Frames(1);
    ExpectNear(rig.game().cameraObjPose->position(), {0, 10.4f, -11.35f}, 1e-4f);
    Vector3 e = rig.game().cameraObjPose->eulerAngles();
    EXPECT_NEAR(e.x, 18.f, 1e-3f);
    EXPECT_NEAR(std::min(e.y, 360 - e.y), 0.f, 1e-3f);
    EXPECT_GT(rig.game().cameraAnimSpeed, 0.f) << "the sway has moved on";
}

TEST(Camera, ShakeRestoresTheCameraExactlyAndFreezesWhilePaused) {
    GameRig rig(NoWidgets());
    MainScript& g = rig.game();
    rig.game().tutorialActive = false;
    rig.StartGame(GAME_MODES::THREE_LIVES, 1);
    Vector3 before = g.cameraObjPose->localEulerAngles();
    g.StartRoutine(g.ShakeCamera());
    rig.Frames(2);
    Vector3 during = g.cameraObjPose->localEulerAngles();
    EXPECT_FALSE(during == before) << "the camera is shaken";
    // Paused mid-shake: the camera stays displaced.
    engine::Time::setTimeScale(0);
    rig.Frames(30);
    EXPECT_EQ(g.cameraObjPose->localEulerAngles(), during);
    EXPECT_EQ(g.shakeCounter, 2);
    engine::Time::setTimeScale(1);
    // Two shakes of 2 pi / 55 s each: well under half a second.
    rig.Frames(30);
    EXPECT_EQ(g.shakeCounter, 0);
    ExpectNear(g.cameraObjPose->localEulerAngles(), before, 1e-3f);
    EXPECT_NEAR(g.shakeDistance, 0.5f * 0.8f * 0.8f, 1e-5f);
}

TEST(Camera, TitleHoldsStillInPlay) {
    GameRig rig;
    MainScript& g = rig.game();
    g.tutorialActive = false;
    rig.StartGame(GAME_MODES::TEN_SHOTS, 1);
    float pos = MainScript::gameNamePos;
    g.GameNameShow(true);  // the target changes, but the play view is current
    rig.Frames(60);
    EXPECT_EQ(MainScript::gameNamePos, pos);
}

}  // namespace
