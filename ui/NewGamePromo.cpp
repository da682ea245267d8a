/*
 * Registers two named click operations that both open one store URL.
 */
#include "ui/NewGamePromo.h"

#include "game/MainScript.h"

void NewGamePromo::Describe(engine::ComponentType<NewGamePromo>&) {}

void NewGamePromo::Awake() {
    // The lambdas capture this, so they must not run after the component is destroyed.
    RegisterOperation("OnClickMoreGamesStore", [this] { OnClickMoreGamesStore(); });
    RegisterOperation("OnClickGMGBtn", [this] { OnClickGMGBtn(); });
}

void NewGamePromo::OnClickMoreGamesStore() { MainScript::OpenURL(MainScript::URL_GMG_STORE); }

void NewGamePromo::OnClickGMGBtn() { OnClickMoreGamesStore(); }
