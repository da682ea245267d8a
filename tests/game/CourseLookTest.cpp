// SPDX-License-Identifier: MIT
// The course as the real scene builds it, checked where a wrong number shows on screen: nothing
// solid fills a cup (a block under the green once did, and cups read as flat paint), the
// mushroom's collider is the stem the player sees, every flag's shadow falls beside its cup, and
// the mushroom slides into hollow hedges at both ends of its sweep without passing through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/game/GameRig.h"

using engine::GameObject;
using engine::Vector3;

namespace {

struct Box {
    Vector3 lo, hi;
    bool Overlaps(const Box& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y && lo.z < o.hi.z &&
               o.lo.z < hi.z;
    }
};

class CourseLook : public testing::Test {
protected:
    static GameRig::Options Options() {
        GameRig::Options o;
        o.widgets = false;
        return o;
    }
    void SetUp() override {
        ASSERT_TRUE(rig_.loaded());
        green_ = rig_.engine().scene()->FindAny("LevelParent/Green");
        ASSERT_NE(green_, nullptr);
    }
    // An unrotated box mesh's extent in the green's frame (a unit cube scaled, as the scene
    // builds its blocks).
    Box InGreen(const GameObject& o) const {
        Vector3 c = green_->transform().InverseTransformPoint(o.transform().position());
        Vector3 s = o.transform().lossyScale();
        Vector3 h{std::fabs(s.x) / 2, std::fabs(s.y) / 2, std::fabs(s.z) / 2};
        return {{c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y + h.y, c.z + h.z}};
    }
    void EachObject(GameObject& root, const std::function<void(GameObject&)>& f) {
        f(root);
        for (size_t i = 0; i < root.ChildCount(); ++i) EachObject(*root.Child(i), f);
    }

    GameRig rig_{Options()};
    GameObject* green_ = nullptr;
};

TEST_F(CourseLook, NoBlockOfTheCourseFillsACup) {
    GameObject* surface = green_->Find("Surface");
    ASSERT_NE(surface, nullptr);
    auto* mr = surface->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    const auto& holes = mr->meshParams.List("courseHoles");
    float r = mr->meshParams.Number("holeRadius", 0), depth = mr->meshParams.Number("holeDepth", 0);
    ASSERT_EQ(holes.size(), 6u);
    ASSERT_GT(r, 0.f);
    Vector3 at = surface->transform().localPosition();
    int blocks = 0;
    EachObject(*green_, [&](GameObject& o) {
        auto* m = o.GetComponent<engine::MeshRenderer>();
        if (!m || m->mesh != "box") return;
        ++blocks;
        Box b = InGreen(o);
        for (size_t i = 0; i < holes.size(); i += 2) {
            Box cup{{at.x + holes[i] - r, -depth, at.z + holes[i + 1] - r},
                    {at.x + holes[i] + r, -0.001f, at.z + holes[i + 1] + r}};
            EXPECT_FALSE(b.Overlaps(cup)) << o.Path() << " fills cup " << i / 2 + 1;
        }
    });
    EXPECT_GT(blocks, 4) << "the green's edge and the tee mat are blocks";
}

TEST_F(CourseLook, EveryFlagCastsAShadowThatReachesPastItsCup) {
    // A flag stands in its cup: a shadow at the foot of its pole is lost in the hole.
    GameObject* surface = green_->Find("Surface");
    ASSERT_NE(surface, nullptr);
    auto* course = surface->GetComponent<engine::MeshRenderer>();
    const auto& holes = course->meshParams.List("courseHoles");
    const float cup = course->meshParams.Number("holeRadius", 0);
    Vector3 at = surface->transform().localPosition();
    for (size_t i = 0; i < holes.size(); i += 2) {
        SCOPED_TRACE("flag " + std::to_string(i / 2 + 1));
        GameObject* flag = surface->Find("flag" + std::to_string(i / 2 + 1));
        ASSERT_NE(flag, nullptr);
        float reach = 0;
        EachObject(*flag, [&](GameObject& o) {
            auto* m = o.GetComponent<engine::MeshRenderer>();
            if (!m || !m->castShadow) return;
            Vector3 c = green_->transform().InverseTransformPoint(o.transform().position());
            float off = std::hypot(c.x - (at.x + holes[i]), c.z - (at.z + holes[i + 1]));
            reach = std::max(reach, off + m->shadowSize / 2);
        });
        EXPECT_GE(reach, 1.5f * cup) << "its shadow lies on the green beside the cup";
    }
}

TEST_F(CourseLook, TheMushroomIsHitWhereItIsSeenAndTurnsBackInsideAHedge) {
    GameObject* mushroom = rig_.engine().scene()->FindAny("LevelParent/level-3hole/mushroom");
    ASSERT_NE(mushroom, nullptr);
    auto* collider = mushroom->GetComponent<engine::CylinderCollider>();
    GameObject* stem = mushroom->Find("stem");
    GameObject* cap = mushroom->Find("cap");
    ASSERT_TRUE(collider && stem && cap);
    EXPECT_NEAR(collider->radius(), stem->transform().lossyScale().x / 2, 0.02f)
        << "the ball meets the stem it sees, not air around it";

    // The hedges it slides into are hollow: along its whole sweep no part of the mushroom (its
    // cap and its stem, as boxes) passes through a block of a hedge, and where it turns back it
    // is off the green and under a roof.
    std::vector<Box> blocks;
    for (const char* side : {"Surface/hedgeLeft", "Surface/hedgeRight"}) {
        GameObject* hedge = green_->Find(side);
        ASSERT_NE(hedge, nullptr) << side;
        EachObject(*hedge, [&](GameObject& o) {
            if (o.GetComponent<engine::MeshRenderer>()) blocks.push_back(InGreen(o));
        });
    }
    ASSERT_GE(blocks.size(), 8u) << "each hedge is built of several blocks";
    const float greenHalf = 6.f;
    auto partsAt = [&](float posX) {
        Vector3 p = mushroom->transform().localPosition();
        mushroom->transform().SetLocalPosition({posX - 2, p.y, p.z});
        // The cap is a sphere: its box is a fair stand-in at a hedge's flat walls.
        return std::vector<Box>{InGreen(*cap), InGreen(*stem)};
    };
    for (float posX = -2.f; posX <= 15.f; posX += 0.05f) {
        for (const Box& part : partsAt(posX))
            for (const Box& b : blocks)
                ASSERT_FALSE(part.Overlaps(b))
                    << "the mushroom at " << posX << " runs into a hedge's block at green x "
                    << b.lo.x << ".." << b.hi.x;
    }
    for (float end : {-2.f, 15.f}) {
        SCOPED_TRACE(end);
        Box capBox = partsAt(end)[0];
        bool offGreen = std::min(std::fabs(capBox.lo.x), std::fabs(capBox.hi.x)) > greenHalf;
        EXPECT_TRUE(offGreen) << "it turns back out of play's way";
        bool roofed = std::any_of(blocks.begin(), blocks.end(), [&](const Box& b) {
            return b.lo.y >= capBox.hi.y && b.lo.x <= capBox.lo.x && b.hi.x >= capBox.hi.x &&
                   b.lo.z <= capBox.lo.z && b.hi.z >= capBox.hi.z;
        });
        EXPECT_TRUE(roofed) << "it turns back under a hedge's roof";
    }
}

}  // namespace
