// SPDX-License-Identifier: MIT
// MainScript's creation step: the operations callable by name (deferred screen actions,
// message-box callbacks, the overlay's end; their names are MainScript::Op) are registered, the
// saved data is read, and the first-loading overlay covers the game while the consent check runs
// (boot/FirstLoading.cpp).
#include <array>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/MainScript.h"

using namespace engine;

void MainScript::Awake() {
    courseRandom = RandomFor(RandomUse::Course);
    shakeRandom = RandomFor(RandomUse::CameraShake);
    puttSoundRandom = RandomFor(RandomUse::PuttSound);
    musicRandom = RandomFor(RandomUse::Music);
    shotTake.Reserve();
    lastShotTake.Reserve();
    // Must come before the Invoke at the end, which refers to its operation by name.
    RegisterOperations();
    LoadSavedData();
    BindScenePaths(LookupStep::Creation);
    if (HasSaved(saved::kConsentDone)) {
        DebugLog("Consent already saved");
    } else {
        // Runs alongside the overlay; LevelLoadingFinishedContinue later reads whatever answer it
        // has left.
        StartRoutine(GetGDPRApplicable());
        Scene& s = *scene();
        // Wired only in this branch, because with consent already saved the overlay is hidden
        // without showing these buttons.
        s.Find(scene_path::kConsentStartBtn)->GetComponent<Button>()->onClick.AddListener([this] {
            OnClickGDPRStartBtn();
        });
        s.Find(scene_path::kConsentPrivacyPolicyBtn)
            ->GetComponent<Button>()
            ->onClick.AddListener([this] { OpenURL(URL_PRIVACY_POLICY); });
    }
    // Stays hidden unless LevelLoadingFinishedContinue finds the answer "true".
    firstLoadingConsentGroup->SetActive(false);
    StartRoutine(FadeInFirstLoadingName());
    // Drops a call still pending, so that just one is left to end the overlay.
    CancelInvoke(Op::LoadingFinished);
    Invoke(Op::LoadingFinished, LEVEL_LOADING_TIME);
}

namespace {
struct Registered {
    OperationName name;
    void (MainScript::*run)();
};
// Sized from Op::kAll: a name added there without a row here stops the build.
constexpr std::array<Registered, MainScript::Op::kAll.size()> kRegistered{{
    {MainScript::Op::ShowGameOverBtns, &MainScript::ShowGameOverBtnsInvoke},
    {MainScript::Op::ResumeGame, &MainScript::ResumeGameFunction},
    {MainScript::Op::QuitToMainMenu, &MainScript::QuitToMainMenu},
    {MainScript::Op::CloseGame, &MainScript::CallbackCloseGame},
    {MainScript::Op::Quit, &MainScript::CallbackQuit},
    {MainScript::Op::Restart, &MainScript::CallbackRestart},
    {MainScript::Op::ResetBestScores, &MainScript::CallbackResetBestScores},
    {MainScript::Op::ResetStats, &MainScript::callbackResetStats},
    {MainScript::Op::ResetGame, &MainScript::CallbackResetGame},
    {MainScript::Op::StartGame, &MainScript::startGame},
    {MainScript::Op::RespawnBall, &MainScript::RespawnBall},
    {MainScript::Op::LoadingFinished, &MainScript::LevelLoadingFinishedContinue},
}};
// Comparing by position catches a missing or misplaced row. The inner loop catches a name that
// kAll itself holds twice, which the first test would let through.
constexpr bool EveryNameRegisteredOnce() {
    for (size_t i = 0; i < kRegistered.size(); ++i) {
        if (kRegistered[i].name != MainScript::Op::kAll[i]) return false;
        for (size_t j = 0; j < i; ++j)
            if (kRegistered[j].name == kRegistered[i].name) return false;
    }
    return true;
}
static_assert(EveryNameRegisteredOnce(),
              "each operation name of MainScript::Op is registered once, in the list's order");
}  // namespace

void MainScript::RegisterOperations() {
    // The member pointer is copied into the callback, which is bound to this object.
    for (const Registered& r : kRegistered)
        RegisterOperation(r.name, [this, run = r.run] { (this->*run)(); });
}
