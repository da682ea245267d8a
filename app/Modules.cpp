// SPDX-License-Identifier: MIT
#include "app/Modules.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "boot/BootComponents.h"
#include "data/DataComponents.h"
#include "data/SavedKeys.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "fx/FxComponents.h"
#include "game/AutoPilot.h"
#include "game/CourseMesh.h"
#include "game/GameComponents.h"
#include "game/MainScript.h"
#include "ui/MenuComponents.h"

namespace app {
namespace {
// A mesh collider collides with what is drawn: the mesh it names (or, naming none, the mesh of
// the MeshRenderer on its object), built with that MeshRenderer's parameters (the same surface,
// in the collider's own triangles where its builder draws fewer).
bool DrawnMeshTriangles(const engine::GameObject& object, std::string_view name,
                        engine::TriangleMesh& out) {
    auto* renderer = object.GetComponent<engine::MeshRenderer>();
    if (name.empty()) {
        if (!renderer) return false;
        name = renderer->mesh;
    }
    const engine::MeshBuilder* builder = engine::MeshBuilders::Global().Find(name);
    // A builder with parameters takes them from a MeshRenderer; without one there is nothing to build.
    if (!builder || (!renderer && !builder->fields.empty())) return false;
    std::vector<std::string> problems;  // the renderer logs them
    out = engine::TrianglesOf(
        builder->build(renderer ? renderer->meshParams : engine::MeshParams{}, problems));
    return true;
}
}  // namespace

void RegisterComponents(engine::ComponentRegistry& registry) {
    RegisterCourseMesh(engine::MeshBuilders::Global());
    engine::RegisterRenderComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterUiComponents(registry);
    RegisterGameComponents(registry);
    RegisterMenuComponents(registry);
    RegisterDataComponents(registry);
    RegisterFxComponents(registry);
    RegisterBootComponents(registry);
}

std::unique_ptr<engine::PhysicsSystem> MakePhysicsSystem() {
    auto physics = std::make_unique<engine::PhysicsSystem>();
    physics->SetMeshSource(DrawnMeshTriangles);
    return physics;
}

void AddSystems(ModuleContext& m) {
    engine::Engine& engine = *m.engine;
    engine.SetServices(m.platform, m.store);
    engine.AddSystem(MakePhysicsSystem());
    engine::AudioSystem::Config audio;
    audio.resourceRoot = engine.AssetPath("Resources");
    // Headless runs keep their sounds on the game's clock, unless a driver is named (SDL's disk
    // driver records the mix for a listening test).
    audio.device.silent = m.options->headless && !std::getenv("SDL_AUDIODRIVER");
    engine.AddSystem(std::make_unique<engine::AudioSystem>(audio));

    bool draws = m.platform != nullptr;
    if (draws) {
        auto renderer = std::make_unique<engine::Renderer>();
        // Multisampling as the GL can afford it (none on a software rasteriser); the window
        // itself needs none.
        // Its programs are built while the first scene is on screen: the loader draws no 3D
        // view, and the game scene's preparation builds them a step a frame.
        if (!renderer->Init(engine::RenderDevice::kSamplesForThisGL, m.options->headless,
                            /*deferPrograms=*/true))
            draws = false;
        engine.AddSystem(std::move(renderer));
    }
    if (m.widgets) {
        engine::UiSystemOptions ui;
        ui.fontPath = engine.AssetPath(engine::UiSystemOptions::kFontFile);
        ui.draw = draws;
        ui.preload = m.uiAssets;
        // On the fixed clock every run draws its text from the first frame on.
        ui.awaitFont = engine.clock().GetSource() == engine::Clock::Source::Fixed;
        engine.AddSystem(std::make_unique<engine::UiSystem>(ui));
    }

    m.clickResolver = [&engine](std::string_view path) -> std::optional<engine::Vector2> {
        engine::Scene* scene = engine.scene();
        engine::GameObject* o = scene ? scene->Find(path) : nullptr;
        engine::RectTransform* r = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        if (!r || r->layout().pass == 0) return std::nullopt;
        engine::Vector2 c = r->ScreenCenter();  // pixels from the bottom-left
        return engine::Vector2{c.x, static_cast<float>(engine.input().screenHeight) - c.y};
    };
    if (draws)
        m.screenshot = [&engine](const std::string& file) {
            // Logs the file written, or why it could not be.
            return engine::SaveWindowScreenshot(file, engine.input().screenWidth,
                                                engine.input().screenHeight);
        };
    else
        m.screenshot = [](const std::string& file) {
            engine::Log::Error("screenshot " + file + " not written: nothing is drawn in this run");
            return false;
        };
}

std::shared_ptr<engine::UiAssetLoad> StartUiAssetLoad(const std::string& assetsDir) {
    return std::make_shared<engine::UiAssetLoad>(assetsDir + "/" +
                                                 engine::UiSystemOptions::kFontFile);
}

std::string FirstSceneName() { return "loader"; }

void ConfigureGame(ModuleContext& m) {
    // --consent-url wins over PLOVARN_CONSENT_URL, which wins over the built-in address; "off"
    // in either sends no query at all (an empty address).
    if (m.options->consentOff) {
        MainScript::consentBaseUrl.clear();
        return;
    }
    std::string url = m.options->consentUrl;
    if (url.empty())
        if (const char* env = std::getenv("PLOVARN_CONSENT_URL"); env && *env) {
            url = env;
            if (url == "off") {
                MainScript::consentBaseUrl.clear();
                return;
            }
            if (!url.starts_with("http://") && !url.starts_with("https://")) {
                engine::Log::Error(
                    "PLOVARN_CONSENT_URL is not an http:// or https:// address, or off; using " +
                    std::string(MainScript::CONSENT_URL_DEFAULT));
                url.clear();
            }
        }
    if (url.empty()) url = MainScript::CONSENT_URL_DEFAULT;
    while (url.size() > 1 && url.back() == '/') url.pop_back();
    MainScript::consentBaseUrl = url;
}

void StartGameHooks(ModuleContext& m) {
    const CommandLineOptions& o = *m.options;
    if (!o.play && !o.demo) return;
    AutoPilot::Settings s;
    if (o.play) s.mode = static_cast<GAME_MODES>(static_cast<int>(*o.play));
    s.level = o.level;
    s.demo = o.demo;
    auto pilot = std::make_shared<AutoPilot>(s);
    m.inputHooks.push_back(
        [pilot, &m](engine::InputState& state) { pilot->FeedInput(state, m.engine->scene()); });
}

void FinishGameHooks(ModuleContext& m) {
    if (!m.options->demo || !m.store) return;
    engine::KeyValueStore& s = *m.store;
    std::string line = "Best scores:";
    const char* separator = " ";
    for (const GameModeRules& mode : GameModeTable()) {
        line += separator + std::string(mode.name) + " " +
                std::to_string(s.GetInt(mode.bestKey->key, mode.bestKey->absent));
        separator = ", ";
    }
    auto count = [&s](const SavedInt& k) { return std::to_string(s.GetInt(k.key, k.absent)); };
    engine::Log::Result(line + "; putts " + count(saved::kTotalPutts) + ", returning putts " +
                        count(saved::kTotalReturningPutts) + ", missed " +
                        count(saved::kTotalMissed) + ", seconds played " +
                        count(saved::kTotalTimePlayed));
}

}  // namespace app
