// SPDX-License-Identifier: MIT
// What the player finds when the game scene has started: the course's menu look, the main menu
// alone, the tutorial armed on a first start, the saved data counted and read.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/game/GameRig.h"

namespace {

TEST(Startup, FirstStartGivesMenuLookAndCountsTheStart) {
    GameRig rig;
    ASSERT_TRUE(rig.loaded());
    MainScript& g = rig.game();
    EXPECT_FALSE(g.aimObjObj->activeSelf());
    EXPECT_FALSE(g.ballMesh->activeSelf());
    EXPECT_FALSE(g.teeMatObj->activeSelf()) << "no bare tee mat under the menus";
    EXPECT_TRUE(g.holeCoverForMenuObj->activeSelf());
    EXPECT_TRUE(g.holeCoverForLevel1Obj->activeSelf());
    for (size_t i = 0; i < g.screensObjArray.size(); ++i) {
        SCOPED_TRACE(kScreenNames[i]);
        ASSERT_NE(g.screensObjArray[i], nullptr);
        EXPECT_EQ(g.screensObjArray[i]->activeSelf(), i == 0);
    }
    EXPECT_TRUE(g.tutorialActive);
    EXPECT_EQ(MainScript::startupCounter, 1);
    EXPECT_EQ(g.selectedLevel, 1);
    EXPECT_TRUE(MainScript::soundEnabled);
    EXPECT_FLOAT_EQ(MainScript::musicVolVal, 0.6f);
    // Only the start counter is a stored value after a first start.
    EXPECT_EQ(rig.store().Keys(), std::vector<std::string>{"startupCounter"});
    EXPECT_EQ(rig.store().GetInt("startupCounter"), 1);
    // A tilt was drawn and is on the angle widget although no game runs.
    EXPECT_GE(g.levelParentRotation, -4.f);
    EXPECT_LE(g.levelParentRotation, 4.f);
    EXPECT_EQ(g.inGameAngleText->text(), MainScript::angleTextVal);
    EXPECT_FALSE(MainScript::angleTextVal.empty());
    // The award text is hidden right after its lookup; more-games waits for the third start.
    EXPECT_FALSE(g.termDisplayObj->activeSelf());
    EXPECT_FALSE(rig.engine()
                     .scene()
                     ->FindAny("Canvas/AllParent/MainMenu/ButtonsParent/GMGBtn")
                     ->activeSelf());
}

TEST(Startup, LaterStartsReadWhatWasSaved) {
    std::string dir;
    {
        GameRig first;
        dir = first.dataDir() + "-kept";
        std::filesystem::copy(first.dataDir(), dir);
    }
    {
        auto store = engine::KeyValueStore::Open(dir);
        store->SetInt("soundEnabled", 2);  // anything but 1 reads as off
        store->SetFloat("musicVolVal", 0.25f);
        store->SetInt("selectedLevel", 2);
        store->SetInt("TL_best", 450);
        store->SetInt("tutorialShown", 1);
        store->SetInt("startupCounter", 2);
    }
    GameRig::Options o;
    o.dataDir = dir;
    GameRig rig(o);
    MainScript& g = rig.game();
    EXPECT_EQ(MainScript::startupCounter, 3);
    EXPECT_EQ(rig.store().GetInt("startupCounter"), 3);
    EXPECT_FALSE(MainScript::soundEnabled);
    EXPECT_FLOAT_EQ(MainScript::musicVolVal, 0.25f);
    EXPECT_EQ(g.selectedLevel, 2);
    EXPECT_EQ(g.TL_best, 450);
    EXPECT_EQ(g.TL_prevBest, 450);
    EXPECT_FALSE(g.tutorialActive);
    EXPECT_TRUE(rig.engine()
                    .scene()
                    ->FindAny("Canvas/AllParent/MainMenu/ButtonsParent/GMGBtn")
                    ->activeSelf());
    std::filesystem::remove_all(dir);
}

TEST(Startup, ScreenMulFollowsTheWidthOnly) {
    struct {
        int width, height;
        float mul;
    } cases[] = {{640, 960, 2.f}, {320, 480, 1.f}, {320, 1280, 1.f}, {540, 960, 1.6875f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        GameRig::Options o;
        o.width = c.width;
        o.height = c.height;
        o.widgets = false;
        GameRig rig(o);
        EXPECT_FLOAT_EQ(rig.game().screenMul, c.mul);
        EXPECT_EQ(MainScript::screenWidth, c.width);
    }
}

}  // namespace

namespace {

TEST(Audio, MusicStartsAfterLoadingAndSettingsAreSavedOnLeaving) {
    GameRig rig;
    MainScript& g = rig.game();
    ASSERT_NE(g.musicSource, nullptr);
    ASSERT_EQ(g.musicClips.size(), 3u);
    rig.Frames(2);
    EXPECT_TRUE(g.musicSource->isPlaying()) << "a track starts once the game is up";
    EXPECT_NEAR(g.musicSource->volume, 0.6f, 1e-6f);
    // The settings screen: the slider to 0 silences the music at once; leaving saves both.
    while (engine::Time::timeSinceLevelLoad() <= 0.5f) rig.Frames(1);
    g.SwitchScreen(SCREENS::Settings);
    rig.FramesUntil(
        [&g] { return g.curScreen == SCREENS::Settings && MainScript::btnAnimValue == 0.f; }, 300);
    g.musicSlider->SetValue(0);
    EXPECT_EQ(g.musicSource->volume, 0.f);
    g.soundToggle->SetIsOn(false);
    EXPECT_FALSE(MainScript::soundEnabled);
    EXPECT_FALSE(rig.store().HasKey("musicVolVal")) << "nothing is saved before the screen is left";
    g.BackButtonFunctions();
    EXPECT_EQ(rig.store().GetFloat("musicVolVal", -1), 0.f);
    EXPECT_EQ(rig.store().GetInt("soundEnabled", -1), 0);
}

}  // namespace
