// SPDX-License-Identifier: MIT
// MainScript's control wiring and back navigation: every button of the menus attached at
// start-up and the lookup of the widgets other subsystems write to (both are rows of the path
// table in game/ScenePaths.cpp), the one back action that the device's back key and every "back"
// control run, pausing, resuming, quitting to the main menu, the links, and the blur behind menus.
#include "engine/app/Engine.h"
#include "engine/core/Clock.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/BlurEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/MainScript.h"
#include "ui/NewGamePromo.h"

using namespace engine;

void MainScript::SetupUIFunctions() { BindScenePaths(LookupStep::Controls); }

bool MainScript::SwitchPending() const {
    return screenToGoAfterMenuAnim != SCREENS::Null || !whatToDoAfterMenuAnim.empty();
}

bool MainScript::PressControl() {
    if (SwitchPending()) return false;
    PlayButtonClickSound();
    return true;
}

void MainScript::FindUIObjectsAndComponents() {
    if (startupCounter <= 2)
        if (GameObject* gmg = scene()->Find(scene_path::kGmgBtn)) gmg->SetActive(false);
    BindScenePaths(LookupStep::Widgets);
    if (termDisplayObj) termDisplayObj->SetActive(false);
    replayBadgeObj->SetActive(false);
}

void MainScript::BackButtonFunctions() {
    switch (curScreen) {
        case SCREENS::MainMenu: AskCloseGame(); break;
        case SCREENS::ModeSelect:
        case SCREENS::About:
        case SCREENS::RateGameMsg: SwitchScreen(SCREENS::MainMenu); break;
        case SCREENS::Settings:
            SaveSettings();
            if (bGamePaused) {
                SwitchScreen(SCREENS::Pause);
            } else {
                SwitchScreen(SCREENS::MainMenu);
                GameNameShow(true);
            }
            break;
        case SCREENS::Stats:
        case SCREENS::Console:
            SwitchScreen(SCREENS::MainMenu);
            GameNameShow(true);
            break;
        case SCREENS::InGame: PauseGameFunction(); break;
        case SCREENS::Pause:
            SwitchScreen(SCREENS::InGame);
            DoThisAfterAnim(Op::ResumeGame);
            break;
        case SCREENS::GameOver: QuitToMainMenu(); break;
        case SCREENS::MessageBox: MessageBoxOnClickBtn(0); break;
        case SCREENS::Null: break;
    }
}

void MainScript::PauseGameFunction() {
    pauseWatchLastShotBtnObj->SetActive(HasLastShot());
    SwitchScreen(SCREENS::Pause);
    bGamePaused = true;
    Time::setTimeScale(0);
    BlurGameView(true);
}

void MainScript::ResumeGameFunction() {
    bGamePaused = false;
    Time::setTimeScale(1);
    BlurGameView(false);
}

void MainScript::QuitToMainMenu() {
    EndReplay();
    EndShot(ShotEnd::Left);
    if (!bGameComplete) CalculateCommonStats();
    bGamePaused = false;
    bGameComplete = false;
    Time::setTimeScale(1);
    SwitchScreen(SCREENS::MainMenu);
    GameNameShow(true);
    ActivateLevel(0);
    BlurGameView(false);
    AskToRate();
}

void MainScript::BlurGameView(bool val) {
    if (cameraBlur) cameraBlur->SetEnabled(val);
}

void MainScript::GoToSettings() { SwitchScreen(SCREENS::Settings); }

void MainScript::GoToStats() {
    SetTextsInStatsScreen();
    SwitchScreen(SCREENS::Stats);
}

void MainScript::OpenMoreGames() {
    GameObject* holder = scene()->Find(scene_path::kMoreGames);
    NewGamePromo* promo = holder ? holder->GetComponent<NewGamePromo>() : nullptr;
    if (!promo) {
        DebugLog(
            std::string(scene_path::kMoreGames) + " has no NewGamePromo: no store list to open",
            LogType::Error);
        return;
    }
    promo->OnClickMoreGamesStore();
}

void MainScript::OpenURL(const std::string& url) {
    // Static, so widgets without a controller can open links: the window is the running engine's.
    if (Platform* p = Input::BoundPlatform())
        p->OpenURL(url);
    else
        DebugLog("OpenURL: " + url);
}
