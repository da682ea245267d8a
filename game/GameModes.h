// SPDX-License-Identifier: MIT
// What differs from one game mode to the next, in one table with a row a mode: which fields of
// MainScript hold its score, best and best-at-start, the key its best is saved under, the texts
// that show them, and its rules for a start, a fired shot, a holed putt and a miss. Scoring, game
// start, the shot cycle, game over and the saved data read the current row and never test the
// mode. A new mode is a new enumerator, its fields in MainScript.h, and a row in GameModes.cpp.
#pragma once

#include <cstddef>
#include <span>

#include "game/GameTypes.h"

class MainScript;
struct SavedInt;
namespace engine {
class Text;
}

struct GameModeRules {
    GAME_MODES mode;
    const char* name;  // as its button names it; the game-over box shows it without a new best
    size_t topBar;     // its score bar in MainScript::inGameTopBarGroups
    const SavedInt* bestKey;
    int MainScript::*score;
    int MainScript::*best;
    int MainScript::*prevBest;  // the best as it stood when the game began
    engine::Text* MainScript::*scoreText;
    engine::Text* MainScript::*bestText;

    // The mode's own counters and texts at a game's start (the score, the best and the
    // best-at-start are reset from the fields above).
    void (*begin)(MainScript&);
    // A shot leaves the tee.
    void (*shotFired)(MainScript&);
    // The points of a putt in hole `hole` (1 to 3), `returning` after the ball crossed the miss
    // line; what the putt changes besides the score is left to `afterPutt`.
    int (*points)(const MainScript&, int hole, bool returning);
    // After a putt's points and best are counted; true when the putt ends the game.
    bool (*afterPutt)(MainScript&);
    // A shot missed (out of play or given up); true when the miss ends the game.
    bool (*missed)(MainScript&);
};

// The game's modes, in GAME_MODES order (the row of mode m is at index ToInt(m)).
std::span<const GameModeRules> GameModeTable();
