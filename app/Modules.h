// SPDX-License-Identifier: MIT
// The one place that knows every area of the program: which component types exist, which engine
// systems run, which scene comes first and what the game does once it is loaded (--play, --demo).
// App.cpp calls these in order; adding an area means adding it here and nowhere else.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Vector.h"

namespace engine {
class ComponentRegistry;
class Engine;
class KeyValueStore;
class Platform;
class PhysicsSystem;
class UiAssetLoad;
struct InputState;
}  // namespace engine

namespace app {

struct ModuleContext {
    engine::Engine* engine = nullptr;
    engine::Platform* platform = nullptr;  // null when there is no window or GL context
    engine::KeyValueStore* store = nullptr;
    const CommandLineOptions* options = nullptr;
    // Without widgets no canvas is laid out (tests of shots alone run faster without).
    bool widgets = true;
    // The widgets' atlas and font, loading since the program started (StartUiAssetLoad);
    // nullptr: the widget system makes them itself.
    std::shared_ptr<engine::UiAssetLoad> uiAssets;
    // Filled by the systems that can: the centre of a widget by path (window pixels from the
    // top-left), and writing a screenshot of the frame just drawn (false, logged, when it could
    // not be written).
    std::function<std::optional<engine::Vector2>(std::string_view)> clickResolver;
    std::function<bool(const std::string&)> screenshot;
    std::vector<std::string> pendingScreenshots;
    // Run each frame after the real and scripted input: players from outside (--play, --demo).
    std::vector<std::function<void(engine::InputState&)>> inputHooks;
};

// Every component type, and the game's meshes in the table of mesh builders.
void RegisterComponents(engine::ComponentRegistry& registry);
// The physics system with the game's mesh source (mesh colliders take the drawn meshes).
std::unique_ptr<engine::PhysicsSystem> MakePhysicsSystem();
void AddSystems(ModuleContext& modules);
// Starts loading the widgets' atlas and font in the background, before the window opens.
std::shared_ptr<engine::UiAssetLoad> StartUiAssetLoad(const std::string& assetsDir);
std::string FirstSceneName();
// The game's settings from the options and the environment (the consent provider's address).
void ConfigureGame(ModuleContext& modules);
// Runs once the first scene is live.
void StartGameHooks(ModuleContext& modules);
// Runs when the main loop has ended: a demo run reports the scores it saved.
void FinishGameHooks(ModuleContext& modules);

}  // namespace app
