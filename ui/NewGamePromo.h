// SPDX-License-Identifier: MIT
// The more-games promotion on "Canvas/AllParent/MoreGames": opens the store's list of every game
// the maker has published. The main menu's more-games button reaches it through MainScript;
// OnClickGMGBtn is the same action under the name a control may be bound to.
#pragma once

#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class NewGamePromo : public engine::ComponentBase<NewGamePromo> {
public:
    static void Describe(engine::ComponentType<NewGamePromo>& t);
    void Awake() override;

    void OnClickMoreGamesStore();
    void OnClickGMGBtn();
    // The names a control may call them by; Awake registers exactly these.
    struct Op {
        static constexpr engine::OperationName MoreGamesStore{"OnClickMoreGamesStore"};
        static constexpr engine::OperationName GmgBtn{"OnClickGMGBtn"};
        static constexpr std::array kAll{MoreGamesStore, GmgBtn};
    };
};
