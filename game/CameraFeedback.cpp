// MainScript's camera motion and shot feedback: the slow sway of the camera and the title's
// lean behind the menus, the camera shake after a returning putt, and the sound-effect gate.
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/MainScript.h"
#include "ui/ExtensionMethods.h"

using namespace engine;

void MainScript::MenuBackdropStep() {
    float t = cameraAnimSpeed;
    float a = 0.6f * std::sin(t);
    float c = 0.6f * std::cos(t);
    float b = a * c;
    cameraObjPose->SetEulerAngles({18 + a, b, 2 * b});
    cameraObjPose->SetPosition({0.05f * a, 10.4f - 0.1f * a, -11.35f + 0.5f * b});
    cameraAnimSpeed += Time::deltaTime() * 0.5f;
    if (gameNameRectTrans) {
        float x = gameNameRectTrans->anchoredPosition.x;
        x = Mathf::SmoothDamp(x, 40 * Input::tiltX(), gameNameAccelAnimVel, 0.08f,
                              Time::deltaTime());
        ExtensionMethods::SetAnchoredPositionX(*gameNameRectTrans, x);
    }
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
            *cameraObjPose, originalPosition.x - s * Random::Range(-shakeDistance, shakeDistance));
        ExtensionMethods::SetLocalEulerAnglesY(
            *cameraObjPose, originalPosition.y - s * Random::Range(-shakeDistance, shakeDistance));
        ExtensionMethods::SetLocalEulerAnglesZ(
            *cameraObjPose, originalPosition.z + s * Random::Range(-shakeDistance, shakeDistance));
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
    PlaySoundFX(ballPotSound[static_cast<size_t>(Random::Range(0, 3))]);
}
