// SPDX-License-Identifier: MIT
// The tutorial's pages on the real scene with the real font, in portrait and landscape: each card
// is as tall as its words with room to spare around them, and hangs clear of the ball on the tee
// and of the aim at both ends of its swing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/game/GameRig.h"
#include "tests/game/OnScreen.h"
#include "ui/ExtensionMethods.h"

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

using onscreen::Bounds;

class TutorialPages : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TutorialPages, FitTheirWordsAndKeepClearOfTheBallAndTheAim) {
    GameRig::Options o;
    o.width = GetParam().first;
    o.height = GetParam().second;
    GameRig rig(o);
    ASSERT_TRUE(rig.loaded());
    MainScript& g = rig.game();
    rig.StartGame(GAME_MODES::THREE_LIVES, 1);
    const float scale = g.tutorialScreens[0]->GetComponent<RectTransform>()->layout().canvasScale;

    // The highest the ball and the aim's head reach on screen, the aim swung either way.
    auto* cam = rig.engine().scene()->FindAny("Camera")->GetComponent<engine::Camera>();
    engine::GameObject* head = g.aimObjObj->Find("arrowHead");
    ASSERT_TRUE(cam && head);
    float keepBelow =
        onscreen::Of(*cam, g.ballPose->position() + Vector3{0, 0.5f, 0}, o.width, o.height).y;
    for (float swing : {-35.f, 0.f, 35.f}) {
        ExtensionMethods::SetLocalEulerAnglesY(*g.aimObjPose, swing);
        keepBelow = std::max(keepBelow,
                             onscreen::Of(*cam, head->transform().position(), o.width, o.height).y);
    }

    for (int page = 0; page < MainScript::TUTORIAL_MAX_SCREEN; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        for (int i = 0; i < MainScript::TUTORIAL_MAX_SCREEN; ++i)
            g.tutorialScreens[i]->SetActive(i == page);
        rig.Frames(1);
        auto* card = g.tutorialScreens[page]->GetComponent<RectTransform>();
        engine::GameObject* words = g.tutorialScreens[page]->Find("Text");
        ASSERT_TRUE(card && words);
        auto* text = words->GetComponent<engine::Text>();
        auto* textRect = words->GetComponent<RectTransform>();
        const engine::TextLayoutResult& laid = text->laidOut();
        ASSERT_GT(laid.lineCount, 0);
        Bounds glyphs;
        for (const engine::LaidGlyph& q : laid.glyphs) {
            glyphs.Add(textRect->layout().toScreen.Apply({q.x0, q.y0}));
            glyphs.Add(textRect->layout().toScreen.Apply({q.x1, q.y1}));
        }
        const Bounds box = onscreen::Of(*card);
        // At least 20 canvas units between the words and every edge of the card.
        const float pad = 20 * scale;
        EXPECT_GE(glyphs.x0, box.x0 + pad);
        EXPECT_LE(glyphs.x1, box.x1 - pad);
        EXPECT_GE(glyphs.y0, box.y0 + pad) << "the last line stays off the foot";
        EXPECT_LE(glyphs.y1, box.y1 - pad);
        // And no more than a line's worth of empty card: it is sized to its words.
        EXPECT_LE(box.y1 - box.y0, (laid.extent.y + 100) * scale);
        EXPECT_GT(box.y0, keepBelow) << "the card hangs clear of the ball and the aim";
        EXPECT_GT(box.y1, 0.5f * float(o.height)) << "and in the upper half, under the gauge";
    }
}

INSTANTIATE_TEST_SUITE_P(BothOrientations, TutorialPages,
                         testing::Values(std::make_pair(540, 960), std::make_pair(1280, 720)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
