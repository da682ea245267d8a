// SPDX-License-Identifier: MIT
// The rate prompt on the real scene across real starts (one saved-data folder, one game after
// another): never on the first two starts, once per run from the third, retired only by RateNow.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "tests/game/GameRig.h"

namespace fs = std::filesystem;

namespace {

// Keeps one saved-data folder for the length of a test and runs games on it one after another, so
// that counters and flags carry over from start to start. Launch must come before Settle or
// PlayAndQuit, which use the current rig without checking it.
class RatePrompt : public testing::Test {
protected:
    RatePrompt() {
        dir_ = fs::temp_directory_path() / ("plovarn-rate-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        auto store = engine::KeyValueStore::Open(dir_.string());
        // Set before the first launch, so that the tutorial counts as already shown when
        // PlayAndQuit starts its game.
        store->SetInt("tutorialShown", 1);
    }
    ~RatePrompt() override {
        // The game goes before the folder that holds its saved data.
        rig_.reset();
        fs::remove_all(dir_);
    }
    // Starts the game once more on the same saved data.
    GameRig& Launch() {
        // Without this, make_unique would build the new game while the old one still lived on the
        // same folder. References returned by earlier launches dangle from here on.
        rig_.reset();
        GameRig::Options o;
        o.dataDir = dir_.string();
        rig_ = std::make_unique<GameRig>(o);
        return *rig_;
    }
    void Settle() {
        // Gives up quietly after 600 frames; a screen that never comes to rest shows only in the
        // checks that follow.
        rig_->FramesUntil([this] { return rig_->MenuAtRest() && !MainScript::bAnimateGui; }, 600);
    }
    // Plays a moment of a game and quits it to the main menu through the pause screen; returns
    // the screen the quit ends on.
    SCREENS PlayAndQuit() {
        // The clicks here use EXPECT, because ASSERT cannot be used in a function that returns a
        // value.
        rig_->StartGame(GAME_MODES::THREE_LIVES, 1);
        EXPECT_TRUE(rig_->Click("Canvas/AllParent/InGame/PauseBtn"));
        Settle();
        EXPECT_TRUE(rig_->Click("Canvas/AllParent/Pause/MainMenuBtn"));
        Settle();
        EXPECT_TRUE(rig_->Click("Canvas/AllParent/MessageBox/Box/Buttons/Btn2"));
        Settle();
        return rig_->game().curScreen;
    }
    fs::path dir_;
    std::unique_ptr<GameRig> rig_;
};

TEST_F(RatePrompt, FirstAndSecondStartsNeverAskTheThirdAsksOncePerRun) {
    // Nothing answers the prompt at start 3, so it is still due at start 4.
    for (int start = 1; start <= 4; ++start) {
        Launch();
        ASSERT_EQ(MainScript::startupCounter, start);
        SCREENS first = PlayAndQuit();
        SCREENS second = PlayAndQuit();
        EXPECT_EQ(first, start >= 3 ? SCREENS::RateGameMsg : SCREENS::MainMenu)
            << "start " << start;
        EXPECT_EQ(second, SCREENS::MainMenu) << "start " << start << ": asked once per run";
    }
}

TEST_F(RatePrompt, LaterAndBackLeaveItDueRateNowRetiresItAndOpensTheStorePage) {
    {
        auto store = engine::KeyValueStore::Open(dir_.string());
        // The launch adds one to the saved count, so the next start is the third.
        store->SetInt("startupCounter", 2);
    }
    GameRig& third = Launch();
    ASSERT_EQ(PlayAndQuit(), SCREENS::RateGameMsg);
    const std::string message = "LOVE PLOVARN?\nPLEASE RATE IT IN THE APP STORE!";
    EXPECT_EQ(third.game()
                  .scene()
                  ->Find("Canvas/AllParent/RateGameMsg/BG/Box/Message")
                  ->GetComponent<engine::Text>()
                  ->text(),
              message);
    ASSERT_TRUE(third.Click("Canvas/AllParent/RateGameMsg/BG/Box/Later"));
    Settle();
    EXPECT_EQ(third.game().curScreen, SCREENS::MainMenu);
    EXPECT_FALSE(third.store().HasKey("userRated"));

    // The about screen's button opens the same page and retires nothing.
    engine::LogCapture log;
    ASSERT_TRUE(third.Click("Canvas/AllParent/MainMenu/ButtonsParent/AboutBtn"));
    Settle();
    ASSERT_TRUE(third.Click("Canvas/AllParent/About/RateThisGame"));
    EXPECT_EQ(log.Count("market://details?id=com.plovarn.game"), 1);
    EXPECT_FALSE(third.store().HasKey("userRated"));

    // From here `third` refers to a destroyed game; only the folder and `log` carry on.
    GameRig& fourth = Launch();
    ASSERT_EQ(PlayAndQuit(), SCREENS::RateGameMsg) << "Later asks again on the next start";
    fourth.game().BackButtonFunctions();  // what the back key runs
    Settle();
    EXPECT_EQ(fourth.game().curScreen, SCREENS::MainMenu);
    EXPECT_FALSE(fourth.store().HasKey("userRated"));

    GameRig& fifth = Launch();
    ASSERT_EQ(PlayAndQuit(), SCREENS::RateGameMsg);
    // Drops the about button's page opening, so that the count of 1 below is RateNow's alone.
    log.Clear();
    ASSERT_TRUE(fifth.Click("Canvas/AllParent/RateGameMsg/BG/Box/RateNow"));
    // Checked before Settle: the click itself saves the flag.
    EXPECT_EQ(fifth.store().GetInt("userRated"), 1);
    EXPECT_EQ(log.Count("OpenURL: market://details?id=com.plovarn.game"), 1);
    Settle();
    EXPECT_EQ(fifth.game().curScreen, SCREENS::MainMenu);

    Launch();
    EXPECT_EQ(PlayAndQuit(), SCREENS::MainMenu) << "rated: never asked again";
}

TEST_F(RatePrompt, OtherWaysBackToTheMainMenuNeverAsk) {
    {
        auto store = engine::KeyValueStore::Open(dir_.string());
        // The launch makes this the sixth start, well past the third, so a missing prompt is due
        // to the way back and not to the count.
        store->SetInt("startupCounter", 5);
    }
    GameRig& rig = Launch();
    Settle();
    for (const char* screen : {"ModeSelect", "About", "Settings", "Stats"}) {
        // The name's place in kScreenNames is used as the enum value, so both must keep the same
        // order. The same string also names the screen's object in the click path below.
        rig.game().SwitchScreen(static_cast<SCREENS>(
            std::find(kScreenNames.begin(), kScreenNames.end(), screen) - kScreenNames.begin()));
        Settle();
        ASSERT_TRUE(rig.Click(std::string("Canvas/AllParent/") + screen + "/BackBtn"));
        Settle();
        EXPECT_EQ(rig.game().curScreen, SCREENS::MainMenu) << screen;
    }
    // The run's one prompt is still unspent after all four ways back.
    EXPECT_FALSE(rig.game().alreadyAskedToRate);
}

}  // namespace
