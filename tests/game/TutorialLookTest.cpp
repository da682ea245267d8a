// SPDX-License-Identifier: MIT
// The tutorial's pages on the real scene with the real font, in portrait and landscape: each card
// is as tall as its words with room to spare around them, and hangs clear of the ball on the tee,
// of the aim at both ends of its swing, of every hole and of the praise that springs up after a
// putt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FitToText.h"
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

// The screen bounds of a text's glyphs as laid out now.
Bounds GlyphsOf(const engine::Text& text) {
    auto* rect = text.gameObject().GetComponent<RectTransform>();
    Bounds b;
    for (const engine::LaidGlyph& q : text.laidOut().glyphs) {
        b.Add(rect->layout().toScreen.Apply({q.x0, q.y0}));
        b.Add(rect->layout().toScreen.Apply({q.x1, q.y1}));
    }
    return b;
}

class TutorialPages : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TutorialPages, FitTheirWordsAndKeepClearOfTheBallTheAimTheHolesAndThePraise) {
    GameRig::Options o;
    o.width = GetParam().first;
    o.height = GetParam().second;
    GameRig rig(o);
    ASSERT_TRUE(rig.loaded());
    MainScript& g = rig.game();
    rig.StartGame(GAME_MODES::THREE_LIVES, 2);  // every hole in play
    const float scale = g.tutorialScreens[0]->GetComponent<RectTransform>()->layout().canvasScale;

    // What a card must leave in sight: the ball, the aim's head swung either way, and the rim of
    // every cup.
    auto* cam = rig.engine().scene()->FindAny("Camera")->GetComponent<engine::Camera>();
    engine::GameObject* head = g.aimObjObj->Find("arrowHead");
    ASSERT_TRUE(cam && head);
    std::vector<std::pair<std::string, Vector2>> inSight;
    auto see = [&](const std::string& name, Vector3 world) {
        inSight.push_back({name, onscreen::Of(*cam, world, o.width, o.height)});
    };
    see("ball", g.ballPose->position() + Vector3{0, 0.5f, 0});
    for (float swing : {-35.f, 0.f, 35.f}) {
        ExtensionMethods::SetLocalEulerAnglesY(*g.aimObjPose, swing);
        see("aim at " + std::to_string(int(swing)), head->transform().position());
    }
    engine::Transform& surface =
        rig.engine().scene()->FindAny("LevelParent/Green/Surface")->transform();
    for (int i = 1; i <= 3; ++i) {
        engine::GameObject* cup = surface.gameObject().Find("holeTrigger" + std::to_string(i));
        ASSERT_NE(cup, nullptr);
        Vector3 c = surface.InverseTransformPoint(cup->transform().position());
        for (Vector3 rim :
             {Vector3{-0.8f, 0, 0}, Vector3{0.8f, 0, 0}, Vector3{0, 0, -0.8f}, Vector3{0, 0, 0.8f}})
            see("hole " + std::to_string(i), surface.TransformPoint({c.x + rim.x, 0, c.z + rim.z}));
    }

    // Where the praise springs up, over its whole bounce, for every word it may say.
    Bounds praise;
    termScript& term = *g.termsScriptComp;
    for (const char* word : termScript::textsArray) {
        term.showTerm(word);
        for (int f = 0; f < 300 && term.gameObject().activeSelf(); ++f) {
            rig.Frames(1);
            Bounds b = GlyphsOf(*term.thisTextComp);
            if (b.x1 > b.x0) praise.Add({b.x0, b.y0}), praise.Add({b.x1, b.y1});
        }
    }
    ASSERT_GT(praise.x1, praise.x0);

    for (int page = 0; page < MainScript::TUTORIAL_MAX_SCREEN; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        for (int i = 0; i < MainScript::TUTORIAL_MAX_SCREEN; ++i)
            g.tutorialScreens[i]->SetActive(i == page);
        rig.Frames(1);
        auto* card = g.tutorialScreens[page]->GetComponent<RectTransform>();
        engine::GameObject* words = g.tutorialScreens[page]->Find("Text");
        ASSERT_TRUE(card && words);
        auto* text = words->GetComponent<engine::Text>();
        const engine::TextLayoutResult& laid = text->laidOut();
        ASSERT_GT(laid.lineCount, 0);
        const Bounds glyphs = GlyphsOf(*text);
        const Bounds box = onscreen::Of(*card);
        // At least 20 canvas units between the words and every edge of the card.
        const float pad = 20 * scale;
        EXPECT_GE(glyphs.x0, box.x0 + pad);
        EXPECT_LE(glyphs.x1, box.x1 - pad);
        EXPECT_GE(glyphs.y0, box.y0 + pad) << "the last line stays off the foot";
        EXPECT_LE(glyphs.y1, box.y1 - pad);
        // And no more than a line's worth of empty card past its least height: it is sized to
        // its words.
        const float least = g.tutorialScreens[page]->GetComponent<engine::FitToText>()->minHeight;
        EXPECT_LE(box.y1 - box.y0, std::max(least, laid.extent.y + 160) * scale);
        // Its badge sits on the top edge: the two together keep clear.
        Bounds all = box;
        if (auto* badge = g.tutorialScreens[page]->Find("Icon")) {
            Bounds b = onscreen::Of(*badge->GetComponent<RectTransform>());
            all.Add({b.x0, b.y0}), all.Add({b.x1, b.y1});
        }
        // Page 2 is up while the first shot rolls: the ball has left the tee and the aim is
        // parked out of sight, so only the holes count.
        const bool shotRolling = page == 2;
        for (const auto& [name, at] : inSight)
            if (!shotRolling || name.rfind("hole", 0) == 0) {
                EXPECT_FALSE(all.Holds(at)) << "the card covers the " << name;
            }
        EXPECT_FALSE(all.Overlaps(praise))
            << "the praise springs up over the card: praise x " << praise.x0 << ".." << praise.x1
            << " y " << praise.y0 << ".." << praise.y1 << ", card x " << all.x0 << ".." << all.x1
            << " y " << all.y0 << ".." << all.y1;
        EXPECT_TRUE(all.x0 >= 0 && all.y0 >= 0 && all.x1 <= o.width && all.y1 <= o.height)
            << "on screen";
    }
}

INSTANTIATE_TEST_SUITE_P(BothOrientations, TutorialPages,
                         testing::Values(std::make_pair(540, 960), std::make_pair(1280, 720)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
