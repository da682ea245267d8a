// The enumerations every part of the game shares: the game modes (also the index of each mode's
// score bar) and the screens of the menu system (each the container "Canvas/AllParent/<Name>").
#pragma once

#include <array>
#include <string_view>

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

// The enumerator names in value order, as the screen containers are named.
constexpr std::array<std::string_view, 12> kScreenNames = {
    "MainMenu", "ModeSelect", "About",      "Settings",    "Stats",   "InGame",
    "Pause",    "GameOver",   "MessageBox", "RateGameMsg", "Console", "Null"};

constexpr int ToInt(GAME_MODES m) { return static_cast<int>(m); }
constexpr int ToInt(SCREENS s) { return static_cast<int>(s); }
