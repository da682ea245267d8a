// SPDX-License-Identifier: MIT
// MainScript's saved data: the one way to the store, the one read of every stored value when the
// controller is created, the writes each later change makes at the moment it happens, and the
// resets of best scores and of the whole store. The keys and their defaults are in SavedKeys.h.
#include "data/SavedKeys.h"
#include "engine/app/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/MainScript.h"

using namespace engine;

KeyValueStore* MainScript::SavedStore() const {
    Engine* e = scene() ? scene()->engine() : nullptr;
    return e ? e->store() : nullptr;
}

void MainScript::SaveInt(const SavedInt& key, int value) {
    if (KeyValueStore* store = SavedStore()) store->SetInt(key.key, value);
}

void MainScript::SaveFloat(const SavedFloat& key, float value) {
    if (KeyValueStore* store = SavedStore()) store->SetFloat(key.key, value);
}

void MainScript::SaveFlag(const SavedFlag& flag) {
    if (KeyValueStore* store = SavedStore()) store->SetInt(flag.key, 1);
}

bool MainScript::HasSaved(const SavedFlag& flag) const {
    KeyValueStore* store = SavedStore();
    return store && store->HasKey(flag.key);
}

void MainScript::LoadSavedData() {
    KeyValueStore* store = SavedStore();
    if (!store) {
        DebugLog("no saved data available: playing with the defaults", LogType::Error);
        return;
    }
    auto read = [store](const SavedInt& k) { return store->GetInt(k.key, k.absent); };
    startupCounter = Mathf::AddClamped(read(saved::kStartupCounter), 1);
    SaveInt(saved::kStartupCounter, startupCounter);
    selectedLevel = read(saved::kSelectedLevel);
    for (const GameModeRules& mode : gameModes)
        this->*mode.prevBest = this->*mode.best = read(*mode.bestKey);
    // The settings keep their current values when nothing is stored.
    soundEnabled = store->GetInt(saved::kSoundEnabled.key, soundEnabled ? 1 : 0) == 1;
    musicVolVal = store->GetFloat(saved::kMusicVolume.key, musicVolVal);
    totalTimePlayed = read(saved::kTotalTimePlayed);
    totalPutts = read(saved::kTotalPutts);
    totalReturningPutts = read(saved::kTotalReturningPutts);
    totalMissed = read(saved::kTotalMissed);
}

void MainScript::CallbackResetBestScores() {
    for (const GameModeRules& mode : gameModes) {
        this->*mode.prevBest = this->*mode.best = 0;
        SaveInt(*mode.bestKey, 0);
    }
}

void MainScript::CallbackResetGame() {
    if (KeyValueStore* store = SavedStore()) store->DeleteAll();
    callbackResetStats();
}
