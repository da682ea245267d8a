// SPDX-License-Identifier: MIT
// MainScript's hole detection and scoring: the ball-contact handler, a holed putt and a miss
// scored by the current mode's row (game/GameModes.cpp), the end of a game and the game-over
// screen, and the life markers.
#include "engine/core/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/FloatText.h"
#include "game/MainScript.h"
#include "game/ScenePaths.h"

using namespace engine;

namespace {
// 1 to 3 for a hole's volume, 0 for any other.
int HoleNumber(std::string_view name) {
    // Only the last name of each path is compared, so a volume called "holeTrigger2" matches index
    // 1 and gives 2.
    for (size_t i = 0; i < scene_path::kHoleTriggers.size(); ++i)
        if (name == scene_path::NameOf(scene_path::kHoleTriggers[i]))
            return static_cast<int>(i) + 1;
    return 0;
}
}  // namespace

// A negative mode becomes a huge size_t, so the one bound check catches it too. The fallback row
// needs gameModes to be non-empty.
const GameModeRules& MainScript::CurrentMode() const {
    size_t i = static_cast<size_t>(ToInt(gameMode));
    if (i < gameModes.size()) return gameModes[i];
    DebugLog("no rules for game mode " + IntToText(ToInt(gameMode)) + ": playing the first mode's",
             LogType::Error);
    return gameModes.front();
}

void MainScript::OnBallContact(GameObject& volume) {
    // A replay moves the ball through the volumes again: nothing counts.
    if (replay.active) return;
    const std::string& name = volume.name();
    int hole = HoleNumber(name);
    // Level 2 counts all three holes, level 1 only hole 1; hole 3 on level 1 does nothing here.
    bool counted = (selectedLevel == 2 && hole != 0) || (selectedLevel == 1 && hole == 1);
    if (counted) {
        UpdateScore(hole);
        // The order matters: EndShot logs the score gained since BeginShot, so the points must be
        // in already, and RespawnBall clears ballMissed, which both calls before it read.
        EndShot(ShotEnd::Holed, hole);
        RespawnBall();
        PlayPuttSound();
    }
    if (name == scene_path::NameOf(scene_path::kOutOfPlay)) {
        EndShot(ShotEnd::Missed);
        RespawnBall();
        HandleShotMissed();
        totalMissed = Mathf::AddClamped(totalMissed, 1);
        SaveInt(saved::kTotalMissed, totalMissed);
        PlaySoundFX(missSound);
    }
    // Raised once per shot, the flag turns on tilt steering in FixedUpdate, lets a tap give the
    // shot up, and makes a later hole a returning putt.
    if (name == scene_path::NameOf(scene_path::kMissLine) && !ballMissed) {
        ballMissed = true;
        termsScriptComp->showTerm("Missed!");
    }
}

// The mode's row holds member pointers, so the writes through these references land in that mode's
// own score and best. The hole must be 1 to 3, as it also indexes particlePosArr.
void MainScript::UpdateScore(int hole) {
    const GameModeRules& mode = CurrentMode();
    int& score = this->*mode.score;
    score += mode.points(*this, hole, ballMissed);
    (this->*mode.scoreText)->SetText(IntToText(score));
    if (int& best = this->*mode.best; score > best) {
        best = score;
        SaveInt(*mode.bestKey, best);
        (this->*mode.bestText)->SetText(IntToText(best));
    }
    if (mode.afterPutt(*this)) GameCompleteEvent();
    termsScriptComp->showTerm("");
    returningPuttParticle->transform().SetPosition(
        particlePosArr[static_cast<size_t>(hole - 1)]->transform().position());
    returningPuttParticle->Stop(true);
    // The look is copied once, before the first ApplyTo; a later copy could pick up the returning
    // variant instead.
    if (!holeBurstLookTaken) {
        holeBurstLook = HoleBurstLook::Of(*returningPuttParticle);
        holeBurstLookTaken = true;
    }
    (ballMissed ? holeBurstLook.Returning() : holeBurstLook).ApplyTo(*returningPuttParticle);
    returningPuttParticle->Play();
    // A returning putt raises its own total only, not totalPutts.
    if (ballMissed) {
        totalReturningPutts = Mathf::AddClamped(totalReturningPutts, 1);
        SaveInt(saved::kTotalReturningPutts, totalReturningPutts);
        StartRoutine(ShakeCamera());
    } else {
        totalPutts = Mathf::AddClamped(totalPutts, 1);
        SaveInt(saved::kTotalPutts, totalPutts);
    }
}

void MainScript::HandleShotMissed() {
    if (CurrentMode().missed(*this)) GameCompleteEvent();
}

void MainScript::GameCompleteEvent() {
    // Stops the aim swing and shot taps in InGameStep, even though RespawnBall makes the ball
    // ready again.
    bGameComplete = true;
    CalculateCommonStats();
    gmOvrNewBestScore->SetActive(false);
    const GameModeRules& mode = CurrentMode();
    int score = this->*mode.score;
    gmOvrScoreText->SetText(IntToText(score));
    gmOvrScoreBestText->SetText("BEST SCORE: " + IntToText(this->*mode.best));
    // UpdateScore has already raised the best: with an old best of 10 and a score of 12, best is
    // 12 and 12 > 12 would fail, so prevBest is compared.
    bool newBest = score > this->*mode.prevBest;
    if (newBest) gmOvrNewBestScore->SetActive(true);
    // Without a new best, the box says which game this was instead of leaving its foot empty.
    gmOvrModeText->SetText(mode.name);
    gmOvrModeText->gameObject().SetActive(!newBest);
    SwitchScreen(SCREENS::GameOver);
    BlurGameView(true);
    Invoke(Op::ShowGameOverBtns, 0);
}

void MainScript::ShowGameOverBtnsInvoke() {
    gameOverButtonsParentCanvasGroup->alpha = 1;
    gameOverButtonsParentCanvasGroup->interactable = true;
}
