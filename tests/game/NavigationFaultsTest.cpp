// SPDX-License-Identifier: MIT
// The faults of the menus, on the real scene with controls driven by path: a press while a
// switch is pending, the statistics screen after a reset, and a click sound on every button.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "tests/game/GameRig.h"

namespace {

// Presses buttons by their scene path, or Escape as the back key, and checks where MainScript ends
// up and what the player sees or hears. The confirmation box is the delicate part: it returns to
// prevScreen, so that field must not come to name the box itself. Settle lets a transition finish
// between presses, and is left out where a press has to arrive in the middle of one.
class NavigationFaults : public testing::Test {
protected:
    NavigationFaults() { rig_.game().tutorialActive = false; }
    void Settle() {
        rig_.FramesUntil([this] { return rig_.MenuAtRest() && !MainScript::bAnimateGui; }, 600);
    }
    void BackKey() { rig_.Key(engine::Key::Escape); }
    GameRig rig_;
};

TEST_F(NavigationFaults,
       BackWhileTheQuitConfirmationSlidesOutIsIgnoredAndTheBoxNeverReturnsToItself) {
    MainScript& g = rig_.game();
    rig_.StartGame(GAME_MODES::THREE_LIVES, 1);
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/InGame/PauseBtn"));
    Settle();
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/Pause/MainMenuBtn"));
    Settle();
    ASSERT_EQ(g.curScreen, SCREENS::MessageBox);
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/MessageBox/Box/Buttons/Btn2"));  // YES
    // A target other than Null means a switch is pending, which the two late presses below depend
    // on; at rest they would be ordinary cancels.
    ASSERT_NE(g.screenToGoAfterMenuAnim, SCREENS::Null) << "the box is sliding out";
    BackKey();
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/MessageBox/Box/Buttons/Btn1"));  // CANCEL, too late
    Settle();
    EXPECT_EQ(g.curScreen, SCREENS::MainMenu);
    // If both named the same screen, going back would lead nowhere.
    EXPECT_NE(g.prevScreen, g.curScreen);
    // And the main menu's own confirmation still opens and cancels.
    BackKey();
    Settle();
    EXPECT_EQ(g.curScreen, SCREENS::MessageBox);
    BackKey();
    Settle();
    EXPECT_EQ(g.curScreen, SCREENS::MainMenu);
}

TEST_F(NavigationFaults, AReturnThatWouldLandOnTheBoxItselfGoesToTheMainMenu) {
    MainScript& g = rig_.game();
    Settle();
    g.AskCloseGame();
    Settle();
    // Were prevScreen updated here, it would become MessageBox, and cancelling would open the box
    // again.
    g.SwitchScreen(SCREENS::MessageBox);  // a request for the screen shown keeps its return target
    EXPECT_EQ(g.prevScreen, SCREENS::MainMenu);
    Settle();
    // Forces the state that the check above rules out, to show that the button handler copes with
    // it on its own.
    g.prevScreen = SCREENS::MessageBox;  // however it came about
    g.MessageBoxOnClickBtn(0);
    Settle();
    EXPECT_EQ(g.curScreen, SCREENS::MainMenu);
}

TEST_F(NavigationFaults, StatisticsScreenShowsTheZerosAsSoonAsTheResetIsConfirmed) {
    MainScript& g = rig_.game();
    // Set before the statistics screen is opened, so its rows have something to lose in the reset.
    // The time is in seconds: 75 is one minute and 15, shown as 1m 15s.
    g.totalPutts = 12;
    g.totalMissed = 4;
    g.totalTimePlayed = 75;
    Settle();
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/MainMenu/ButtonsParent/StatsBtn"));
    Settle();
    ASSERT_EQ(g.statsValueTexts[1]->text(), "12");
    ASSERT_EQ(g.statsValueTexts[0]->text(), "1m 15s");
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/Stats/ResetBtn"));
    Settle();
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/MessageBox/Box/Buttons/Btn2"));
    Settle();
    EXPECT_EQ(g.curScreen, SCREENS::Stats);
    EXPECT_EQ(g.statsValueTexts[0]->text(), "- -");
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(g.statsValueTexts[i]->text(), "0") << "row " << i;
    // The default of -1 tells a stored zero from a key that is absent.
    EXPECT_EQ(rig_.store().GetInt("totalPutts", -1), 0);
}

TEST_F(NavigationFaults, EveryButtonPressClicksUnlessTheSoundIsOff) {
    engine::AudioSystem* audio = rig_.engine().GetSystem<engine::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    Settle();
    struct Press {
        const char* path;
        bool soundOn;
    };
    // The order matters, as each press opens the screen that holds the next button. The last entry
    // also leaves the static sound flag on.
    for (Press p : {Press{"Canvas/AllParent/MainMenu/ButtonsParent/AboutBtn", true},
                    Press{"Canvas/AllParent/About/BackBtn", true},
                    Press{"Canvas/AllParent/MainMenu/ButtonsParent/SettingsBtn", false},
                    Press{"Canvas/AllParent/Settings/BackBtn", true}}) {
        MainScript::soundEnabled = p.soundOn;
        int before = audio->SoundingVoiceCount();
        ASSERT_TRUE(rig_.Click(p.path)) << p.path;
        // Counted straight after the click, before Settle steps more frames in which a short sound
        // could end.
        EXPECT_EQ(audio->SoundingVoiceCount() - before, p.soundOn ? 1 : 0) << p.path;
        Settle();
    }
}

}  // namespace
