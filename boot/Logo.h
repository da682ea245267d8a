// SPDX-License-Identifier: MIT
// The loader scene's one component: it lifts the black cover while our logo fades in and grows,
// loads the game scene "main" in the background with its activation held back, fills the
// progress bar smoothed towards the load's progress, and once the bar is full fades the logo out
// and releases the activation, so "main" replaces the loader. A load that fails puts its reason
// on screen and in the log and ends the program with a non-zero status.
// It talks to the engine only: the clock, the delayed calls by name and the held scene load.
#pragma once

#include <array>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/OperationName.h"

namespace engine {
class AsyncSceneLoad;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class Logo : public engine::ComponentBase<Logo> {
public:
    static void Describe(engine::ComponentType<Logo>& t);

    static constexpr const char* GAME_SCENE = "main";
    // Status the program ends with when the game scene cannot be loaded.
    static constexpr int LOAD_FAILED_EXIT_STATUS = 4;
    // Seconds the load error stays up before the program ends on its own.
    static constexpr float LOAD_ERROR_SECONDS = 10.f;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The operations its delayed calls name; Awake registers exactly these.
    struct Op {
        static constexpr engine::OperationName StartLoading{"StartLoading"};
        static constexpr engine::OperationName LoadLevel{"LoadLevelInvoke"};
        static constexpr engine::OperationName ActivateLoadedScene{"ActivateLoadedScene"};
        static constexpr std::array kAll{StartLoading, LoadLevel, ActivateLoadedScene};
    };

    void StartLoading();
    void LoadLevelActivate();
    void LoadLevelInvoke();
    void ActivateLoadedScene();

    bool loading = false;
    engine::Image* loadingProgressImageComponenet = nullptr;
    engine::AsyncSceneLoad* asyncLoading = nullptr;
    float loadingSmoothVel = 0;
    float loadingSmoothValue = 0;
    engine::RectTransform* logoRect = nullptr;
    engine::CanvasGroup* logoCanvasGroup = nullptr;
    engine::CanvasGroup* blackFadeCanvasGroupComp = nullptr;
    float logoAnimValue = 0;
    float logoAnimVel = 0;
    float logoAnimTarget = 1;
    float logoAnimTime = 0.6f;
    bool logoAnimScale = true;
    float logoScaleExtraVal = 0;

    // Set when the game scene failed to load: what the player was told, and for how long.
    std::string loadError;
    float loadErrorShownFor = 0;

private:
    void ShowLoadError();

    engine::GameObject* loadingGroupObj = nullptr;
    engine::Text* loadErrorText = nullptr;
};
