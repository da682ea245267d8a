// SPDX-License-Identifier: MIT
// The award text's spring: the sizes it goes through, its hold and shrink, and a restart.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "fx/termScript.h"
#include "tests/game/GameRig.h"

namespace {

TEST(AwardText, SpringsHoldsAndShrinksAway) {
    GameRig::Options o;
    o.widgets = false;
    GameRig rig(o);
    termScript& t = *rig.game().termsScriptComp;
    t.showTerm("");
    const auto& texts = termScript::textsArray;
    std::string shown = t.thisTextComp->text();
    EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
    EXPECT_TRUE(t.gameObject().activeSelf());
    // The spring's first steps, one every 0.025 s after 0.2 s.
    const float expected[] = {0.41f, 0.89f, 1.22f, 1.33f, 1.27f, 1.12f, 0.98f, 0.91f, 0.90f};
    std::vector<float> sizes;
    float last = t.bounceActualSize;
    for (int i = 0; i < 60 && sizes.size() < std::size(expected); ++i) {
        rig.Frames(1);  // frames are 1/60 s, steps 1/40 s: at most one step a frame
        if (t.bounceActualSize != last) {
            sizes.push_back(t.bounceActualSize);
            last = t.bounceActualSize;
        }
    }
    ASSERT_EQ(sizes.size(), std::size(expected));
    for (size_t i = 0; i < sizes.size(); ++i) EXPECT_NEAR(sizes[i], expected[i], 0.006f) << i;
    // Settles, holds a second, then shrinks to exactly 0 and hides.
    rig.FramesUntil([&t] { return !t.gameObject().activeSelf(); }, 60 * 5);
    EXPECT_FALSE(t.gameObject().activeSelf());
    EXPECT_EQ(t.bounceActualSize, 0.f);
    float total = engine::Time::time();
    EXPECT_GT(total, 2.0f);
}

TEST(AwardText, GivenTextHasNoBurstAndARestartBeginsFromZero) {
    GameRig::Options o;
    o.widgets = false;
    GameRig rig(o);
    termScript& t = *rig.game().termsScriptComp;
    t.showTerm("Missed!");
    EXPECT_EQ(t.thisTextComp->text(), "Missed!");
    rig.Frames(30);
    EXPECT_GT(t.bounceActualSize, 0.5f);
    t.showTerm("");
    EXPECT_EQ(t.bounceActualSize, 0.f) << "the spring restarts from nothing";
    // Paused: the word freezes at its size.
    rig.Frames(20);
    float size = t.bounceActualSize;
    engine::Time::setTimeScale(0);
    rig.Frames(30);
    EXPECT_EQ(t.bounceActualSize, size);
    engine::Time::setTimeScale(1);
}

}  // namespace
