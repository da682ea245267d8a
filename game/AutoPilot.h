// SPDX-License-Identifier: MIT
// Plays the game from outside, through the same input a player gives: --play starts a game in a
// mode (and, for this run only, a level) as soon as the game lets it; --demo also aims and taps,
// steers a returning ball towards the nearest hole with the tilt (giving it up with a tap 20 s
// after the shot), and starts again after each game over. It feeds the frame's InputState after the real input, so the game cannot tell it apart.
#pragma once

#include <array>
#include <optional>

#include "game/GameTypes.h"

namespace engine {
struct InputState;
class Scene;
}  // namespace engine

class MainScript;

class AutoPilot {
public:
    struct Settings {
        std::optional<GAME_MODES> mode;  // --play
        std::optional<int> level;        // --level, this run only
        bool demo = false;               // --demo
    };
    explicit AutoPilot(Settings settings) : settings_(settings) {}

    // Called once per frame after the real input has been gathered.
    void FeedInput(engine::InputState& state, engine::Scene* scene);

private:
    void StartGame(MainScript& game);
    void AimAndTap(engine::InputState& state, MainScript& game);
    void Steer(engine::InputState& state, MainScript& game);
    // A tap on the green, released the next frame.
    void TapGreen(engine::InputState& state);
    float AimFor(MainScript& game, int hole) const;

    Settings settings_;
    engine::RandomStream random_ = RandomFor(RandomUse::Demo);  // the demo's own choices
    MainScript* game_ = nullptr;
    bool started_ = false;
    int targetHole_ = 1;
    bool watching_ = false;  // the shot in flight is being followed to learn from it
    bool releaseNext_ = false;
    int framesOnGameOver_ = 0;
    std::array<float, 3> aimBias_{};  // degrees learnt per hole from earlier shots
};
