// SPDX-License-Identifier: MIT
// MainScript's camera motion and shot feedback: the slow sway of the camera and the title's
// lean behind the menus, the camera shake after a returning putt, and the sound-effect gate.
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Mathf.h"
#include "engine/core/Matrix4.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/MainScript.h"

using namespace engine;

namespace {

// Where the camera stands for the window's shape. Portrait is the course as designed. Seen
// through the same lens in a window wider than tall, the green is a strip in the middle of a
// wide field; there the camera stands a little higher and further back and narrows its lens, so
// the green, the mushroom's whole sweep and the holes fill the view, and it looks down less
// steeply, so the whole course up to the top of the bank's board at its far end stays below the
// score bar along the top (the bar takes the top sixth of a landscape window).
struct CameraFrame {
    Vector3 position;
    float pitch;        // degrees down
    float fieldOfView;  // vertical, degrees
};
constexpr CameraFrame kPortraitFrame{{0, 10.4f, -11.35f}, 18, 60};
constexpr CameraFrame kLandscapeFrame{{0, 13.f, -19.f}, 15.f, 48};

// Where the renderer keeps the still view, the sway moves in steps, and the view is kept between
// them rather than drawn whole every frame: a step comes once the view would have moved by this
// many pixels anywhere in the window (the nearest ground, at the bottom corners, moves most). At
// the sway's fastest that is about a step every tenth of a second; where it slows, the steps
// come further apart (89 a swing of 12.6 s, where steps of a tenth of a second made 125 and
// moved the view as far). A GPU keeps no view, and there the sway is smooth.
constexpr float kSwayStepPixels = 1.f;

const CameraFrame& FrameForWindow() {
    return Screen::width() > Screen::height() ? kLandscapeFrame : kPortraitFrame;
}

struct SwayPose {
    Vector3 position;
    Vector3 eulerAngles;
};

SwayPose SwayPoseAt(float phase) {
    float a = 0.6f * std::sin(phase);
    float c = 0.6f * std::cos(phase);
    float b = a * c;
    const CameraFrame& f = FrameForWindow();
    return {f.position + Vector3{0.05f * a, -0.1f * a, 0.5f * b}, {f.pitch + a, b, 2 * b}};
}

// How far, in pixels, the view moves from the sway's pose at one phase to its pose at another:
// the largest move of what the window's corners and middle show (the green's level where they
// look down on it, else a point far along their line of sight).
float SwayMovePixels(float fromPhase, float toPhase) {
    const CameraFrame& f = FrameForWindow();
    const float width = static_cast<float>(std::max(Screen::width(), 1));
    const float height = static_cast<float>(std::max(Screen::height(), 1));
    const float tanHalf = std::tan(f.fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float aspect = width / height;
    const SwayPose from = SwayPoseAt(fromPhase), to = SwayPoseAt(toPhase);
    const Quaternion fromTurn = Quaternion::Euler(from.eulerAngles);
    const Matrix4 toView = Matrix4::Perspective(f.fieldOfView, aspect, 0.3f, 500.f) *
                           Matrix4::View(to.position, Quaternion::Euler(to.eulerAngles));
    constexpr float kFar = 300.f;
    float most = 0;
    for (float x : {-1.f, 0.f, 1.f})
        for (float y : {-1.f, 0.f, 1.f}) {
            const Vector3 ray = fromTurn * Vector3{x * tanHalf * aspect, y * tanHalf, 1.f};
            float along = kFar;
            if (ray.y < 0) along = std::min(along, -from.position.y / ray.y);
            const Vector3 seen = toView.ProjectPoint(from.position + ray * along);
            const float dx = (seen.x - x) * 0.5f * width, dy = (seen.y - y) * 0.5f * height;
            most = std::max(most, std::sqrt(dx * dx + dy * dy));
        }
    return most;
}

}  // namespace

void MainScript::FrameCameraForWindow() {
    int landscape = Screen::width() > Screen::height() ? 1 : 0;
    if (landscape == cameraFramedLandscape || !cameraObjObj || !cameraObjPose) return;
    cameraFramedLandscape = landscape;
    const CameraFrame& f = FrameForWindow();
    if (auto* lens = cameraObjObj->GetComponent<Camera>()) lens->fieldOfView = f.fieldOfView;
    // Behind the menus the backdrop's sway places the camera every frame; in play it stands.
    if (curScreen == SCREENS::InGame) {
        cameraObjPose->SetPosition(f.position);
        cameraObjPose->SetEulerAngles({f.pitch, 0, 0});
    }
}

void MainScript::MenuBackdropStep() {
    if (cameraSwayInSteps < 0) {
        const Renderer* renderer = System<Renderer>();
        cameraSwayInSteps = renderer && renderer->KeepsStillView() ? 1 : 0;
    }
    swayPhase = cameraAnimSpeed;
    if (!cameraSwayInSteps || swayShownPhase > swayPhase ||
        SwayMovePixels(swayShownPhase, swayPhase) >= kSwayStepPixels)
        swayShownPhase = swayPhase;
    swayPoseStepped = swayShownPhase != swayPhase;
    PlaceSwayCamera(swayShownPhase);
    cameraAnimSpeed += Time::deltaTime() * 0.5f;
    if (gameNameRectTrans) {
        float x = gameNameRectTrans->anchoredPosition.x;
        x = Mathf::SmoothDamp(x, 40 * Input::tiltX(), gameNameAccelAnimVel, 0.08f,
                              Time::deltaTime());
        ExtensionMethods::SetAnchoredPositionX(*gameNameRectTrans, x);
    }
}

void MainScript::PlaceSwayCamera(float phase) {
    const SwayPose pose = SwayPoseAt(phase);
    cameraObjPose->SetEulerAngles(pose.eulerAngles);
    cameraObjPose->SetPosition(pose.position);
}

void MainScript::StandAtSmoothSwayPose() {
    if (!swayPoseStepped) return;
    swayPoseStepped = false;
    PlaceSwayCamera(swayPhase);
}

Routine MainScript::ShakeCamera() {
    PlaySoundFX(bonusSound);
    hitTime = Time::time();
    originalPosition = cameraObjPose->localEulerAngles();
    shakeCounter = numberOfShakes;
    shakeDistance = startingShakeDistance;
    for (bool first = true;; first = false) {
        // Game time stands still while paused: the camera holds its displaced pose.
        if (!first && Time::deltaTime() == 0.f) {
            co_await NextFrame{};
            continue;
        }
        if (shakeCounter <= 0) {
            cameraObjPose->SetLocalEulerAngles(originalPosition);
            co_return;
        }
        float phi = (Time::time() - hitTime) * shakeSpeed;
        float s = std::sin(phi);
        ExtensionMethods::SetLocalEulerAnglesX(
            *cameraObjPose,
            originalPosition.x - s * shakeRandom.Range(-shakeDistance, shakeDistance));
        ExtensionMethods::SetLocalEulerAnglesY(
            *cameraObjPose,
            originalPosition.y - s * shakeRandom.Range(-shakeDistance, shakeDistance));
        ExtensionMethods::SetLocalEulerAnglesZ(
            *cameraObjPose,
            originalPosition.z + s * shakeRandom.Range(-shakeDistance, shakeDistance));
        if (phi > 6.2831855f) {
            hitTime = Time::time();
            --shakeCounter;
            shakeDistance *= decreasePercentage;
        }
        co_await NextFrame{};
    }
}

void MainScript::PlaySoundFX(const AudioClip* clip) {
    if (soundEnabled && thisAudioSource && clip) thisAudioSource->PlayOneShot(clip);
}

void MainScript::PlayPuttSound() {
    PlaySoundFX(ballPotSound[static_cast<size_t>(puttSoundRandom.Range(0, 3))]);
}
