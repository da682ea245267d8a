// SPDX-License-Identifier: MIT
// MainScript's developer console: a hidden screen opened by tapping the about screen's version
// text past a threshold (at once once it has been opened before), with a command line, a
// read-only output area that shows colour markup, and a few commands to clear the output, empty
// the saved data, write a test line and switch the cheat flag. The command line is read by
// ParseConsoleCommand; what the commands do to the game is here. Its fields and buttons are
// found and wired with the other controls (game/ScenePaths.cpp).
#include "console/ConsoleCommand.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TouchKeyboard.h"
#include "game/MainScript.h"

using namespace engine;

void MainScript::ConsoleInit() {
    // The two fields and the two buttons are found and wired with the other controls.
    if (!consoleInputCmdField) return;
    ExtensionMethods::AddEventTrigger(consoleInputCmdField->gameObject(), EventTriggerType::Select,
                                      [this](const PointerEventData&) { ConsoleOnInputEvent(); });
    consoleInputCmdField->onEndEdit.AddListener([this](const std::string&) {
        // Leaving the field by tapping elsewhere ends the edit too; only a submit runs it.
        bool keyboardDone = consoleMobileKeyboard && consoleMobileKeyboard->done();
        if (Input::submitPressed() || keyboardDone) OnClickConsoleEnter();
    });
}

void MainScript::ConsoleOnInputEvent() {
    consoleMobileKeyboard = TouchKeyboard::Open("", false, false);
}

void MainScript::OnClickConsoleBtn() {
    ++consoleTapCount;
    // Once open in this run it stays open to one tap, even after "pprefsdeleteall" took its key.
    bool unlocked = consoleTapCount > CONSOLE_TAP_THRESHOLD || consoleOpenedThisRun ||
                    HasSaved(saved::kConsoleActivated);
    if (!unlocked) return;
    consoleOpenedThisRun = true;
    GameNameShow(false);
    SwitchScreen(SCREENS::Console);
    SaveFlag(saved::kConsoleActivated);
}

void MainScript::OnClickConsoleEnter() {
    if (!consoleInputCmdField) return;
    ConsoleCommand cmd = ParseConsoleCommand(consoleInputCmdField->text());
    switch (cmd.kind) {
        case ConsoleCommandKind::None: break;
        case ConsoleCommandKind::Clear:
            consoleOutputStr.clear();
            if (consoleDebugDataField) consoleDebugDataField->SetText(consoleOutputStr);
            break;
        case ConsoleCommandKind::DeleteAll:
            if (KeyValueStore* store = SavedStore()) store->DeleteAll();
            ConsoleDebugText("KeyValueStore Deleted All", false);
            break;
        case ConsoleCommandKind::Debug: ConsoleDebugText("Debug text output", true); break;
        case ConsoleCommandKind::Cheat:
            CHEAT_ENABLED = cmd.flag;
            ConsoleDebugText(std::string("Cheats ") + (cmd.flag ? "Enabled" : "Disabled"), false);
            break;
        case ConsoleCommandKind::Unknown:
            ConsoleDebugText("<color=#FF2D2DFF>Unknown Command!</color>", false);
            break;
    }
}

void MainScript::ConsoleDebugText(const std::string& str, bool replaceVal) {
    if (replaceVal) consoleOutputStr.clear();
    AppendConsoleLine(consoleOutputStr, str, CONSOLE_OUTPUT_MAX_BYTES);
    if (consoleDebugDataField) consoleDebugDataField->SetText(consoleOutputStr);
}
