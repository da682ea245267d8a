// SPDX-License-Identifier: MIT
// MainScript's shot cycle: the in-game step (tilt display, the sliding obstacle, the aim swing and
// the shot tap), the per-physics-step slope drift and tilt steering, putting the ball back on the
// tee, the angle indicator, and the five-step tutorial that rides on the same taps.
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/FloatText.h"
#include "game/MainScript.h"

using namespace engine;

namespace {
constexpr float kAimSwingDegrees = 35.f;  // the aim swings from +35 to -35 and back
constexpr float kAimOutOfSightY = -50.f;  // where the aim waits while the ball is out
constexpr float kReservedCorner = 60.f;   // pixels at 320 wide, scaled by screenMul
constexpr float kTiltSmoothTime = 0.2f;
constexpr float kDriftDivisor = 40.f;  // world X velocity -tilt/40 each physics step
constexpr float kSteerDivisor = 1.5f;  // world X velocity +sensor/1.5 each physics step
const Vector3 kTeePosition{0, 0.5f, 0};
}  // namespace

void MainScript::InGameStep() {
    // Tilt display: the indicator and the course follow the drawn tilt smoothly.
    if (angleTextRotation != levelParentRotation) {
        if (std::fabs(angleTextRotation - levelParentRotation) > 0.001f)
            angleTextRotation =
                Mathf::SmoothDampAngle(angleTextRotation, levelParentRotation, angleTextVel,
                                       kTiltSmoothTime, Time::deltaTime());
        // Within a thousandth of a degree it lands on the tilt itself, so the course drawn is
        // the one the ball rolls on.
        if (std::fabs(angleTextRotation - levelParentRotation) <= 0.001f) {
            angleTextRotation = levelParentRotation;
            angleTextVel = 0;
        }
        ExtensionMethods::SetEulerAnglesZ(*inGameAngleParent, 2 * angleTextRotation);
        ExtensionMethods::SetEulerAnglesZ(levelParentObj->transform(), angleTextRotation);
    }

    // The obstacle slides whatever the level and the shot state.
    mushroomPosX += Time::deltaTime() * 6 * static_cast<float>(mushroomPosPinPongDir);
    if (mushroomPosX > 15)
        mushroomPosPinPongDir = -1;
    else if (mushroomPosX < -2)
        mushroomPosPinPongDir = 1;
    ExtensionMethods::SetLocalPositionX(*mushroomObjPose, mushroomPosX - 2);

    bool tutorialSwing = tutorialActive && tutorialCurScreen != 0 && tutorialCurScreen != 3 &&
                         tutorialCurScreen != 4;
    bool playSwing = !tutorialActive && readyToShoot && !bGameComplete;
    if (tutorialSwing || playSwing) {
        float p = Mathf::PingPong(Time::time(), 2);
        ExtensionMethods::SetLocalEulerAnglesY(*aimObjPose, (1 - p) * kAimSwingDegrees);
    }

    if (bGameComplete || !Input::pointerPressed()) return;
    Vector2 press = Input::pointerPosition();
    float corner = ReservedCorner();
    if (press.x <= corner && press.y <= corner) return;
    // The corner is sized once from the window's width; wherever the layout has put the pause
    // button (or any other control) since, a press on it is the control's alone.
    if (const UiSystem* ui = System<UiSystem>(); ui && ui->ControlAt(press)) return;

    if (readyToShoot) {
        if (tutorialActive) {
            bool endsWithoutShot = false;
            AdvanceTutorialOnTap(endsWithoutShot);
            if (endsWithoutShot) return;
        }
        FireBall();
    } else if (ballMissed) {
        // A tap while the ball comes back gives the shot up.
        EndShot(ShotEnd::GivenUp);
        RespawnBall();
        HandleShotMissed();
    }
}

void MainScript::FireBall() {
    ballBody->SetKinematic(false);
    ballBody->SetVelocity(aimObjPose->forward() * shotSpeed);
    ExtensionMethods::SetLocalPositionY(*aimObjPose, kAimOutOfSightY);
    readyToShoot = false;
    ballMissed = false;
    CurrentMode().shotFired(*this);
    PlaySoundFX(strikeSound);
    PlaySoundFX(throwSound);
    BeginShot();
}

void MainScript::AdvanceTutorialOnTap(bool& endsWithoutShot) {
    ShowTutorialScreen(tutorialCurScreen, false);
    ++tutorialCurScreen;
    if (tutorialCurScreen <= 4) {
        ShowTutorialScreen(tutorialCurScreen, true);
    } else {
        tutorialActive = false;
        SaveFlag(saved::kTutorialShown);
    }
    endsWithoutShot = tutorialCurScreen == 1 || tutorialCurScreen == 4 || tutorialCurScreen == 5;
}

void MainScript::ShowTutorialScreen(int step, bool shown) {
    if (step >= 0 && step < TUTORIAL_MAX_SCREEN)
        if (GameObject* s = tutorialScreens[static_cast<size_t>(step)]) s->SetActive(shown);
}

void MainScript::FixedUpdate() {
    if (!levelLoadingDone || curScreen != SCREENS::InGame || readyToShoot) return;
    // Per step, not scaled by the step's length.
    ballBody->SetVelocity(ballBody->velocity() +
                          Vector3{-levelParentRotation / kDriftDivisor, 0, 0});
    if (ballMissed) {
        accelerationVal = Input::tiltX();
        ballBody->SetVelocity(ballBody->velocity() +
                              Vector3{accelerationVal / kSteerDivisor, 0, 0});
    }
}

float MainScript::ReservedCorner() const { return kReservedCorner * screenMul; }

void MainScript::TiltCourse(float degrees) {
    levelParentRotation = degrees;
    UpdateAngleGui();
}

void MainScript::RespawnBall() {
    TiltCourse(courseRandom.Range(-4.f, 4.f));
    ballBody->SetVelocity(Vector3::Zero());
    ballBody->SetPosition(kTeePosition);
    ballBody->SetKinematic(true);
    trailComponent->Clear();
    aimObjPose->SetLocalPosition(Vector3::Zero());
    readyToShoot = true;
    ballMissed = false;
    if (tutorialActive && tutorialCurScreen == 2) {
        tutorialCurScreen = 3;
        ShowTutorialScreen(3, true);
    }
}

void MainScript::UpdateAngleGui() {
    angleTextVal = AngleText(levelParentRotation, angleTextFloat);
    inGameAngleText->SetText(angleTextVal);
    if (angleTextFloat > 0) {
        inGameAngleArrowLeft->SetActive(true);
        inGameAngleArrowRight->SetActive(false);
    } else if (angleTextFloat < 0) {
        inGameAngleArrowLeft->SetActive(false);
        inGameAngleArrowRight->SetActive(true);
    }
}

void MainScript::OnClickHelpBtn() {
    BackButtonFunctions();
    tutorialCurScreen = 0;
    tutorialActive = true;
    for (int i = 0; i < TUTORIAL_MAX_SCREEN; ++i) ShowTutorialScreen(i, false);
    ShowTutorialScreen(0, true);
}
