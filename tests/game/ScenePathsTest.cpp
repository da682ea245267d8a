// SPDX-License-Identifier: MIT
// The game scene's path table at load time: a copy of the real scene that lacks an object the
// controller looks up, shows it hidden, or lost the component the controller keeps of it is
// refused with the path and the missing piece named, before any game could call into it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Modules.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"
#include "tests/game/GameRig.h"

using nlohmann::json;

namespace {

json RealScene() {
    std::ifstream in(std::string(PLOVARN_TEST_ASSETS) + "/scenes/main.json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// The object at `path` in a scene file's tree, or nullptr.
json* ObjectAt(json& scene, const std::string& path) {
    json* list = &scene["objects"];
    json* found = nullptr;
    std::stringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');) {
        found = nullptr;
        for (json& o : *list)
            if (o.value("name", "") == name) found = &o;
        if (!found) return nullptr;
        if (!found->contains("children")) (*found)["children"] = json::array();
        list = &(*found)["children"];
    }
    return found;
}

class ScenePathCheck : public testing::Test {
protected:
    void SetUp() override { app::RegisterComponents(registry_); }
    engine::SceneLoadResult Load(const json& scene) {
        return engine::ParseScene(scene.dump(), "main", "scenes/main.json", registry_);
    }
    engine::ComponentRegistry registry_;
};

TEST_F(ScenePathCheck, TheRealSceneHoldsEveryPathWithItsComponent) {
    auto r = Load(RealScene());
    EXPECT_TRUE(r.scene) << r.error;
}

// Each start-up step finds its rows shown: no row is looked up after an earlier step hid it.
TEST(ScenePathLookup, EveryRowIsFoundAtItsStepOfTheStartUp) {
    engine::LogCapture log;
    GameRig rig;
    ASSERT_TRUE(rig.loaded());
    EXPECT_EQ(log.Count("no shown object at"), 0);
    EXPECT_EQ(log.Count("KS Error"), 0);
}

TEST_F(ScenePathCheck, ASceneMissingWhatTheControllerKeepsIsRefusedByName) {
    enum class Damage { RemoveComponent, Hide, Remove };
    struct Case {
        const char* path;
        Damage damage;
        const char* component;  // for RemoveComponent
        const char* error;
    } cases[] = {
        {"LevelParent/Ball/trail", Damage::RemoveComponent, "TrailRenderer",
         "scenes/main.json: LevelParent/Ball/trail: has no TrailRenderer (MainScript looks it up)"},
        {"LevelParent/Ball", Damage::RemoveComponent, "RigidBody",
         "scenes/main.json: LevelParent/Ball: has no RigidBody (MainScript looks it up)"},
        {"Canvas/AllParent/MainMenu/StartGameBtn", Damage::RemoveComponent, "Button",
         "scenes/main.json: Canvas/AllParent/MainMenu/StartGameBtn: has no Button (MainScript "
         "looks it up)"},
        {"Canvas/AllParent/MessageBox/Box/Message", Damage::Remove, "",
         "scenes/main.json: Canvas/AllParent/MessageBox/Box/Message: missing (MainScript looks it "
         "up)"},
        {"Canvas/AllParent/About/FacebookBtn", Damage::Hide, "",
         "scenes/main.json: Canvas/AllParent/About/FacebookBtn: must be shown at start-up "
         "(MainScript looks it up)"},
        {"MainScriptObj", Damage::RemoveComponent, "MainScript",
         "scenes/main.json: MainScriptObj: has no MainScript (BallScript looks it up)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        json scene = RealScene();
        json* o = ObjectAt(scene, c.path);
        ASSERT_NE(o, nullptr);
        switch (c.damage) {
            case Damage::RemoveComponent: {
                json& comps = (*o)["components"];
                size_t before = comps.size();
                for (size_t i = comps.size(); i-- > 0;)
                    if (comps[i]["type"] == c.component) comps.erase(i);
                ASSERT_LT(comps.size(), before) << "the real scene carries " << c.component;
                break;
            }
            case Damage::Hide: (*o)["active"] = false; break;
            case Damage::Remove: (*o)["name"] = "Renamed"; break;
        }
        auto r = Load(scene);
        EXPECT_FALSE(r.scene);
        EXPECT_EQ(r.error, c.error);
    }
}

}  // namespace
