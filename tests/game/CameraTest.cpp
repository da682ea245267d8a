// SPDX-License-Identifier: MIT
// The camera behind the menus, in play and after a returning putt: the sway's first pose, the
// whole course in view below the score bar in every window shape, the shake that always puts
// the camera back exactly, and a pause that freezes it mid-shake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Matrix4.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/game/GameRig.h"
#include "tests/game/OnScreen.h"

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

// Where the still view is kept, the menu's sway moves in steps: the camera stands between them,
// no step moves the ground in view by more than about a pixel, and where the sway slows the
// steps come further apart than a tenth of a second. In both window shapes, over a whole swing
// of the sway (12.6 s).
class MenuSwaySteps : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(MenuSwaySteps, MoveTheViewAboutAPixelAndLessOftenThanTenTimesASecond) {
    GameRig::Options o = NoWidgets();
    o.width = GetParam().first;
    o.height = GetParam().second;
    GameRig rig(o);
    rig.game().cameraSwayInSteps = 1;
    auto* cam = rig.engine().scene()->FindAny("Camera")->GetComponent<engine::Camera>();
    const float w = static_cast<float>(o.width), h = static_cast<float>(o.height);
    auto viewOf = [&] { return cam->ProjectionMatrix(w / h) * cam->ViewMatrix(); };
    // The green's level and the ground below it, near and far, across the view.
    std::vector<Vector3> ground;
    for (float z = -4; z <= 80; z += 4)
        for (float x = -40; x <= 40; x += 4) ground.push_back({x, z > 20 ? -1.4f : 0.f, z});
    rig.Frames(1);
    engine::Matrix4 shown = viewOf();
    int steps = 0;
    float largest = 0;
    const int frames = static_cast<int>(2 * 3.14159f / 0.5f * 60);
    for (int i = 0; i < frames; ++i) {
        rig.Frames(1);
        const engine::Matrix4 now = viewOf();
        if (std::equal(std::begin(now.m), std::end(now.m), std::begin(shown.m))) continue;
        ++steps;
        for (const Vector3& p : ground) {
            const Vector3 a = shown.ProjectPoint(p), b = now.ProjectPoint(p);
            if (std::abs(a.x) > 1 || std::abs(a.y) > 1 || a.z < -1 || a.z > 1) continue;
            largest = std::max(largest, std::hypot((b.x - a.x) * w / 2, (b.y - a.y) * h / 2));
        }
        shown = now;
    }
    // Steps of a tenth of a second moved it by up to 1.18 pixels, 125 of them a swing.
    EXPECT_LE(largest, 1.18f);
    EXPECT_GT(steps, frames / 60);  // it does sway
    EXPECT_LT(steps, frames / 6 * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, MenuSwaySteps,
                         testing::Values(std::pair{540, 960}, std::pair{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

class CourseInView : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(CourseInView, TheWholeCourseShowsBelowTheScoreBarAndTheGaugeStaysInIt) {
    GameRig::Options o;
    o.width = GetParam().first;
    o.height = GetParam().second;
    GameRig rig(o);
    MainScript& g = rig.game();
    g.tutorialActive = false;
    rig.StartGame(GAME_MODES::THREE_LIVES, 2);  // the longer course, three holes and its bank
    engine::Scene& scene = *rig.engine().scene();
    auto* cam = scene.FindAny("Camera")->GetComponent<engine::Camera>();
    const onscreen::Bounds bar = onscreen::Of(
        *scene.Find("Canvas/AllParent/InGame/TopBar")->GetComponent<engine::RectTransform>());

    // The green's far corners, the holes, and every corner of the bank's board and rails.
    std::vector<std::pair<std::string, Vector3>> points;
    engine::Transform& green = scene.FindAny("LevelParent/Green")->transform();
    for (float x : {-6.f, 6.f}) points.push_back({"far corner", green.TransformPoint({x, 0, 50})});
    for (int i = 1; i <= 3; ++i) {
        std::string hole = "holeTrigger" + std::to_string(i);
        points.push_back(
            {hole, scene.FindAny("LevelParent/Green/Surface/" + hole)->transform().position()});
    }
    for (const char* part : {"backboard", "railLeft", "railRight"}) {
        engine::Transform& t =
            scene.FindAny(std::string("LevelParent/col-3hole/") + part)->transform();
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) points.push_back({part, t.TransformPoint({x, y, z})});
    }
    for (const auto& [name, world] : points) {
        SCOPED_TRACE(name);
        engine::Vector2 p = onscreen::Of(*cam, world, o.width, o.height);
        EXPECT_LT(p.y, bar.y0) << "under the score bar";
        EXPECT_GE(p.y, 0.f);
        EXPECT_GE(p.x, 0.f);
        EXPECT_LE(p.x, float(o.width));
    }
    if (o.width > o.height) {
        // In landscape the gauge is part of the bar, not a panel over the course: every piece of
        // it stays inside the bar, turned as far as the steepest tilt turns it.
        rig.SetTilt(4);
        rig.Frames(1);
        engine::GameObject* gauge = scene.Find("Canvas/AllParent/InGame/AngleArrow");
        for (size_t i = 0; i < gauge->ChildCount(); ++i) {
            engine::GameObject* piece = gauge->Child(i);
            if (!piece->activeSelf()) continue;
            SCOPED_TRACE(piece->name());
            auto* rt = piece->GetComponent<engine::RectTransform>();
            onscreen::Bounds drawn = onscreen::Of(*rt);
            if (auto* text = piece->GetComponent<engine::Text>()) {
                drawn = {};
                for (const engine::LaidGlyph& q : text->laidOut().glyphs) {
                    drawn.Add(rt->layout().toScreen.Apply({q.x0, q.y0}));
                    drawn.Add(rt->layout().toScreen.Apply({q.x1, q.y1}));
                }
            }
            EXPECT_GE(drawn.y0, bar.y0);
            EXPECT_LE(drawn.y1, bar.y1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, CourseInView,
                         testing::Values(std::make_pair(540, 960), std::make_pair(1280, 720),
                                         std::make_pair(1024, 768), std::make_pair(1920, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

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
