// SPDX-License-Identifier: MIT
// The decorative animators' numbers and the binding widgets, as placed in the real scene: the
// title's ball turns and breathes, the start button's hint swings, the clouds drift and hold
// still while paused; the sound toggle and the angle text show the game's values when shown.
#include <gtest/gtest.h>

#include <cmath>

#include "data/setTextFromVariable.h"
#include "data/toggleOnEnabled.h"
#include "engine/core/Clock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "fx/RotateObject.h"
#include "fx/UIPingPongAnim.h"
#include "fx/scrollTexture.h"
#include "tests/game/GameRig.h"

namespace {

// These functions work out a value from the time alone, so they are checked without starting the
// game.
TEST(Animators, PulsePingPongAndScrollNumbers) {
    // Both start on the wrong side of the expected range, so the first sample replaces them and
    // the result comes from samples only.
    float lo = 2, hi = 0;
    for (int i = 0; i <= 1000; ++i) {
        float s = RotateObject::PulseScale(i * 0.01f);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_NEAR(lo, 0.8f, 1e-3f);
    EXPECT_NEAR(hi, 1.2f, 1e-3f);
    // A wave of 1 + 0.2 * sin(4t) would peak here, since 4 * pi / 8 is pi / 2.
    EXPECT_FLOAT_EQ(RotateObject::PulseScale(3.14159265f / 8), 1.2f);

    // Start x 100 with the defaults: 105 at the start, 95 at the far end, back at 105.
    EXPECT_FLOAT_EQ(100 + UIPingPongAnim::Offset(0, 30, 10, false), 105.f);
    // At speed 30 a travel of 10 takes 10/30 s, and it is centred on the start: from +5 to -5,
    // then back at +5 after 20/30 s.
    EXPECT_FLOAT_EQ(100 + UIPingPongAnim::Offset(10.f / 30, 30, 10, false), 95.f);
    EXPECT_NEAR(100 + UIPingPongAnim::Offset(20.f / 30, 30, 10, false), 105.f, 1e-4f);
    EXPECT_FLOAT_EQ(100 + UIPingPongAnim::Offset(0, 30, 10, true), 95.f) << "flipped mirrors it";
    // The step of 0.037 s does not divide the swing of 2/3 s evenly, so about eleven swings are
    // sampled at shifting points.
    for (int i = 0; i < 200; ++i) {
        float x = 100 + UIPingPongAnim::Offset(i * 0.037f, 30, 10, false);
        ASSERT_GE(x, 95.f - 1e-4f);
        ASSERT_LE(x, 105.f + 1e-4f);
    }
    // An exact comparison also catches NaN, which equals nothing; wrapping the time by a travel of
    // zero could produce one.
    EXPECT_EQ(UIPingPongAnim::Offset(1.5f, 30, 0, false), 0.f)
        << "no travel, no motion (and no NaN)";

    // (0.5, 0): u climbs from 0 to just under 1 over two seconds and starts again; (-0.5, 0) falls.
    EXPECT_FLOAT_EQ(scrollTexture::OffsetAt({0.5f, 0}, 0).x, 0.f);
    EXPECT_FLOAT_EQ(scrollTexture::OffsetAt({0.5f, 0}, 1.99f).x, 0.995f);
    // 0.5 * 2.01 is 1.005, and the whole turn is taken off. The subtraction costs float digits,
    // hence the explicit tolerance.
    EXPECT_NEAR(scrollTexture::OffsetAt({0.5f, 0}, 2.01f).x, 0.005f, 1e-5f);
    // A negative speed keeps its sign, as std::fmod does: the offset is -0.995 and is not shifted
    // up to 0.005.
    EXPECT_FLOAT_EQ(scrollTexture::OffsetAt({-0.5f, 0}, 1.99f).x, -0.995f);
    EXPECT_FLOAT_EQ(scrollTexture::OffsetAt({-0.5f, 0}, 1.99f).y, 0.f);
}

class Decorations : public testing::Test {
protected:
    Decorations() { rig_.game().tutorialActive = false; }
    engine::GameObject* Find(const char* path) { return rig_.engine().scene()->FindAny(path); }
    GameRig rig_;
};

TEST_F(Decorations, TitleBallTurnsAndPulsesHintSwingsAndCloudsDriftButNotWhilePaused) {
    engine::GameObject* ball = Find("Canvas/AllParent/GameName/Ball");
    engine::GameObject* hint = Find("Canvas/AllParent/MainMenu/StartGameBtn/Hint");
    engine::GameObject* clouds = Find("Clouds");
    // These stop the test if an object or its animator is gone, before the pointers are used
    // below.
    ASSERT_TRUE(ball && ball->GetComponent<RotateObject>());
    ASSERT_TRUE(hint && hint->GetComponent<UIPingPongAnim>());
    ASSERT_TRUE(clouds && clouds->GetComponent<scrollTexture>());
    auto* hintRect = hint->GetComponent<engine::RectTransform>();
    // The swing is measured from the animator's own startPos, because the rectangle's current x
    // may already be part way through it.
    float startX = hint->GetComponent<UIPingPongAnim>()->startPos.x;
    float startY = hintRect->anchoredPosition.y;
    float ballZ = ball->transform().localScale().z;
    float lastAngle = ball->transform().localEulerAngles().z;
    int turned = 0;
    for (int i = 0; i < 120; ++i) {
        rig_.Frames(1);
        engine::Vector3 s = ball->transform().localScale();
        ASSERT_GE(s.x, 0.8f - 1e-4f);
        ASSERT_LE(s.x, 1.2f + 1e-4f);
        // Exact equality is meant: x and y have to get the very same factor, or the ball would
        // look squashed.
        ASSERT_EQ(s.x, s.y);
        ASSERT_EQ(s.z, ballZ) << "the depth scale is never changed";
        float a = ball->transform().localEulerAngles().z;
        if (a != lastAngle) ++turned;
        lastAngle = a;
        float dx = hintRect->anchoredPosition.x - startX;
        ASSERT_LE(std::fabs(dx), 9.f + 1e-3f);
        ASSERT_EQ(hintRect->anchoredPosition.y, startY) << "only along X";
    }
    // Counts the frames in which the angle changed; out of 120, a few without a change are
    // accepted.
    EXPECT_GT(turned, 100);

    // Held by reference, so the offset read after later frames is the live one.
    engine::Material& m = clouds->GetComponent<engine::MeshRenderer>()->material();
    rig_.StartGame(GAME_MODES::THREE_LIVES, 1);
    rig_.Frames(2);
    // The offset follows from the clock and is not summed up per frame: 50 s would give 0.6, and
    // it wraps after about 83 s.
    EXPECT_NEAR(m.offset.x, std::fmod(0.012f * engine::Time::time(), 1.f), 1e-5f);
    rig_.game().PauseGameFunction();
    float held = m.offset.x;
    rig_.Frames(60);
    EXPECT_EQ(m.offset.x, held) << "the clouds wait for the game";
}

TEST_F(Decorations, SoundToggleAndAngleTextShowTheGamesValuesWhenShown) {
    MainScript& g = rig_.game();
    engine::GameObject* toggleObj = Find("Canvas/AllParent/Settings/BG/SoundEnabled");
    auto* toggle = toggleObj->GetComponent<engine::Toggle>();
    auto* binding = toggleObj->GetComponent<toggleOnEnabled>();
    ASSERT_TRUE(toggle && binding && binding->graphic);
    auto* angle =
        Find("Canvas/AllParent/InGame/AngleArrow/AngleText")->GetComponent<engine::Text>();
    ASSERT_TRUE(
        Find("Canvas/AllParent/InGame/AngleArrow/AngleText")->GetComponent<setTextFromVariable>());

    // Changed behind the widget's back: showing the settings screen brings the toggle in line,
    // and the background picture shows only while it is off.
    MainScript::soundEnabled = false;
    // Both conditions have to hold before the switch: half a second since the scene loaded, and a
    // menu that is not moving.
    rig_.FramesUntil(
        [this] { return engine::Time::timeSinceLevelLoad() > 0.5f && rig_.MenuAtRest(); }, 600);
    g.SwitchScreen(SCREENS::Settings);
    rig_.FramesUntil([&g] { return g.curScreen == SCREENS::Settings; }, 600);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(binding->graphic->enabled());
    MainScript::soundEnabled = true;
    // Hiding and showing the object makes the binding read the value again. No frame runs in
    // between, so the toggle is already right when SetActive returns.
    toggleObj->SetActive(false);
    toggleObj->SetActive(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FALSE(binding->graphic->enabled());
    EXPECT_TRUE(MainScript::soundEnabled) << "the binding never writes back";

    // Set before the screen is shown, because the text takes its value at that moment; the later
    // "9" is therefore not picked up.
    MainScript::angleTextVal = "3.25";
    g.SwitchScreen(SCREENS::InGame);
    rig_.FramesUntil([&g] { return g.curScreen == SCREENS::InGame; }, 600);
    EXPECT_EQ(angle->text(), "3.25");
    MainScript::angleTextVal = "9";
    rig_.Frames(5);
    EXPECT_EQ(angle->text(), "3.25") << "it does not follow the value while shown";
}

// Each case spoils one part of the binding, such as an empty or missing target, a script the
// object does not have or an unknown field. The toggle must then keep its state.
TEST_F(Decorations, BindingsThatNameNothingLeaveTheirWidgetAsItWas) {
    engine::GameObject* toggleObj = Find("Canvas/AllParent/Settings/BG/SoundEnabled");
    auto* toggle = toggleObj->GetComponent<engine::Toggle>();
    auto* binding = toggleObj->GetComponent<toggleOnEnabled>();
    struct Case {
        const char* target;
        const char* script;
        const char* variable;
    };
    for (Case c :
         {Case{"", "MainScript", "soundEnabled"}, Case{"Nowhere", "MainScript", "soundEnabled"},
          Case{"MainScriptObj", "BallScript", "soundEnabled"},
          Case{"MainScriptObj", "MainScript", "noSuchField"},
          Case{"MainScriptObj", "MainScript", "musicVolVal"}}) {
        binding->target = c.target;
        binding->targetScript = c.script;
        binding->targetVariable = c.variable;
        toggle->SetIsOn(true);
        // The flag is the opposite of the toggle, so a binding that still worked would switch it
        // off. It is set after the toggle, so it is false when the object is shown whatever
        // changing the toggle does.
        MainScript::soundEnabled = false;
        toggleObj->SetActive(false);
        toggleObj->SetActive(true);
        EXPECT_TRUE(toggle->isOn()) << c.target << " " << c.script << "." << c.variable;
    }
    // Without a target it still swaps the background as the toggle changes.
    binding->target = "";
    // The object stays active here, so the swap comes from the change of the toggle itself and not
    // from being shown.
    toggle->SetIsOn(false);
    EXPECT_TRUE(binding->graphic->enabled());
    toggle->SetIsOn(true);
    EXPECT_FALSE(binding->graphic->enabled());
}

}  // namespace
