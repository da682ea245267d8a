// SPDX-License-Identifier: MIT
// MainScript's game start, modes and levels: the level and mode buttons, startGame, and the
// course's look behind the menus and in each level.
#include "engine/core/Clock.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/FloatText.h"
#include "game/MainScript.h"
#include "game/ScenePaths.h"

using namespace engine;

// Carries a player's choice of level and mode into a fresh game. Picking a level only stores,
// saves and marks it; the course changes when startGame passes selectedLevel to ActivateLevel. A
// mode button sets gameMode first, while play again restarts with the mode and level already held.
void MainScript::OnClickLevelSelect(int level) {
    selectedLevel = level;
    SaveInt(saved::kSelectedLevel, level);
    SetLevelBtnsActiveState(level);
}

void MainScript::SetLevelBtnsActiveState(int level) {
    Scene& s = *scene();
    GameObject* one = s.Find(scene_path::kOneHoleBtn);
    GameObject* three = s.Find(scene_path::kThreeHolesBtn);
    // By now OnClickLevelSelect has stored and saved the level, so returning here skips only the
    // buttons' look.
    if (!one || !three) {
        DebugLog("level buttons are not shown: selection left as it is", LogType::Error);
        return;
    }
    Button* oneBtn = one->GetComponent<Button>();
    Button* threeBtn = three->GetComponent<Button>();
    bool levelOne = level == 1;
    // The chosen level's button goes dead and the other stays live; any level but 1 counts as
    // three holes.
    if (oneBtn) oneBtn->interactable = !levelOne;
    if (threeBtn) threeBtn->interactable = levelOne;
    // The marker keeps its local values, so it takes the same place on the other button.
    if (levelSelectedObjTrans)
        levelSelectedObjTrans->gameObject().SetParent(levelOne ? one : three);
}

void MainScript::OnClickModeBtns(GAME_MODES mode) {
    gameMode = mode;
    startGame();
}

void MainScript::OnClickPlayAgainBtn() { startGame(); }

void MainScript::startGame() {
    EndReplay();
    EndShot(ShotEnd::Left);
    shotNumber = 0;
    lastShotTake.Clear();
    gameNameTargetPos = 1;
    SwitchScreen(SCREENS::InGame);
    // ActivateLevel branches on screenToGoAfterMenuAnim, which must be InGame by now, or the menu
    // look is applied instead.
    ActivateLevel(selectedLevel);
    ballBody->SetKinematic(false);
    RespawnBall();
    const GameModeRules& mode = CurrentMode();
    // Hiding every bar first clears the one left by a game in another mode.
    for (GameObject* g : inGameTopBarGroups) g->SetActive(false);
    inGameTopBarGroups[mode.topBar]->SetActive(true);
    this->*mode.score = 0;
    // Copied before play, so a best raised during the game can still be compared with the old one.
    this->*mode.prevBest = this->*mode.best;
    (this->*mode.scoreText)->SetText("0");
    (this->*mode.bestText)->SetText(IntToText(this->*mode.best));
    mode.begin(*this);
    bGamePaused = false;
    bGameComplete = false;
    BlurGameView(false);
    for (int i = 0; i < TUTORIAL_MAX_SCREEN; ++i) ShowTutorialScreen(i, false);
    if (tutorialActive) {
        tutorialCurScreen = 0;
        ShowTutorialScreen(0, true);
    }
    Time::setTimeScale(1);
}

void MainScript::ActivateLevel(int level) {
    if (screenToGoAfterMenuAnim == SCREENS::InGame) {
        // An unknown level returns before anything is touched, leaving the course as it was.
        if (level != 1 && level != 2) return;
        bool one = level == 1;
        aimObjObj->SetActive(true);
        ballMesh->SetActive(true);
        teeMatObj->SetActive(true);
        holeCoverForMenuObj->SetActive(false);
        holeCoverForLevel1Obj->SetActive(one);
        levelCol_1HoleObj->SetActive(one);
        levelCol_3HoleObj->SetActive(!one);
        // The miss trigger sits at z 24 for one hole and at z 44 for three.
        ExtensionMethods::SetPositionZ(*missedTriggerObjPose, one ? 24.f : 44.f);
        return;
    }
    aimObjObj->SetActive(false);
    ballMesh->SetActive(false);
    teeMatObj->SetActive(false);
    holeCoverForMenuObj->SetActive(true);
    holeCoverForLevel1Obj->SetActive(true);
}
