// MainScript's creation step: the saved data is read before anything else, and the table of
// operations that can be called by name (deferred screen actions, message-box callbacks, the
// award text's springs) is registered.
#include "game/MainScript.h"

void MainScript::Awake() {
    RegisterOperations();
    LoadSavedData();
    // The first-loading overlay and the consent check are not built yet, so nothing holds the
    // gate: play may begin at once. The overlay's end will open it instead once it exists.
    levelLoadingDone = true;
}

void MainScript::RegisterOperations() {
    RegisterOperation("ShowGameOverBtnsInvoke", [this] { ShowGameOverBtnsInvoke(); });
    RegisterOperation("ResumeGameFunction", [this] { ResumeGameFunction(); });
    RegisterOperation("QuitToMainMenu", [this] { QuitToMainMenu(); });
    RegisterOperation("CallbackCloseGame", [this] { CallbackCloseGame(); });
    RegisterOperation("CallbackQuit", [this] { CallbackQuit(); });
    RegisterOperation("CallbackRestart", [this] { CallbackRestart(); });
    RegisterOperation("CallbackResetBestScores", [this] { CallbackResetBestScores(); });
    RegisterOperation("callbackResetStats", [this] { callbackResetStats(); });
    RegisterOperation("CallbackResetGame", [this] { CallbackResetGame(); });
    RegisterOperation("startGame", [this] { startGame(); });
    RegisterOperation("RespawnBall", [this] { RespawnBall(); });
}
