// SPDX-License-Identifier: MIT
// MainScript's instant replay: WATCH LAST SHOT on the game-over and pause screens shows the last
// finished shot again from its recorded frames (game/ShotReplay.h), at its own speed on unscaled
// time, under a REPLAY badge. It borrows the ball, the obstacle, the course and the camera and
// gives them back as they were; the screen it was started on returns when it ends, at its last
// frame, at a tap or at the back key. Nothing is scored, counted or saved meanwhile: contacts are
// ignored and the in-game step does not run.
#include "engine/core/Clock.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/MainScript.h"

using namespace engine;

namespace {
// A frame is shown once the replay's time has reached its own, give or take float rounding
// (far below a frame's length).
constexpr float kReplayTimeSlack = 1e-3f;
constexpr float kReplayAimY = -50.f;  // where the aim waits while a ball is out, as in play
}  // namespace

void MainScript::WatchLastShot() {
    if (replay.active || !HasLastShot()) return;
    if (curScreen != SCREENS::GameOver && curScreen != SCREENS::Pause) return;
    ReplayBorrowed& b = replay.borrowed;
    b.ballPosition = ballBody->position();
    b.ballRotation = ballBody->rotation();
    b.ballVelocity = ballBody->velocity();
    b.ballAngularVelocity = ballBody->angularVelocity();
    b.ballKinematic = ballBody->isKinematic();
    b.mushroomLocalPosition = mushroomObjPose->localPosition();
    b.aimLocalPosition = aimObjPose->localPosition();
    b.courseRotation = levelParentObj->transform().rotation();
    b.cameraLocalPosition = cameraObjPose->localPosition();
    b.cameraLocalRotation = cameraObjPose->localRotation();

    replay.active = true;
    replay.from = curScreen;
    replay.frame = 0;
    replay.seconds = 0;
    replay.shownFirst = false;
    if (GameObject* s = screensObjArray[static_cast<size_t>(ToInt(curScreen))]) s->SetActive(false);
    BlurGameView(false);
    replayBadgeObj->SetActive(true);
    ballBody->SetKinematic(true);
    ExtensionMethods::SetLocalPositionY(*aimObjPose, kReplayAimY);
    trailComponent->Clear();
    // The last putt's burst would hang over the replay (frozen there while paused); it is
    // cosmetic and a second long, so it goes rather than come back afterwards.
    returningPuttParticle->Stop(true);
    ShowShotFrame(lastShotTake.frames.front());
}

void MainScript::ReplayStep() {
    const std::vector<ShotFrame>& frames = lastShotTake.frames;
    if (replay.shownFirst) {
        if (Input::pointerPressed() || Input::backReleased()) {
            EndReplay();
            return;
        }
        replay.seconds += Time::unscaledDeltaTime();
    }
    replay.shownFirst = true;
    // A shot longer than the recording ends with its last recorded frame.
    const float end =
        frames.size() < ShotTake::kMaxFrames ? lastShotTake.endSeconds : frames.back().seconds;
    if (replay.seconds + kReplayTimeSlack >= end) {
        EndReplay();
        return;
    }
    while (replay.frame + 1 < frames.size() &&
           frames[replay.frame + 1].seconds <= replay.seconds + kReplayTimeSlack)
        ++replay.frame;
    // Paused, game time stands still and the trail would never fade: it is laid again from the
    // frames of its last moments, aged on the replay's own time.
    if (Time::timeScale() == 0.f) LayReplayTrail();
    ShowShotFrame(frames[replay.frame]);
}

void MainScript::LayReplayTrail() {
    const std::vector<ShotFrame>& frames = lastShotTake.frames;
    const float now = Time::time();
    size_t k = replay.frame;
    while (k > 0 && replay.seconds - frames[k - 1].seconds <= trailComponent->time) --k;
    trailComponent->Clear();
    for (; k < replay.frame; ++k) {
        ballPose->SetPosition(frames[k].ballPosition);
        trailComponent->Record(now - (replay.seconds - frames[k].seconds));
    }
}

void MainScript::ShowShotFrame(const ShotFrame& f) {
    // The course first: the ball may hang under it, and its pose was taken in world space.
    levelParentObj->transform().SetRotation(f.courseRotation);
    ballBody->SetPosition(f.ballPosition);
    ballBody->SetRotation(f.ballRotation);
    mushroomObjPose->SetLocalPosition(f.mushroomLocalPosition);
    cameraObjPose->SetLocalPosition(f.cameraLocalPosition);
    cameraObjPose->SetLocalRotation(f.cameraLocalRotation);
}

void MainScript::EndReplay() {
    if (!replay.active) return;
    replay.active = false;
    const ReplayBorrowed& b = replay.borrowed;
    levelParentObj->transform().SetRotation(b.courseRotation);
    ballBody->SetPosition(b.ballPosition);
    ballBody->SetRotation(b.ballRotation);
    ballBody->SetKinematic(b.ballKinematic);
    if (!b.ballKinematic) {
        ballBody->SetVelocity(b.ballVelocity);
        ballBody->SetAngularVelocity(b.ballAngularVelocity);
    }
    mushroomObjPose->SetLocalPosition(b.mushroomLocalPosition);
    aimObjPose->SetLocalPosition(b.aimLocalPosition);
    cameraObjPose->SetLocalPosition(b.cameraLocalPosition);
    cameraObjPose->SetLocalRotation(b.cameraLocalRotation);
    trailComponent->Clear();
    replayBadgeObj->SetActive(false);
    if (GameObject* s = screensObjArray[static_cast<size_t>(ToInt(replay.from))])
        s->SetActive(true);
    BlurGameView(true);
}
