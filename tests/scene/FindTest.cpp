// SPDX-License-Identifier: MIT
// Lookup by path: from the root objects, shown objects only; relative lookups see hidden ones.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Builds small scenes in memory and checks which objects a path lookup reaches and how a child's
// world position follows its turned parent. One tree serves both absolute lookups through the
// scene and relative lookups through an object, so the two can be compared on the same hidden
// branch.
TEST(Find, PathsFromRootsFindOnlyShownObjects) {
    Scene s("t");
    GameObject* level = s.CreateObject("LevelParent");
    GameObject* ball = s.CreateObject("Ball", level);
    GameObject* trail = s.CreateObject("trail", ball);
    GameObject* hidden = s.CreateObject("Hidden", level);
    s.CreateObject("Deep", hidden);
    // Two siblings with the same name: the hidden first one must not shadow the shown second.
    GameObject* twinA = s.CreateObject("Twin", level);
    GameObject* twinB = s.CreateObject("Twin", level);
    // Leaf exists only under the second twin, so a search that stopped at the first name match
    // would return null for this path.
    s.CreateObject("Leaf", twinB);
    twinA->SetActive(false);
    hidden->SetActive(false);

    struct {
        const char* path;
        GameObject* want;
    } cases[] = {
        {"LevelParent", level},
        {"LevelParent/Ball/trail", trail},
        {"LevelParent/Hidden", nullptr},
        {"LevelParent/Hidden/Deep", nullptr},
        {"LevelParent/Twin/Leaf", twinB->Find("Leaf")},
        {"Ball", nullptr},  // not a root
        {"LevelParent/Nope", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(s.Find(c.path), c.want);
    }
    EXPECT_EQ(level->Find("Hidden/Deep"), hidden->Find("Deep")) << "relative: hidden too";
    // The equality above would also hold if both lookups returned null; this check rules that out.
    EXPECT_NE(level->Find("Hidden/Deep"), nullptr);
    EXPECT_EQ(trail->Path(), "LevelParent/Ball/trail");
    level->SetActive(false);
    EXPECT_EQ(s.Find("LevelParent/Ball"), nullptr) << "a hidden parent hides the child";
}

TEST(Find, WorldPoseFollowsTurnedParent) {
    Scene s("t");
    GameObject* root = s.CreateObject("Root");
    GameObject* child = s.CreateObject("Child", root);
    root->transform().SetEulerAngles({0, 0, 90});
    child->transform().SetLocalPosition({1, 0, 0});
    Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 0.f, 1e-5f);
    EXPECT_NEAR(p.y, 1.f, 1e-5f);
    // The parent's quarter turn about z points its x axis along world y, so world (0, 0.5, 0)
    // becomes local (0.5, 0, 0).
    child->transform().SetPosition({0, 0.5f, 0});
    EXPECT_NEAR(child->transform().position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(child->transform().localPosition().x, 0.5f, 1e-5f);
}

}  // namespace
