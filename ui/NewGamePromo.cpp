// SPDX-License-Identifier: MIT
#include "ui/NewGamePromo.h"

#include "game/MainScript.h"

// Registers two operation names in Awake, both of which end in MainScript::OpenURL with the same
// store address; Describe exposes no fields.
void NewGamePromo::Describe(engine::ComponentType<NewGamePromo>&) {}

void NewGamePromo::Awake() {
    RegisterOperation(Op::MoreGamesStore, [this] { OnClickMoreGamesStore(); });
    RegisterOperation(Op::GmgBtn, [this] { OnClickGMGBtn(); });
}

void NewGamePromo::OnClickMoreGamesStore() { MainScript::OpenURL(MainScript::URL_GMG_STORE); }

void NewGamePromo::OnClickGMGBtn() { OnClickMoreGamesStore(); }
