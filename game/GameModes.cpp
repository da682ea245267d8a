// SPDX-License-Identifier: MIT
// The three modes' rows: three lives (a multiplier that grows with each holed putt, three misses
// end it), in a row (the first miss after a point ends the run) and ten shots; and the life
// markers of the three-lives bar.
#include "game/GameModes.h"

#include <array>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/FloatText.h"
#include "game/MainScript.h"

namespace {
// In in-a-row and ten shots a putt scores its hole's value, a returning putt 226 times that.
constexpr int kReturningPuttFactor = 226;
// In three lives a putt scores hole x multiplier x 50, and a returning putt 225 more per hole point.
constexpr int kThreeLivesPointsPerHole = 50;
constexpr int kThreeLivesReturnBonus = 225;
// The multiplier rises by one with each holed putt while it is at most 14, so it tops out at x15.
constexpr int kThreeLivesLastRaise = 14;
constexpr int kTenShotsShots = 10;

void Unchanged(MainScript&) {}
bool GoesOn(MainScript&) { return false; }

int HoleValue(const MainScript&, int hole, bool returning) {
    return returning ? kReturningPuttFactor * hole : hole;
}

// "x" and the multiplier, as the top bar shows it.
void ShowMultiplier(MainScript& m, int multiplier) {
    m.TL_multiplier = multiplier;
    std::string text = "x";  // appended, not "x" + ...: GCC 12 at -O3 takes that for an overlap
    text += IntToText(multiplier);
    m.TL_UI_MultiplierText->SetText(text);
}

constexpr GameModeRules kThreeLives{
    GAME_MODES::THREE_LIVES,
    "3 LIVES",
    0,
    &saved::kThreeLivesBest,
    &MainScript::TL_score,
    &MainScript::TL_best,
    &MainScript::TL_prevBest,
    &MainScript::TL_UI_ScoreText,
    &MainScript::TL_UI_BestText,
    [](MainScript& m) {
        ShowMultiplier(m, 1);
        m.TL_lives = MainScript::TL_MAX_LIVES;
        m.UpdateLivesBallsInUI();
    },
    Unchanged,
    [](const MainScript& m, int hole, bool returning) {
        return hole * m.TL_multiplier * kThreeLivesPointsPerHole +
               (returning ? hole * kThreeLivesReturnBonus : 0);
    },
    [](MainScript& m) {
        if (m.TL_multiplier <= kThreeLivesLastRaise) ShowMultiplier(m, m.TL_multiplier + 1);
        return false;
    },
    [](MainScript& m) {
        --m.TL_lives;
        m.UpdateLivesBallsInUI();
        ShowMultiplier(m, 1);
        return m.TL_lives <= 0;
    },
};

constexpr GameModeRules kInARow{
    GAME_MODES::IN_A_ROW,
    "IN A ROW",
    1,
    &saved::kInARowBest,
    &MainScript::IAR_score,
    &MainScript::IAR_best,
    &MainScript::IAR_prevBest,
    &MainScript::IAR_UI_ScoreText,
    &MainScript::IAR_UI_BestText,
    // The last run is kept from the previous game of this mode.
    [](MainScript& m) { m.IAR_UI_LastText->SetText(IntToText(m.IAR_last)); },
    Unchanged,
    HoleValue,
    GoesOn,
    [](MainScript& m) {
        m.IAR_last = m.IAR_score;
        m.IAR_UI_LastText->SetText(IntToText(m.IAR_last));
        return m.IAR_score >= 1;
    },
};

// Ten shots: the count drops when a shot is fired, and the game ends when a shot ends, holed or
// missed, with none left.
bool NoShotsLeft(MainScript& m) { return m.TS_shotsLeft <= 0; }

constexpr GameModeRules kTenShots{
    GAME_MODES::TEN_SHOTS,
    "10 SHOTS",
    2,
    &saved::kTenShotsBest,
    &MainScript::TS_score,
    &MainScript::TS_best,
    &MainScript::TS_prevBest,
    &MainScript::TS_UI_ScoreText,
    &MainScript::TS_UI_BestText,
    [](MainScript& m) {
        m.TS_shotsLeft = kTenShotsShots;
        m.TS_UI_ShotsLeftText->SetText(IntToText(m.TS_shotsLeft));
    },
    [](MainScript& m) {
        --m.TS_shotsLeft;
        m.TS_UI_ShotsLeftText->SetText(IntToText(m.TS_shotsLeft));
    },
    HoleValue,
    NoShotsLeft,
    NoShotsLeft,
};

constexpr std::array<GameModeRules, 3> kModes{kThreeLives, kInARow, kTenShots};
static_assert(kModes[ToInt(GAME_MODES::THREE_LIVES)].mode == GAME_MODES::THREE_LIVES &&
                  kModes[ToInt(GAME_MODES::IN_A_ROW)].mode == GAME_MODES::IN_A_ROW &&
                  kModes[ToInt(GAME_MODES::TEN_SHOTS)].mode == GAME_MODES::TEN_SHOTS,
              "each mode's row sits at the mode's index");
}  // namespace

std::span<const GameModeRules> GameModeTable() { return kModes; }

// The three-lives bar's life markers: one shown a life left.
void MainScript::UpdateLivesBallsInUI() {
    for (size_t j = 0; j < TL_UI_LivesBallsArray.size(); ++j) {
        TL_UI_LivesBallsArray[j]->SetActive(false);
        if (static_cast<int>(j) < TL_lives) TL_UI_LivesBallsArray[j]->SetActive(true);
    }
}
