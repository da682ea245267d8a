// SPDX-License-Identifier: MIT
#include "game/SteerHint.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Mathf.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/MainScript.h"
#include "game/ScenePaths.h"

using namespace engine;

// Shows a steering hint while a missed ball is still in play and no award text is up. Start finds
// the controller and label, then hides the hint. Update works out visibility afresh each frame and
// hands it to Show, which acts only on a change and restarts the swell.
void SteerHint::Describe(ComponentType<SteerHint>& t) {
    t.Field("pulseScale", &SteerHint::pulseScale).Field("pulseSeconds", &SteerHint::pulseSeconds);
    t.RequirePath(scene_path::kController, typeid(MainScript));
}

void SteerHint::Start() {
    if (GameObject* o = scene()->Find(scene_path::kController))
        game_ = o->GetComponent<MainScript>();
    if (!game_)
        MainScript::DebugLog("SteerHint: no MainScript on MainScriptObj",
                             MainScript::LogType::Error);
    if (GameObject* o = gameObject().Find(scene_path::kSteerHintLabel))
        label_ = o->GetComponent<Text>();
    // shown_ starts out true, so this call gets past the early return in Show and really hides the
    // children.
    Show(false);
}

void SteerHint::Show(bool on) {
    if (on == shown_) return;
    shown_ = on;
    // Words for the device in hand now: a tablet may have its keyboard, a desktop its sensor.
    if (on && label_) label_->SetText(Input::hasTiltSensor() ? kTiltWords : kKeyWords);
    for (size_t i = 0; i < gameObject().ChildCount(); ++i) gameObject().Child(i)->SetActive(on);
    phase_ = 0;
    transform().SetLocalScale(Vector3::One());
}

void SteerHint::Update() {
    bool steering = game_ && game_->curScreen == SCREENS::InGame && game_->ballMissed &&
                    !game_->readyToShoot && !game_->bGameComplete;
    const termScript* award = game_ ? game_->termsScriptComp : nullptr;
    bool awardUp = award && award->gameObject().activeSelf();
    Show(steering && !awardUp);
    // Zero or negative pulseSeconds means no swell, and no division by zero below.
    if (!shown_ || !(pulseSeconds > 0)) return;
    phase_ = std::fmod(phase_ + Time::deltaTime() / pulseSeconds, 1.f);
    // Phase 0 gives size 1, phase 0.5 gives 1 + pulseScale (1.06 by default), then it shrinks
    // back.
    float size = 1 + pulseScale * 0.5f * (1 - std::cos(2.f * Mathf::PI * phase_));
    transform().SetLocalScale({size, size, 1});
}
