// SPDX-License-Identifier: MIT
// MainScript's record of the shot in flight: its number, its start and its score before, one log
// line when it ends, and the poses of every frame it drew, kept for the instant replay
// (game/ShotReplay.h). A frame's poses are taken after the in-game step, its camera once the
// frame is over (a camera shake moves the camera after the per-frame calls).
#include <cstdio>

#include "engine/core/Clock.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "game/MainScript.h"

using namespace engine;

namespace {
const char* HowText(ShotEnd how, bool returning) {
    switch (how) {
        case ShotEnd::Holed: return returning ? "returning putt in hole " : "hole ";
        case ShotEnd::Missed: return "missed";
        case ShotEnd::GivenUp: return "missed (given up)";
        case ShotEnd::Left: return "not finished (the game was left)";
    }
    return "";
}
}  // namespace

void MainScript::BeginShot() {
    ++shotNumber;
    shotInFlight = true;
    shotStartTime = Time::time();
    shotStartScore = this->*CurrentMode().score;
    shotTake.Clear();
    shotFramePending = false;
}

void MainScript::EndShot(ShotEnd how, int hole) {
    if (!shotInFlight) return;
    FinishShotFrame();
    shotInFlight = false;
    const float seconds = Time::time() - shotStartTime;
    shotTake.endSeconds = seconds;
    if (how != ShotEnd::Left) std::swap(shotTake, lastShotTake);
    char line[160];
    std::snprintf(line, sizeof line, "Shot %d: %s%s, %d points, %.2f s", shotNumber,
                  HowText(how, ballMissed), how == ShotEnd::Holed ? IntToText(hole).c_str() : "",
                  (this->*CurrentMode().score) - shotStartScore, static_cast<double>(seconds));
    DebugLog(line);
}

void MainScript::FinishShotFrame() {
    if (!shotFramePending) return;
    shotFramePending = false;
    pendingShotFrame.cameraLocalPosition = cameraObjPose->localPosition();
    pendingShotFrame.cameraLocalRotation = cameraObjPose->localRotation();
    shotTake.Add(pendingShotFrame);
}

void MainScript::RecordShotFrame() {
    // A paused frame shows nothing new.
    if (!shotInFlight || Time::deltaTime() == 0.f) return;
    ShotFrame& f = pendingShotFrame;
    f.seconds = Time::time() - shotStartTime;
    f.ballPosition = ballPose->position();
    f.ballRotation = ballPose->rotation();
    f.mushroomLocalPosition = mushroomObjPose->localPosition();
    f.courseRotation = levelParentObj->transform().rotation();
    shotFramePending = true;
}
