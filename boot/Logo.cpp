// SPDX-License-Identifier: MIT
// Logo: the loader scene's intro, background load of the game scene and hand-over. Index:
// Describe, Awake, Start, Update, StartLoading, LoadLevelActivate, LoadLevelInvoke,
// ActivateLoadedScene, ShowLoadError.
#include "boot/Logo.h"

#include "engine/app/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/MainScript.h"

using namespace engine;

namespace {
using loader_path::kBlackFade;
using loader_path::kLoadError;
using loader_path::kLoadingGroup;
using loader_path::kLogo;
using loader_path::kProgress;

// The bar is full a hair before 0.9 x 1.11: the load stops reporting at 0.9 while held.
constexpr float kBarFactor = 1.11f;
// A held load gives 0.9 x 1.11 = 0.999 at most, so waiting for 1 would never end. The smoothed
// value has to reach about 0.8991 to pass.
constexpr double kBarFullAt = 0.998;

void SetScaleXY(Transform& t, float s) {
    Vector3 scale = t.localScale();
    t.SetLocalScale({s, s, scale.z});
}
}  // namespace

void Logo::Describe(ComponentType<Logo>& t) {
    // Each object the start looks up, with the component it takes of it.
    t.RequirePath(kLogo, typeid(RectTransform));
    t.RequirePath(kLogo, typeid(CanvasGroup));
    t.RequirePath(kBlackFade, typeid(CanvasGroup));
    t.RequirePath(kLoadingGroup);
    t.RequirePath(kProgress, typeid(Image));
    t.RequirePath(kLoadError, typeid(Text));
}

void Logo::Awake() {
    RegisterOperation(Op::StartLoading, [this] { StartLoading(); });
    RegisterOperation(Op::LoadLevel, [this] { LoadLevelInvoke(); });
    RegisterOperation(Op::ActivateLoadedScene, [this] { ActivateLoadedScene(); });
}

void Logo::Start() {
    Time::setTimeScale(1);
    Time::setTargetFrameRate(60);
    // Leaving full screen shows a phone's status bar; on a desktop, full screen is the player's
    // own choice (--fullscreen, F11) and stays as it is.
    if (Screen::handheld()) Screen::setFullScreen(false);
    Scene& s = *scene();
    loadingProgressImageComponenet = s.Find(kProgress)->GetComponent<Image>();
    GameObject* logo = s.Find(kLogo);
    logoRect = logo->GetComponent<RectTransform>();
    logoCanvasGroup = logo->GetComponent<CanvasGroup>();
    blackFadeCanvasGroupComp = s.Find(kBlackFade)->GetComponent<CanvasGroup>();
    loadingGroupObj = s.Find(kLoadingGroup);
    loadErrorText = s.Find(kLoadError)->GetComponent<Text>();
    blackFadeCanvasGroupComp->alpha = 1;
    Invoke(Op::StartLoading, 2.5f);
}

void Logo::Update() {
    // A filled loadError is the failed state. Returning early keeps the animation from overwriting
    // the opacities that ShowLoadError sets.
    if (!loadError.empty()) {
        // The error stays until the player dismisses it or it has been up long enough to read.
        loadErrorShownFor += Time::unscaledDeltaTime();
        if (loadErrorShownFor >= LOAD_ERROR_SECONDS || Input::pointerReleased() ||
            Input::backReleased() || Input::submitPressed())
            if (Engine* e = scene()->engine()) e->RequestQuit();
        return;
    }
    const float v = logoAnimValue;
    Transform& logo = logoRect->transform();
    // At v = 0.4 the logo's scale is 0.85 and the cover's opacity 0.6. LoadLevelInvoke clears the
    // flag before the fade-out, so the logo does not shrink and the cover does not come back.
    if (logoAnimScale) {
        SetScaleXY(logo, 0.75f + 0.25f * v);
        blackFadeCanvasGroupComp->alpha = 1 - v;
    }
    // Overrides the scale set above with a slow extra growth of 0.02 per second, so the logo keeps
    // moving while the load goes on.
    if (v > 0.97f) {
        logoScaleExtraVal += Time::deltaTime() * 0.02f;
        SetScaleXY(logo, logoScaleExtraVal + 0.75f + 0.25f * v);
    }
    logoCanvasGroup->alpha = v;
    // The velocity is kept between frames, so changing the target to 0 turns the fade around
    // without a jump.
    logoAnimValue = Mathf::SmoothDamp(logoAnimValue, logoAnimTarget, logoAnimVel, logoAnimTime,
                                      Time::deltaTime());
    if (loading && asyncLoading) {
        loadingSmoothValue = Mathf::SmoothDamp(loadingSmoothValue, asyncLoading->progress(),
                                               loadingSmoothVel, 0.6f, Time::deltaTime());
        loadingProgressImageComponenet->fillAmount = loadingSmoothValue * kBarFactor;
    }
}

void Logo::StartLoading() {
    loading = true;
    LoadLevelActivate();
}

void Logo::LoadLevelActivate() {
    Engine* engine = scene()->engine();
    asyncLoading = engine ? engine->LoadSceneAsync(GAME_SCENE) : nullptr;
    if (asyncLoading) asyncLoading->allowSceneActivation = false;
    InvokeRepeating(Op::LoadLevel, 0.1f, 0.05f);
}

void Logo::LoadLevelInvoke() {
    if (!asyncLoading || asyncLoading->Failed()) {
        ShowLoadError();
        return;
    }
    const float fill = loadingSmoothValue * kBarFactor;
    if (static_cast<double>(fill) < kBarFullAt) return;
    logoAnimTarget = 0;
    logoAnimTime = 0.2f;
    logoAnimScale = false;
    loading = false;
    loadingGroupObj->SetActive(false);
    CancelInvoke(Op::LoadLevel);
    Invoke(Op::ActivateLoadedScene, 0.7f);
}

void Logo::ActivateLoadedScene() {
    if (asyncLoading) asyncLoading->allowSceneActivation = true;
}

void Logo::ShowLoadError() {
    CancelInvoke(Op::LoadLevel);
    loading = false;
    const std::string reason =
        asyncLoading ? asyncLoading->Error() : "there is no engine to load it";
    loadError = "THE GAME COULD NOT BE LOADED\n\n" + reason;
    Log::Error("the game scene \"" + std::string(GAME_SCENE) + "\" could not be loaded: " + reason);
    if (Engine* e = scene()->engine()) e->SetExitStatus(LOAD_FAILED_EXIT_STATUS);
    loadingGroupObj->SetActive(false);
    logoCanvasGroup->alpha = 0.25f;
    blackFadeCanvasGroupComp->alpha = 0;
    loadErrorText->SetText(loadError + "\n\nTAP TO CLOSE");
}
