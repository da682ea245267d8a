// SPDX-License-Identifier: MIT
// The enumerations every part of the game shares: the game modes (also the index of each mode's
// score bar), the screens of the menu system (each the container "Canvas/AllParent/<Name>") and
// the purposes that each draw from a random stream of their own.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Random.h"

enum class GAME_MODES { THREE_LIVES = 0, IN_A_ROW = 1, TEN_SHOTS = 2 };

enum class SCREENS {
    MainMenu = 0,
    ModeSelect = 1,
    About = 2,
    Settings = 3,
    Stats = 4,
    InGame = 5,
    Pause = 6,
    GameOver = 7,
    MessageBox = 8,
    RateGameMsg = 9,
    Console = 10,
    Null = 11,
};

constexpr int ToInt(GAME_MODES m) { return static_cast<int>(m); }
constexpr int ToInt(SCREENS s) { return static_cast<int>(s); }

// Each purpose has a stream of its own, derived from the run's seed: the course's tilts are the
// same whatever the music, the camera shake, the praise, the putt sound or the demo draw.
enum class RandomUse : uint32_t {
    Course = 1,
    Music = 2,
    CameraShake = 3,
    Praise = 4,
    PuttSound = 5,
    Demo = 6,
};

inline engine::RandomStream RandomFor(RandomUse use) {
    return engine::Random::Stream(static_cast<uint32_t>(use));
}
