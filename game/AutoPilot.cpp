// SPDX-License-Identifier: MIT
#include "game/AutoPilot.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/MainScript.h"
#include "game/ScenePaths.h"

using namespace engine;

namespace {
constexpr float kAimTolerance = 1.2f;  // degrees between the aim and the wanted angle
constexpr int kGameOverPause = 150;    // frames on the game-over screen before playing again
constexpr float kGiveUpAfter = 20.f;   // seconds of game time from the tap

// Brings an angle into -180 to 180, so that 350 compares as -10 with a wanted angle.
float SignedAngle(float deg) {
    float a = std::fmod(deg, 360.f);
    if (a > 180.f) a -= 360.f;
    if (a < -180.f) a += 360.f;
    return a;
}
}  // namespace

void AutoPilot::FeedInput(InputState& state, Scene* scene) {
    if (releaseNext_) {
        state.ReleasePointer(state.pointer.positionTopLeft, static_cast<float>(state.screenHeight));
        releaseNext_ = false;
    }
    if (!scene) return;
    if (!game_) {
        if (GameObject* o = scene->Find(scene_path::kController))
            game_ = o->GetComponent<MainScript>();
        if (!game_) return;
    }
    MainScript& game = *game_;
    if (!game.levelLoadingDone || !game.ballBody || game.replay.active) return;
    if (!started_ && (settings_.mode || settings_.demo)) {
        StartGame(game);
        return;
    }
    if (!settings_.demo) return;
    if (game.curScreen == SCREENS::GameOver) {
        if (++framesOnGameOver_ >= kGameOverPause) {
            framesOnGameOver_ = 0;
            game.OnClickPlayAgainBtn();
        }
        return;
    }
    framesOnGameOver_ = 0;
    if (game.curScreen != SCREENS::InGame || game.bGameComplete) return;
    if (game.readyToShoot) {
        state.tilt.scripted = 0.f;
        AimAndTap(state, game);
    } else {
        Steer(state, game);
    }
}

void AutoPilot::StartGame(MainScript& game) {
    started_ = true;
    if (settings_.level) game.selectedLevel = *settings_.level;
    GAME_MODES mode =
        settings_.mode
            ? *settings_.mode
            : static_cast<GAME_MODES>(random_.Range(0, static_cast<int>(game.gameModes.size())));
    game.OnClickModeBtns(mode);
}

float AutoPilot::AimFor(MainScript& game, int hole) const {
    GameObject* marker = game.particlePosArr[static_cast<size_t>(hole - 1)];
    if (!marker) return 0;
    Vector3 target = marker->transform().position();
    // The ball drifts sideways by the tilt each physics step; aim against the drift over the
    // time the ball takes to get there, plus what earlier shots taught.
    float t = target.z / (MainScript::shotSpeed * 0.85f);
    // A rotation of 8 gives -10, so over t seconds the drift is -5 t² and the aim moves that far
    // the other way.
    float lateralAccel = -game.levelParentRotation / 40.f * 50.f;
    float needX = target.x - 0.5f * lateralAccel * t * t;
    float angle = std::atan2(needX, target.z) * Mathf::Rad2Deg;
    return angle + aimBias_[static_cast<size_t>(hole - 1)];
}

void AutoPilot::AimAndTap(InputState& state, MainScript& game) {
    if (!watching_) targetHole_ = game.selectedLevel == 2 ? random_.Range(1, 4) : 1;
    float wanted = Mathf::Clamp(AimFor(game, targetHole_), -34.f, 34.f);
    float now = SignedAngle(game.aimObjPose->localEulerAngles().y);
    // The tutorial's first and last pages take a tap without a shot.
    bool tutorialPage =
        game.tutorialActive && (game.tutorialCurScreen == 0 || game.tutorialCurScreen >= 3);
    if (!tutorialPage && std::fabs(now - wanted) > kAimTolerance) return;
    TapGreen(state);
    watching_ = !tutorialPage;
}

void AutoPilot::TapGreen(InputState& state) {
    Vector2 centre{state.screenWidth * 0.5f, state.screenHeight * 0.45f};
    state.PressPointer(centre, static_cast<float>(state.screenHeight));
    releaseNext_ = true;
}

void AutoPilot::Steer(InputState& state, MainScript& game) {
    Vector3 ball = game.ballPose->position();
    if (watching_ && !game.ballMissed) {
        // Learn from where the ball passes the hole it was meant for.
        GameObject* marker = game.particlePosArr[static_cast<size_t>(targetHole_ - 1)];
        if (marker && ball.z >= marker->transform().position().z) {
            float err = ball.x - marker->transform().position().x;
            float correction = -std::atan2(err, marker->transform().position().z) * Mathf::Rad2Deg;
            aimBias_[static_cast<size_t>(targetHole_ - 1)] += 0.5f * correction;
            watching_ = false;
        }
    }
    if (!game.ballMissed) {
        state.tilt.scripted = 0.f;
        return;
    }
    watching_ = false;
    // A returning ball that has not dropped by now may lie still, held by the tilt: give it up
    // with a tap, as a player would, so a self-played run never hangs on it.
    if (Time::time() - game.shotStartTime >= kGiveUpAfter) {
        state.tilt.scripted = 0.f;
        TapGreen(state);
        return;
    }
    // Steer towards the nearest counted hole, damping the sideways speed.
    int holes = game.selectedLevel == 2 ? 3 : 1;
    float bestDist = 1e9f;
    float targetX = 0;
    for (int h = 0; h < holes; ++h) {
        if (!game.particlePosArr[static_cast<size_t>(h)]) continue;
        Vector3 p = game.particlePosArr[static_cast<size_t>(h)]->transform().position();
        float d = std::fabs(p.z - ball.z) + std::fabs(p.x - ball.x);
        if (d < bestDist) {
            bestDist = d;
            targetX = p.x;
        }
    }
    float vx = game.ballBody->velocity().x;
    state.tilt.scripted = Mathf::Clamp((targetX - ball.x) * 0.08f - vx * 0.1f, -1.f, 1.f);
}
