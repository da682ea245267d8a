// SPDX-License-Identifier: MIT
// MainScript's screen state machine: one screen shown at a time, every change animated out and
// in through the shared transition value that each UIAnimator turns into its widget's placement,
// an optional operation run by name when the out phase ends, and the title's own slide value.
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/MainScript.h"

using namespace engine;

namespace {
constexpr float kTransitionSmoothTime = 0.15f;
constexpr float kOutSettle = 0.05f;
constexpr float kInSettle = 0.003f;
constexpr float kSceneSettleTime = 0.5f;  // nothing animates in the scene's first half second
}  // namespace

void MainScript::MenuSystemInit() {
    curScreen = SCREENS::MainMenu;
    prevScreen = SCREENS::MainMenu;
    BindScenePaths(LookupStep::Screens);
    for (size_t i = 1; i < screensObjArray.size(); ++i)
        if (screensObjArray[i]) screensObjArray[i]->SetActive(false);
}

namespace {
void BeginOutPhase(float& target) {
    if (MainScript::btnAnimValue == 1.f) MainScript::btnAnimValue = 0;
    target = 1;
}
}  // namespace

void MainScript::SwitchScreen(SCREENS targetScreen) {
    BeginOutPhase(btnAnimTarget);
    // A screen is never its own return target.
    if (targetScreen != curScreen) prevScreen = curScreen;
    screenToGoAfterMenuAnim = targetScreen;
}

void MainScript::DoThisAfterAnim(OperationName action) {
    BeginOutPhase(btnAnimTarget);
    whatToDoAfterMenuAnim = action;
}

void MainScript::SwitchToPrevScreen() {
    BeginOutPhase(btnAnimTarget);
    // A box that would return to itself would never let the player out: the main menu instead.
    screenToGoAfterMenuAnim = prevScreen == curScreen ? SCREENS::MainMenu : prevScreen;
}

void MainScript::GameNameShow(bool val) { gameNameTargetPos = val ? 0.f : 1.f; }

void MainScript::UpdateMenuSystem() {
    if (Time::timeSinceLevelLoad() <= kSceneSettleTime) return;
    float dt = Time::unscaledDeltaTime();
    if (curScreen != SCREENS::InGame)
        gameNamePos = Mathf::SmoothDamp(gameNamePos, gameNameTargetPos, gameNameVel,
                                        kTransitionSmoothTime, Mathf::Infinity, dt);
    float threshold = btnAnimTarget == 1.f ? kOutSettle : kInSettle;
    float distance = std::fabs(btnAnimValue - btnAnimTarget);
    if (distance >= threshold) {
        bAnimateGui = true;
        btnAnimValue = Mathf::SmoothDamp(btnAnimValue, btnAnimTarget, btnAnimVel,
                                         kTransitionSmoothTime, Mathf::Infinity, dt);
        return;
    }
    if (distance == 0.f) return;
    bAnimateGui = false;
    btnAnimValue = btnAnimTarget;
    if (!whatToDoAfterMenuAnim.empty()) Invoke(whatToDoAfterMenuAnim, 0);
    if (screenToGoAfterMenuAnim != SCREENS::Null) {
        if (GameObject* cur = screensObjArray[static_cast<size_t>(ToInt(curScreen))])
            cur->SetActive(false);
        btnAnimTarget = 0;
        curScreen = screenToGoAfterMenuAnim;
        if (GameObject* next = screensObjArray[static_cast<size_t>(ToInt(curScreen))])
            next->SetActive(true);
    }
    screenToGoAfterMenuAnim = SCREENS::Null;
    whatToDoAfterMenuAnim = {};
}
