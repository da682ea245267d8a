// SPDX-License-Identifier: MIT
#include "game/BallScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/MainScript.h"
#include "game/ScenePaths.h"

void BallScript::Describe(engine::ComponentType<BallScript>& t) {
    // Names the same path and component type that Start looks up, so the two must change together.
    t.RequirePath(scene_path::kController, typeid(MainScript));
}

void BallScript::Start() {
    if (engine::GameObject* o = scene()->Find(scene_path::kController))
        mainScriptComp = o->GetComponent<MainScript>();
    // A missing controller is logged, not fatal: the pointer stays null and OnTriggerEnter drops
    // each contact.
    if (!mainScriptComp)
        MainScript::DebugLog("BallScript: no MainScript on MainScriptObj",
                             MainScript::LogType::Error);
}

void BallScript::OnTriggerEnter(engine::GameObject& other) {
    if (mainScriptComp) mainScriptComp->OnBallContact(other);
}
