// MainScript's saved data: the one read of every stored value when the controller is created, and
// the resets of best scores and of the whole store. Each later change is written by the operation
// that makes it, at the moment it happens (see SaveInt in the gameplay).
#include "engine/app/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/MainScript.h"

using namespace engine;

namespace {
KeyValueStore* Store() { return Engine::Current() ? Engine::Current()->store() : nullptr; }
}  // namespace

void MainScript::LoadSavedData() {
    KeyValueStore* store = Store();
    if (!store) {
        DebugLog("no saved data available: playing with the defaults", "error");
        return;
    }
    startupCounter = store->GetInt("startupCounter", 0) + 1;
    store->SetInt("startupCounter", startupCounter);
    selectedLevel = store->GetInt("selectedLevel", 1);
    TL_best = store->GetInt("TL_best", 0);
    IAR_best = store->GetInt("IAR_best", 0);
    TS_best = store->GetInt("TS_best", 0);
    TL_prevBest = TL_best;
    IAR_prevBest = IAR_best;
    TS_prevBest = TS_best;
    soundEnabled = store->GetInt("soundEnabled", soundEnabled ? 1 : 0) == 1;
    musicVolVal = store->GetFloat("musicVolVal", musicVolVal);
    totalTimePlayed = store->GetInt("totalTimePlayed", 0);
    totalPutts = store->GetInt("totalPutts", 0);
    totalReturningPutts = store->GetInt("totalReturningPutts", 0);
    totalMissed = store->GetInt("totalMissed", 0);
}

void MainScript::CallbackResetBestScores() {
    IAR_best = TL_best = TS_best = 0;
    SaveInt("TL_best", 0);
    SaveInt("IAR_best", 0);
    SaveInt("TS_best", 0);
    IAR_prevBest = TL_prevBest = TS_prevBest = 0;
}

void MainScript::CallbackResetGame() {
    if (KeyValueStore* store = Store()) store->DeleteAll();
    callbackResetStats();
}
