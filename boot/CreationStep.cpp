// MainScript's creation step: the saved data is read before anything else, the table of
// operations that can be called by name (deferred screen actions, message-box callbacks, the
// award text's springs, the overlay's end) is registered, and the first-loading overlay covers
// the game while the consent check runs (boot/FirstLoading.cpp).
#include "data/SavedKeys.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/MainScript.h"
#include "game/ScenePaths.h"

using namespace engine;

void MainScript::Awake() {
    courseRandom = RandomFor(RandomUse::Course);
    shakeRandom = RandomFor(RandomUse::CameraShake);
    puttSoundRandom = RandomFor(RandomUse::PuttSound);
    musicRandom = RandomFor(RandomUse::Music);
    RegisterOperations();
    LoadSavedData();
    BindScenePaths(LookupStep::Creation);
    if (HasSaved(saved::kConsentDone)) {
        DebugLog("Consent already saved");
    } else {
        StartRoutine(GetGDPRApplicable());
        Scene& s = *scene();
        s.Find(scene_path::kConsentStartBtn)->GetComponent<Button>()->onClick.AddListener([this] {
            OnClickGDPRStartBtn();
        });
        s.Find(scene_path::kConsentPrivacyPolicyBtn)
            ->GetComponent<Button>()
            ->onClick.AddListener([this] { OpenURL(URL_PRIVACY_POLICY); });
    }
    firstLoadingConsentGroup->SetActive(false);
    StartRoutine(FadeInFirstLoadingName());
    CancelInvoke("LevelLoadingFinishedContinue");
    Invoke("LevelLoadingFinishedContinue", LEVEL_LOADING_TIME);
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
    RegisterOperation("LevelLoadingFinishedContinue", [this] { LevelLoadingFinishedContinue(); });
}
