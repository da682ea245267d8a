// SPDX-License-Identifier: MIT
// Every component that names operations registers exactly the names it declares: a name used in
// code but never registered would only be logged when its call came, and a name registered but
// not declared is one that no code can reach through its constant.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boot/Logo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "fx/termScript.h"
#include "tests/game/GameRig.h"
#include "ui/NewGamePromo.h"

namespace {

template <class T>
std::vector<std::string> Declared() {
    std::vector<std::string> names;
    for (engine::OperationName n : T::Op::kAll) names.emplace_back(n.text());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Registered(const engine::Component* c) {
    std::vector<std::string> names;
    if (c)
        for (std::string_view n : c->OperationNames()) names.emplace_back(n);
    std::sort(names.begin(), names.end());
    return names;
}

template <class T>
const T* On(GameRig& rig, const char* path) {
    engine::GameObject* o = rig.engine().scene()->Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

TEST(NamedOperations, EachComponentRegistersExactlyTheNamesItDeclares) {
    GameRig::Options loader;
    loader.scene = "loader";
    loader.widgets = false;
    GameRig boot(loader);
    const Logo* logo = On<Logo>(boot, "Loader");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(Registered(logo), Declared<Logo>());

    GameRig::Options main;
    main.widgets = false;
    GameRig game(main);
    EXPECT_EQ(Registered(&game.game()), Declared<MainScript>());
    ASSERT_NE(game.game().termsScriptComp, nullptr);
    EXPECT_EQ(Registered(game.game().termsScriptComp), Declared<termScript>());
    const NewGamePromo* promo = On<NewGamePromo>(game, "Canvas/AllParent/MoreGames");
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(Registered(promo), Declared<NewGamePromo>());
}

}  // namespace
