// SPDX-License-Identifier: MIT
#include "game/SteerHint.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/MainScript.h"
#include "game/ScenePaths.h"

using namespace engine;

void SteerHint::Describe(ComponentType<SteerHint>& t) {
    t.Field("rockDegrees", &SteerHint::rockDegrees).Field("rockSeconds", &SteerHint::rockSeconds);
    t.RequirePath(scene_path::kController, typeid(MainScript));
}

void SteerHint::Start() {
    if (GameObject* o = scene()->Find(scene_path::kController))
        game_ = o->GetComponent<MainScript>();
    if (!game_)
        MainScript::DebugLog("SteerHint: no MainScript on MainScriptObj",
                             MainScript::LogType::Error);
    Show(false);
}

void SteerHint::Show(bool on) {
    if (on == shown_) return;
    shown_ = on;
    for (size_t i = 0; i < gameObject().ChildCount(); ++i) gameObject().Child(i)->SetActive(on);
    phase_ = 0;
}

void SteerHint::Update() {
    bool steering = game_ && game_->curScreen == SCREENS::InGame && game_->ballMissed &&
                    !game_->readyToShoot && !game_->bGameComplete;
    Show(steering);
    if (!steering || !(rockSeconds > 0)) return;
    phase_ = std::fmod(phase_ + Time::deltaTime() / rockSeconds, 1.f);
    float lean = rockDegrees * std::sin(2.f * Mathf::PI * phase_);
    Vector3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({e.x, e.y, lean});
}
