// MainScript's rate-the-game prompt hooks. The prompt screen is not built yet; until it is, it is
// never due, so quitting to the main menu always lands on the main menu.
#include "game/MainScript.h"

void MainScript::RateGameInit() {}

void MainScript::AskToRate() {}
