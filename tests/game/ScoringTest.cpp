// SPDX-License-Identifier: MIT
// The three modes' rules for holed putts, returning putts and misses, the bests written at once,
// and the end of a game, on the real scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <vector>

#include "data/SavedKeys.h"
#include "engine/scene/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "fx/termScript.h"
#include "tests/game/GameRig.h"

using engine::GameObject;

namespace {

// Feeds named contact volumes straight to the game's contact handler and checks what each does to
// scores, counters, the store and the screen, so no ball has to roll. A test first starts a game
// in some mode and level, then sets the state the rule depends on, such as the multiplier or the
// missed flag, and only then sends the contact. The fixture is rebuilt for each test, but within
// one test the games share a rig, so totals and bests carry over from game to game. The test of
// counters at their limit builds its own rig on a store filled beforehand.
class Scoring : public testing::Test {
protected:
    Scoring() : rig_(Options()) {}
    // Static because the constructor calls it to build rig_, before the fixture's members exist.
    static GameRig::Options Options() {
        GameRig::Options o;
        o.widgets = false;
        return o;
    }
    // The object is built on the spot with nothing but a name, so the name alone has to select the
    // rule. It lives only for the call.
    void Contact(const char* volume) {
        GameObject v(volume);
        rig_.game().OnBallContact(v);
    }
    GameRig rig_;
};

TEST_F(Scoring, HoledAndReturningPuttsByMode) {
    struct Case {
        const char* what;
        GAME_MODES mode;
        int level;
        int multiplierBefore;
        bool returning;
        const char* volume;
        int points;
        int multiplierAfter;
    } cases[] = {
        {"3 lives, hole 3, x1", GAME_MODES::THREE_LIVES, 2, 1, false, "holeTrigger3", 150, 2},
        {"3 lives, returning hole 2, x4", GAME_MODES::THREE_LIVES, 2, 4, true, "holeTrigger2", 850,
         5},
        {"3 lives, x15 stays", GAME_MODES::THREE_LIVES, 2, 15, false, "holeTrigger1", 750, 15},
        {"3 lives, x14 rises to 15", GAME_MODES::THREE_LIVES, 1, 14, false, "holeTrigger1", 700,
         15},
        {"in a row, hole 2", GAME_MODES::IN_A_ROW, 2, 1, false, "holeTrigger2", 2, 1},
        {"in a row, returning hole 3", GAME_MODES::IN_A_ROW, 2, 1, true, "holeTrigger3", 678, 1},
        {"ten shots, returning hole 1", GAME_MODES::TEN_SHOTS, 1, 1, true, "holeTrigger1", 226, 1},
        {"one-hole level ignores hole 2", GAME_MODES::TEN_SHOTS, 1, 1, false, "holeTrigger2", 0, 1},
        {"one-hole level ignores hole 3", GAME_MODES::THREE_LIVES, 1, 1, false, "holeTrigger3", 0,
         1},
        {"other volumes are ignored", GAME_MODES::IN_A_ROW, 2, 1, false, "fence", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainScript& g = rig_.game();
        rig_.StartGame(c.mode, c.level);
        g.TL_multiplier = c.multiplierBefore;
        g.ballMissed = c.returning;
        int putts = g.totalPutts, returning = g.totalReturningPutts;
        int& score = g.*g.CurrentMode().score;
        int before = score;
        Contact(c.volume);
        EXPECT_EQ(score - before, c.points);
        if (c.mode == GAME_MODES::THREE_LIVES) {
            EXPECT_EQ(g.TL_multiplier, c.multiplierAfter);
        }
        bool holed = c.points > 0;
        EXPECT_EQ(g.totalPutts - putts, holed && !c.returning ? 1 : 0);
        EXPECT_EQ(g.totalReturningPutts - returning, holed && c.returning ? 1 : 0);
        if (holed) {
            EXPECT_TRUE(g.readyToShoot) << "the ball is back on the tee";
            EXPECT_FALSE(g.ballMissed);
        }
    }
}

TEST_F(Scoring, NewBestIsStoredTheMomentItIsReached) {
    MainScript& g = rig_.game();
    rig_.StartGame(GAME_MODES::IN_A_ROW, 2);
    Contact("holeTrigger3");
    EXPECT_EQ(g.IAR_best, 3);
    // Read right after the contact, with no frame run and no game ended in between.
    EXPECT_EQ(rig_.store().GetInt("IAR_best"), 3);
    EXPECT_EQ(g.IAR_UI_BestText->text(), "3");
    // A score that equals the best writes nothing new.
    rig_.store().SetInt("IAR_best", 99);
    // The 99 exists only in the store, as a marker: this run reaches 3 again, and a write of that
    // equal score would replace it.
    rig_.StartGame(GAME_MODES::IN_A_ROW, 2);
    Contact("holeTrigger3");
    EXPECT_EQ(rig_.store().GetInt("IAR_best"), 99);
}

TEST_F(Scoring, BestScoreResetWritesZerosAndKeepsTheRest) {
    MainScript& g = rig_.game();
    rig_.StartGame(GAME_MODES::IN_A_ROW, 2);
    Contact("holeTrigger3");
    Contact("holeTrigger1");
    ASSERT_EQ(rig_.store().GetInt("IAR_best"), 4);
    g.CallbackResetBestScores();
    for (const char* key : {"TL_best", "IAR_best", "TS_best"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(rig_.store().HasKey(key));
        // The default of -1 tells a stored zero from an absent key. Two of these modes were not
        // played here, yet their keys must be written too.
        EXPECT_EQ(rig_.store().GetInt(key, -1), 0);
    }
    EXPECT_EQ(g.IAR_prevBest, 0);
    EXPECT_EQ(rig_.store().GetInt("totalPutts"), 2) << "statistics are not touched";
}

TEST_F(Scoring, MissRulesAndTheEndOfAGame) {
    MainScript& g = rig_.game();
    // Three lives: each miss costs a life and resets the multiplier; the third ends the game.
    rig_.StartGame(GAME_MODES::THREE_LIVES, 1);
    g.TL_multiplier = 6;
    Contact("outCol");
    EXPECT_EQ(g.TL_lives, 2);
    EXPECT_EQ(g.TL_multiplier, 1);
    EXPECT_EQ(g.TL_UI_MultiplierText->text(), "x1");
    // Ball i is shown while more than i lives are left, so with 2 lives index 1 stays and index 2
    // goes.
    EXPECT_TRUE(g.TL_UI_LivesBallsArray[1]->activeSelf());
    EXPECT_FALSE(g.TL_UI_LivesBallsArray[2]->activeSelf());
    EXPECT_EQ(rig_.store().GetInt("totalMissed"), 1);
    Contact("outCol");
    EXPECT_FALSE(g.bGameComplete);
    Contact("outCol");
    EXPECT_TRUE(g.bGameComplete);
    EXPECT_EQ(g.screenToGoAfterMenuAnim, SCREENS::GameOver);
    EXPECT_EQ(g.gmOvrScoreBestText->text(), "BEST SCORE: 0");
    EXPECT_FALSE(g.gmOvrNewBestScore->activeSelf()) << "0 is not above the best of 0";
    rig_.Frames(1);
    EXPECT_FLOAT_EQ(g.gameOverButtonsParentCanvasGroup->alpha, 1.f);
    EXPECT_TRUE(g.gameOverButtonsParentCanvasGroup->interactable);

    // In a row: a miss at 0 goes on; a miss after a point ends it and keeps the last run.
    rig_.StartGame(GAME_MODES::IN_A_ROW, 1);
    Contact("outCol");
    EXPECT_FALSE(g.bGameComplete);
    EXPECT_EQ(g.IAR_UI_LastText->text(), "0");
    Contact("holeTrigger1");
    Contact("holeTrigger1");
    Contact("outCol");
    EXPECT_TRUE(g.bGameComplete);
    EXPECT_EQ(g.IAR_last, 2);
    EXPECT_TRUE(g.gmOvrNewBestScore->activeSelf());
    rig_.StartGame(GAME_MODES::IN_A_ROW, 1);
    EXPECT_EQ(g.IAR_UI_LastText->text(), "2") << "the last run survives a new game";

    // Ten shots: the game ends when a shot ends with none left, holed or missed.
    rig_.StartGame(GAME_MODES::TEN_SHOTS, 1);
    // Contacts take no shot off the count, which drops at the tap, so the test sets the shots left
    // by hand.
    g.TS_shotsLeft = 1;
    Contact("outCol");
    EXPECT_FALSE(g.bGameComplete);
    g.TS_shotsLeft = 0;
    Contact("holeTrigger1");
    EXPECT_TRUE(g.bGameComplete);
    EXPECT_EQ(g.TS_score, 1) << "the tenth putt's points still count";
}

TEST_F(Scoring, MissLineMarksTheShotOnce) {
    MainScript& g = rig_.game();
    rig_.StartGame(GAME_MODES::TEN_SHOTS, 1);
    // Puts the ball on its way, since a started game leaves it ready on the tee.
    g.readyToShoot = false;
    Contact("missedTrigger");
    EXPECT_TRUE(g.ballMissed);
    EXPECT_TRUE(g.termDisplayObj->activeSelf());
    EXPECT_EQ(g.termsScriptComp->thisTextComp->text(), "Missed!");
    // A marker text: a second crossing that announced the miss again would overwrite it.
    g.termsScriptComp->thisTextComp->SetText("other");
    Contact("missedTrigger");
    EXPECT_EQ(g.termsScriptComp->thisTextComp->text(), "other") << "only the first crossing";
    // Passed the line, then out of play: a miss for the mode and the statistics, no bonus.
    Contact("outCol");
    EXPECT_EQ(g.TS_score, 0);
    EXPECT_EQ(g.totalMissed, 1);
    // Cleared with the miss, or the next holed putt would count as a returning one.
    EXPECT_FALSE(g.ballMissed);
}

// A fourth mode is one more row: a copy of the table with a sudden-death row (a putt scores ten
// times its hole, the first miss ends the game) plays through start, putts, a new best under its
// own key and game over, with no other change to the game.
TEST_F(Scoring, AFourthRowPlaysAsAMode) {
    static constexpr SavedInt kSuddenDeathBest{"suddenDeathBest", 0};
    static int shotsFired = 0;
    std::vector<GameModeRules> modes(GameModeTable().begin(), GameModeTable().end());
    GameModeRules sudden = modes[ToInt(GAME_MODES::TEN_SHOTS)];  // its fields and score bar
    sudden.mode = static_cast<GAME_MODES>(modes.size());
    sudden.name = "SUDDEN DEATH";
    sudden.bestKey = &kSuddenDeathBest;
    sudden.begin = [](MainScript&) {};
    sudden.shotFired = [](MainScript&) { ++shotsFired; };
    sudden.points = [](const MainScript&, int hole, bool) { return 10 * hole; };
    sudden.afterPutt = [](MainScript&) { return false; };
    sudden.missed = [](MainScript&) { return true; };
    modes.push_back(sudden);

    MainScript& g = rig_.game();
    g.gameModes = modes;
    g.tutorialActive = false;
    rig_.StartGame(sudden.mode, 2);
    const int shotsLeft = g.TS_shotsLeft;
    rig_.Tap(270, 400);
    EXPECT_EQ(shotsFired, 1) << "the row's shot rule runs at the tap";
    EXPECT_EQ(g.TS_shotsLeft, shotsLeft) << "ten shots' rule does not";
    Contact("holeTrigger2");
    Contact("holeTrigger3");
    EXPECT_EQ(g.TS_UI_ScoreText->text(), "50");
    EXPECT_EQ(rig_.store().GetInt("suddenDeathBest"), 50);
    EXPECT_EQ(rig_.store().GetInt(saved::kTenShotsBest.key), 0) << "ten shots' best is its own";
    EXPECT_FALSE(g.bGameComplete);
    Contact("outCol");
    EXPECT_TRUE(g.bGameComplete);
    EXPECT_EQ(g.gmOvrScoreBestText->text(), "BEST SCORE: 50");
    EXPECT_TRUE(g.gmOvrNewBestScore->activeSelf());

    g.OnClickPlayAgainBtn();
    rig_.FramesUntil([&] { return rig_.MenuAtRest(); }, 600);
    EXPECT_EQ(g.TS_UI_ScoreText->text(), "0");
    EXPECT_EQ(g.TS_UI_BestText->text(), "50");
    Contact("outCol");
    EXPECT_TRUE(g.bGameComplete);
    EXPECT_FALSE(g.gmOvrNewBestScore->activeSelf());
    EXPECT_EQ(g.gmOvrModeText->text(), "SUDDEN DEATH");
}

}  // namespace

namespace {

// Counters a long life (or another tool) left at the top of int's range stay there: the next
// start, putt or miss must neither wrap to negative nor overflow.
TEST(CountersAtTheirLimit, StayAtTheTopOfTheRange) {
    constexpr int kTop = std::numeric_limits<int>::max();
    const std::string dir = testing::TempDir() + "/counters-at-limit";
    // Clears what an earlier, interrupted run may have left in the directory.
    std::filesystem::remove_all(dir);
    {
        // The inner scope closes this store before the rig opens the same directory.
        auto store = engine::KeyValueStore::Open(dir);
        for (const char* key : {"startupCounter", "totalPutts", "totalReturningPutts",
                                "totalMissed", "totalTimePlayed"})
            store->SetInt(key, kTop);
        store->SetInt("tutorialShown", 1);
    }
    GameRig::Options o;
    o.dataDir = dir;
    o.widgets = false;
    GameRig rig(o);
    MainScript& g = rig.game();
    EXPECT_EQ(MainScript::startupCounter, kTop);
    rig.StartGame(GAME_MODES::THREE_LIVES, 2);
    // Hole 1 pushes totalPutts and the miss pushes totalMissed. The miss costs one life of three,
    // so the game is still on for the returning putt below, which needs level 2 because level 1
    // ignores hole 2.
    for (const char* volume : {"holeTrigger1", "outCol"}) {
        GameObject v(volume);
        g.OnBallContact(v);
    }
    g.ballMissed = true;
    GameObject hole("holeTrigger2");
    g.OnBallContact(hole);
    g.timeAlreadySaved = -100;  // a hundred seconds of play to add
    g.CalculateCommonStats();
    for (const char* key : {"startupCounter", "totalPutts", "totalReturningPutts", "totalMissed",
                            "totalTimePlayed"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(rig.store().GetInt(key), kTop);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
