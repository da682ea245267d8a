// SPDX-License-Identifier: MIT
// MainScript's saves when the program closes (the window closed, a quit confirmed, SIGTERM or
// SIGINT): a game still running adds its play time as quitting it to the main menu would, and a
// settings change on the shown settings screen is saved as leaving that screen would. Each
// value is otherwise written the moment it changes, so nothing else is pending.
#include "game/MainScript.h"

void MainScript::OnApplicationQuit() { RunCloseTimeSaves(); }

void MainScript::RunCloseTimeSaves() {
    if (closeTimeSavesDone) return;
    closeTimeSavesDone = true;
    // Paused, the game runs on under the pause screen, its confirmations and the settings.
    bool gameRunning = !bGameComplete && (curScreen == SCREENS::InGame || bGamePaused);
    if (gameRunning) CalculateCommonStats();
    if (curScreen == SCREENS::Settings) SaveSettings();
}
