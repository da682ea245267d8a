// SPDX-License-Identifier: MIT
// What a drawn frame of the real game costs on the offscreen GL context, at a phone's 540x960 and
// a laptop's 1280x720: the main menu, and play with the demo's auto-pilot shooting (the ball rolls
// most of the time). Each frame is waited out with glFinish; "CPU" is the whole process's CPU time
// (-process_time), so on a software GL it holds the rasteriser's threads too: the real cost of a
// frame. The view is drawn into a target of the renderer's and copied onto the offscreen window,
// as a windowed run on a software rasteriser draws it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Modules.h"
#include "engine/app/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/GL.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "game/MainScript.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// One window for the process, big enough for every size drawn.
Platform* Window() {
    static std::unique_ptr<Platform> platform = [] {
        auto p = std::make_unique<Platform>();
        PlatformOptions o;
        o.width = 1280;
        o.height = 960;
        o.headless = true;
        o.msaaSamples = 0;
        if (!p->Init(o)) p.reset();
        return p;
    }();
    return platform.get();
}

// By then the loader (6 s) and the first-loading overlay (4 s) are gone, and the demo's first
// shot has left the tee.
constexpr uint64_t kUndrawnFrames = 780;

struct DrawnGame {
    fs::path dir;
    app::CommandLineOptions options;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Engine> engine;
    app::ModuleContext modules;

    DrawnGame(int width, int height, bool play) {
        dir = fs::temp_directory_path() / ("plovarn-draw-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        store = KeyValueStore::Open(dir.string());
        store->SetInt("tutorialShown", 1);
        options.headless = true;
        if (play) {
            options.play = app::PlayMode::ThreeLives;
            options.demo = true;  // the auto-pilot also aims and shoots
        }
        MainScript::ResetClassLevelValues();
        Random::Seed(5);
        Engine::Config config;
        config.assetsDir = PLOVARN_TEST_ASSETS;
        config.awaitBackgroundLoads = true;  // the hand-over on its frame, as in a headless run
        engine = std::make_unique<Engine>(config);
        engine->SetScreenSize(width, height);
        modules.engine = engine.get();
        modules.platform = Window();
        modules.store = store.get();
        modules.options = &options;
        app::RegisterComponents(ComponentRegistry::Global());
        app::AddSystems(modules);
        engine->SetInputSource([this](InputState& state, uint64_t) {
            for (auto& hook : modules.inputHooks) hook(state);
        });
        if (!engine->LoadScene(app::FirstSceneName())) return;
        app::StartGameHooks(modules);
        // Past the loader and the first-loading overlay, undrawn: a settled menu, or a game
        // under way with the first shot rolling; then a few drawn frames to warm the driver.
        engine->SetDrawFilter([](uint64_t frame) { return frame >= kUndrawnFrames; });
        engine->Run(kUndrawnFrames + 10);
        glFinish();
    }
    ~DrawnGame() {
        engine.reset();
        store.reset();
        fs::remove_all(dir);
    }
};

void BM_DrawnFrame(benchmark::State& state) {
    if (!Window()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    DrawnGame game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                   state.range(2) != 0);
    if (!game.engine->scene()) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    for (auto _ : state) {
        game.engine->Frame();
        glFinish();
    }
}
BENCHMARK(BM_DrawnFrame)
    ->ArgNames({"w", "h", "play"})
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
