// MainScript's hole detection and scoring: the ball-contact handler, the three modes' rules for a
// holed putt and a miss, the end of a game and the game-over screen, and the life markers.
#include "data/SavedKeys.h"
#include "engine/core/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "fx/termScript.h"
#include "game/FloatText.h"
#include "game/MainScript.h"

using namespace engine;

namespace {
// In in-a-row and ten shots a putt scores its hole's value, a returning putt 226 times that.
constexpr int kReturningPuttFactor = 226;
// In three lives a putt scores hole x multiplier x 50, and a returning putt 225 more per hole point.
constexpr int kThreeLivesPointsPerHole = 50;
constexpr int kThreeLivesReturnBonus = 225;
// The multiplier rises by one with each holed putt while it is at most 14, so it tops out at x15.
constexpr int kThreeLivesLastRaise = 14;

// "x" and the multiplier, as the top bar shows it.
std::string MultiplierText(int multiplier) {
    std::string s = "x";
    s += IntToText(multiplier);
    return s;
}

int HoleNumber(const std::string& name) {
    if (name == "holeTrigger1") return 1;
    if (name == "holeTrigger2") return 2;
    if (name == "holeTrigger3") return 3;
    return 0;
}
// The mode as its button names it.
const char* ModeName(GAME_MODES mode) {
    switch (mode) {
        case GAME_MODES::THREE_LIVES: return "3 LIVES";
        case GAME_MODES::IN_A_ROW: return "IN A ROW";
        case GAME_MODES::TEN_SHOTS: return "10 SHOTS";
    }
    return "";
}
}  // namespace

void MainScript::OnBallContact(GameObject& volume) {
    const std::string& name = volume.name();
    int hole = HoleNumber(name);
    bool counted = (selectedLevel == 2 && hole != 0) || (selectedLevel == 1 && hole == 1);
    if (counted) {
        UpdateScore(hole);
        RespawnBall();
        PlayPuttSound();
    }
    if (name == "outCol") {
        RespawnBall();
        HandleShotMissed();
        totalMissed = Mathf::AddClamped(totalMissed, 1);
        SaveInt(saved::kTotalMissed, totalMissed);
        PlaySoundFX(missSound);
    }
    if (name == "missedTrigger" && !ballMissed) {
        ballMissed = true;
        termsScriptComp->showTerm("Missed!");
    }
}

void MainScript::UpdateScore(int hole) {
    switch (gameMode) {
        case GAME_MODES::TEN_SHOTS:
            TS_score += ballMissed ? kReturningPuttFactor * hole : hole;
            TS_UI_ScoreText->SetText(IntToText(TS_score));
            if (TS_score > TS_best) {
                TS_best = TS_score;
                SaveInt(saved::kTenShotsBest, TS_best);
                TS_UI_BestText->SetText(IntToText(TS_best));
            }
            if (TS_shotsLeft <= 0) GameCompleteEvent();
            break;
        case GAME_MODES::IN_A_ROW:
            IAR_score += ballMissed ? kReturningPuttFactor * hole : hole;
            IAR_UI_ScoreText->SetText(IntToText(IAR_score));
            if (IAR_score > IAR_best) {
                IAR_best = IAR_score;
                SaveInt(saved::kInARowBest, IAR_best);
                IAR_UI_BestText->SetText(IntToText(IAR_best));
            }
            break;
        case GAME_MODES::THREE_LIVES:
            TL_score += hole * TL_multiplier * kThreeLivesPointsPerHole +
                        (ballMissed ? hole * kThreeLivesReturnBonus : 0);
            TL_UI_ScoreText->SetText(IntToText(TL_score));
            if (TL_score > TL_best) {
                TL_best = TL_score;
                TL_UI_BestText->SetText(IntToText(TL_best));
                SaveInt(saved::kThreeLivesBest, TL_best);
            }
            if (TL_multiplier <= kThreeLivesLastRaise) {
                ++TL_multiplier;
                TL_UI_MultiplierText->SetText(MultiplierText(TL_multiplier));
            }
            break;
    }
    termsScriptComp->showTerm("");
    returningPuttParticle->transform().SetPosition(
        particlePosArr[static_cast<size_t>(hole - 1)]->transform().position());
    returningPuttParticle->Stop(true);
    if (!holeBurstLookTaken) {
        holeBurstLook = HoleBurstLook::Of(*returningPuttParticle);
        holeBurstLookTaken = true;
    }
    (ballMissed ? holeBurstLook.Returning() : holeBurstLook).ApplyTo(*returningPuttParticle);
    returningPuttParticle->Play();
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
    switch (gameMode) {
        case GAME_MODES::TEN_SHOTS:
            if (TS_shotsLeft <= 0) GameCompleteEvent();
            break;
        case GAME_MODES::IN_A_ROW:
            IAR_last = IAR_score;
            IAR_UI_LastText->SetText(IntToText(IAR_last));
            if (IAR_score >= 1) GameCompleteEvent();
            break;
        case GAME_MODES::THREE_LIVES:
            --TL_lives;
            UpdateLivesBallsInUI();
            TL_multiplier = 1;
            TL_UI_MultiplierText->SetText("x1");
            if (TL_lives <= 0) GameCompleteEvent();
            break;
    }
}

void MainScript::GameCompleteEvent() {
    bGameComplete = true;
    CalculateCommonStats();
    gmOvrNewBestScore->SetActive(false);
    int score = 0, best = 0, prevBest = 0;
    switch (gameMode) {
        case GAME_MODES::THREE_LIVES:
            score = TL_score;
            best = TL_best;
            prevBest = TL_prevBest;
            break;
        case GAME_MODES::IN_A_ROW:
            score = IAR_score;
            best = IAR_best;
            prevBest = IAR_prevBest;
            break;
        case GAME_MODES::TEN_SHOTS:
            score = TS_score;
            best = TS_best;
            prevBest = TS_prevBest;
            break;
    }
    gmOvrScoreText->SetText(IntToText(score));
    gmOvrScoreBestText->SetText("BEST SCORE: " + IntToText(best));
    if (score > prevBest) gmOvrNewBestScore->SetActive(true);
    // Without a new best, the box says which game this was instead of leaving its foot empty.
    gmOvrModeText->SetText(ModeName(gameMode));
    gmOvrModeText->gameObject().SetActive(score <= prevBest);
    SwitchScreen(SCREENS::GameOver);
    BlurGameView(true);
    Invoke("ShowGameOverBtnsInvoke", 0);
}

void MainScript::UpdateLivesBallsInUI() {
    for (size_t j = 0; j < TL_UI_LivesBallsArray.size(); ++j) {
        TL_UI_LivesBallsArray[j]->SetActive(false);
        if (static_cast<int>(j) < TL_lives) TL_UI_LivesBallsArray[j]->SetActive(true);
    }
}

void MainScript::ShowGameOverBtnsInvoke() {
    gameOverButtonsParentCanvasGroup->alpha = 1;
    gameOverButtonsParentCanvasGroup->interactable = true;
}
