// SPDX-License-Identifier: MIT
// MainScript's confirmation box: one message and two buttons, each naming the controller operation
// its press runs (by name, after the press has returned), and the asks that open it.
#include "engine/app/Engine.h"
#include "engine/ui/Text.h"
#include "game/MainScript.h"

using namespace engine;

// Fills in and opens the box, then acts on the button pressed. Each Ask method passes its message
// and a pair of operations to MessageBoxShow, which stores the pair in msgConfirmCallbacks and
// switches screen. A press reaches MessageBoxOnClickBtn, which queues the stored operation and
// returns to the previous screen. Button, label and operation share one index, 0 or 1.
void MainScript::MessageBoxShow(int btnCount, const std::string& msg,
                                const std::array<OperationName, 2>* callbacks,
                                const std::array<std::string, 2>* btnsText) {
    if (msgBoxMessageText) msgBoxMessageText->SetText(msg);
    std::array<std::string, 2> labels =
        btnsText ? *btnsText
                 : (btnCount == 1 ? std::array<std::string, 2>{"OK", ""}
                                  : std::array<std::string, 2>{"CANCEL", "YES"});
    // Hidden first, so a one-button box does not keep the second button of an earlier two-button
    // one.
    if (msgBoxBtnObjs[1]) msgBoxBtnObjs[1]->SetActive(false);
    for (int i = 0; i < btnCount && i < 2; ++i) {
        if (msgBoxBtnObjs[static_cast<size_t>(i)])
            msgBoxBtnObjs[static_cast<size_t>(i)]->SetActive(true);
        if (msgBoxBtnTexts[static_cast<size_t>(i)])
            msgBoxBtnTexts[static_cast<size_t>(i)]->SetText(labels[static_cast<size_t>(i)]);
    }
    // Copied, because the Ask methods pass the address of a local array. Without callbacks both
    // slots are emptied, so an earlier box's operation cannot run.
    msgConfirmCallbacks = callbacks ? *callbacks : std::array<OperationName, 2>{};
    SwitchScreen(SCREENS::MessageBox);
}

// The back action also calls this with 0, so slot 0 must hold the choice that is right for backing
// out.
void MainScript::MessageBoxOnClickBtn(int id) {
    if (id < 0 || id > 1) return;
    OperationName cb = msgConfirmCallbacks[static_cast<size_t>(id)];
    if (!cb.empty()) Invoke(cb, 0);
    // The queued operation runs after this, so a SwitchScreen call inside it replaces the return
    // target set here.
    SwitchToPrevScreen();
}

namespace {
// CANCEL only closes the box; YES runs `callback`.
std::array<OperationName, 2> YesRuns(OperationName callback) { return {OperationName{}, callback}; }
}  // namespace

void MainScript::AskCloseGame() {
    auto cb = YesRuns(Op::CloseGame);
    MessageBoxShow(2, "ARE YOU SURE YOU WANT TO CLOSE THE GAME?", &cb);
}
void MainScript::AskQuitGame() {
    auto cb = YesRuns(Op::Quit);
    MessageBoxShow(2, "ARE YOU SURE YOU WANT TO QUIT THE GAME?", &cb);
}
void MainScript::AskRestartGame() {
    auto cb = YesRuns(Op::Restart);
    MessageBoxShow(2, "ARE YOU SURE YOU WANT TO RESTART THE GAME?", &cb);
}
void MainScript::AskResetBestScores() {
    auto cb = YesRuns(Op::ResetBestScores);
    MessageBoxShow(2, "ARE YOU SURE YOU WANT TO RESET YOUR BEST SCORES?", &cb);
}
void MainScript::AskResetStats() {
    auto cb = YesRuns(Op::ResetStats);
    MessageBoxShow(2, "ARE YOU SURE YOU WANT TO RESET THE STATS?", &cb);
}
void MainScript::AskResetGame() {
    auto cb = YesRuns(Op::ResetGame);
    MessageBoxShow(
        2,
        "ALL YOUR PROGRESS AND SETTINGS WILL BE RESET. ARE YOU SURE YOU WANT TO DO THIS?\n"
        "(REQUIRES RESTART)",
        &cb);
}

void MainScript::CallbackCloseGame() {
    if (Engine* e = scene()->engine()) e->RequestQuit();
}
void MainScript::CallbackQuit() { QuitToMainMenu(); }
void MainScript::CallbackRestart() { startGame(); }
