// MainScript's developer console hooks. The console screen itself (typed commands, the log view)
// is not built yet; until it is, its start-up step does nothing and the version text's taps are
// only logged, so the about screen stays usable.
#include "game/MainScript.h"

void MainScript::ConsoleInit() {}

void MainScript::OnClickConsoleBtn() { DebugLog("version tapped"); }
