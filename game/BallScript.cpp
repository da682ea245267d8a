#include "game/BallScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/MainScript.h"

void BallScript::Describe(engine::ComponentType<BallScript>& t) { t.RequirePath("MainScriptObj"); }

void BallScript::Start() {
    if (engine::GameObject* o = scene()->Find("MainScriptObj")) mainScriptComp = o->GetComponent<MainScript>();
    if (!mainScriptComp) MainScript::DebugLog("BallScript: no MainScript on MainScriptObj", "error");
}

void BallScript::OnTriggerEnter(engine::GameObject& other) {
    if (mainScriptComp) mainScriptComp->OnBallContact(other);
}
