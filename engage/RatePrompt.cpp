// SPDX-License-Identifier: MIT
// MainScript's rate-the-game prompt: from the third start on, the first return from a game to the
// main menu in a run ends on the RateGameMsg screen instead; "RateNow" opens the store page and
// retires the prompt for good ("userRated"), "Later" and the back key only leave it. Its two
// buttons are wired with the other controls (game/ScenePaths.cpp).
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/MainScript.h"

using namespace engine;

void MainScript::RateGameInit() {
    if (GameObject* m = scene()->Find(scene_path::kRateMessage))
        m->GetComponent<Text>()->SetText("LOVE PLOVARN?\nPLEASE RATE IT IN THE APP STORE!");
}

void MainScript::AskToRate() {
    if (alreadyAskedToRate) return;
    if (startupCounter < 3) return;
    if (HasSaved(saved::kUserRated)) return;
    alreadyAskedToRate = true;
    SwitchScreen(SCREENS::RateGameMsg);
}

void MainScript::CallbackRateGame() {
    BackButtonFunctions();
    SaveFlag(saved::kUserRated);
    GoToRateThisGame();
}

void MainScript::GoToRateThisGame() { OpenURL(URL_GAME); }
