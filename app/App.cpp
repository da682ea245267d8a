#include "app/App.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <future>
#include <memory>

#include "app/Modules.h"
#include "app/PicturesFolder.h"
#include "engine/app/Engine.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/platform/QuitSignals.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/DataFolderLock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiAssetLoad.h"

namespace fs = std::filesystem;

namespace app {

#ifndef PLOVARN_ASSETS_FROM_PROGRAM
#define PLOVARN_ASSETS_FROM_PROGRAM "../share/plovarn/assets"
#endif

std::string_view InstalledAssetsFromProgram() { return PLOVARN_ASSETS_FROM_PROGRAM; }

std::string FindAssetsDir(const std::string& given, const std::string& programDir) {
    auto holdsScenes = [](const fs::path& p) {
        std::error_code ec;
        return fs::is_directory(p / "scenes", ec);
    };
    if (!given.empty()) return holdsScenes(given) ? given : std::string{};
    const fs::path dir = programDir;
    // The build tree's folder beside the program, then the installed layout's.
    for (const fs::path& candidate : {dir / "assets", dir.parent_path() / "assets",
                                      (dir / InstalledAssetsFromProgram()).lexically_normal()}) {
        if (holdsScenes(candidate)) return candidate.string();
    }
    return {};
}

std::string ProgramDir(const std::string& argv0) {
    if (char* base = SDL_GetBasePath()) {
        std::string dir = base;
        SDL_free(base);
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();  // SDL ends it with one
        return dir;
    }
    std::error_code ec;
    return fs::weakly_canonical(fs::path(argv0), ec).parent_path().string();
}

std::string PlayerScreenshotPath(const std::string& dataDir) {
    fs::path folder = dataDir;
    std::error_code ec;
    if (const std::string pictures = PicturesFolder(); fs::is_directory(pictures, ec))
        folder = pictures;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "plovarn-%Y%m%d-%H%M%S.png", &local);
    return (folder / name).string();
}

std::string FindDataDir(const std::string& given) {
    if (!given.empty()) return given;
    if (char* pref = SDL_GetPrefPath("plovarn", "Plovarn")) {
        std::string p = pref;
        SDL_free(pref);
        if (!p.empty() && p.back() == '/') p.pop_back();
        return p;
    }
    return ".";
}

int RunApp(const CommandLineOptions& options, const std::string& argv0) {
    using namespace engine;

    std::string assets = FindAssetsDir(options.assetsDir, ProgramDir(argv0));
    if (assets.empty()) {
        Log::Error(options.assetsDir.empty()
                       ? "no game content found next to the program (use --assets DIR)"
                       : "--assets " + Printable(options.assetsDir) + ": no scenes/ folder there");
        return 1;
    }

    ScriptedInput script;
    if (!options.inputFile.empty()) {
        ScriptParseResult parsed = LoadInputScript(options.inputFile);
        if (!parsed.ok()) {
            Log::Error(parsed.error);
            return 2;
        }
        // A picture the caller waits for that the run will never reach is refused up front.
        if (options.frames) {
            const std::string late =
                ScreenshotPastLastFrame(parsed.events, *options.frames, options.inputFile);
            if (!late.empty()) {
                Log::Error(late + " (--frames " + std::to_string(*options.frames) + ")");
                return 2;
            }
        }
        script = ScriptedInput(std::move(parsed.events), options.inputFile);
    }

    // The widgets' atlas and font take longer to make than the window and the GL take to start:
    // they are made beside them.
    std::shared_ptr<UiAssetLoad> uiAssets = StartUiAssetLoad(assets);
    // So is the web library's set-up, which the game scene's consent query would otherwise pay
    // for in the frame that shows the game. The future waits for it, at the latest, on return.
    std::future<void> webReady = std::async(std::launch::async, [] { WebRequest::Prepare(); });

    // Every launch plays a new course unless a seed is given; the log names the seed, so that
    // the run can be played again with --seed.
    const uint32_t seed =
        options.seed ? static_cast<uint32_t>(*options.seed) : Random::EntropySeed();
    Random::Seed(seed);
    Log::Info("Random seed: " + std::to_string(seed));

    // A second copy on the same saved data ends before it reads any of it.
    const std::string dataDir = FindDataDir(options.dataDir);
    DataFolderLock dataLock = DataFolderLock::Acquire(dataDir);
    if (dataLock.state() == DataFolderLock::State::Busy) {
        Log::Error(dataLock.message());
        return 1;
    }
    if (dataLock.state() == DataFolderLock::State::Unavailable) Log::Error(dataLock.message());
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(dataDir);
    store->SetLogWrites(options.logSaves);

    Platform platform;
    PlatformOptions po;
    po.width = options.width;
    po.height = options.height;
    po.fitToDisplay = !options.sizeGiven;
    po.fullscreen = options.fullscreen;
    po.headless = options.headless;
    po.msaaSamples = 0;  // the renderer multisamples its own off-screen view
    bool hasWindow = platform.Init(po);
    if (!hasWindow && !options.headless) {
        Log::Error("the game needs a window to play in (--headless runs without one)");
        return 1;
    }
    if (!hasWindow) Log::Error("no OpenGL context: running without drawing");
    InstallQuitSignalHandlers();

    Engine::Config config;
    config.assetsDir = assets;
    config.clockSource =
        options.headless && !options.realtime ? Clock::Source::Fixed : Clock::Source::Realtime;
    // On the fixed clock the game scene's background load is finished before the loader's next
    // frame, so a headless run hands over on the same frame every time.
    config.awaitBackgroundLoads = config.clockSource == Clock::Source::Fixed;
    Engine engine(config);
    engine.clock().SetReportEveryMiss(options.verbose);
    Input::Bind(&engine.input(), hasWindow ? &platform : nullptr);
    if (hasWindow)
        engine.SetScreenSize(platform.ScreenWidth(), platform.ScreenHeight());
    else
        engine.SetScreenSize(options.width, options.height);

    ModuleContext modules;
    modules.engine = &engine;
    modules.platform = hasWindow ? &platform : nullptr;
    modules.store = store.get();
    modules.options = &options;
    modules.uiAssets = std::move(uiAssets);
    RegisterComponents(ComponentRegistry::Global());
    AddSystems(modules);
    ConfigureGame(modules);

    std::string firstFailure;
    engine.SetInputSource([&](InputState& state, uint64_t frame) {
        if (hasWindow) {
            platform.PumpEvents(state);
            if (platform.QuitRequested()) engine.RequestQuit();
            if (state.screenshotAsked)
                modules.pendingScreenshots.push_back(PlayerScreenshotPath(dataDir));
        }
        if (!script.Empty()) {
            ScriptFrameRequests req = script.Apply(static_cast<int64_t>(frame), state,
                                                   static_cast<float>(state.screenHeight),
                                                   ClickResolver(modules.clickResolver));
            for (auto& s : req.screenshots) modules.pendingScreenshots.push_back(s);
            if (req.quit) engine.RequestQuit();
            if (!req.error.empty() && firstFailure.empty()) firstFailure = req.error;
        }
        for (auto& hook : modules.inputHooks) hook(state);
        if (QuitSignalReceived()) engine.RequestQuit();
    });
    // Nobody sees a headless frame: only those whose pixels are read are drawn.
    if (options.headless && !options.drawAll)
        engine.SetDrawFilter([&](uint64_t) { return !modules.pendingScreenshots.empty(); });
    // A screenshot asked for and not written fails the run: a caller waiting for the file
    // must not be told all went well.
    bool screenshotFailed = false;
    engine.SetPresenter([&](uint64_t) {
        for (const auto& file : modules.pendingScreenshots)
            if (!modules.screenshot || !modules.screenshot(file)) screenshotFailed = true;
        modules.pendingScreenshots.clear();
        if (hasWindow && engine.FrameDrawn()) platform.SwapBuffers();
    });

    std::string first = options.scene.empty() ? FirstSceneName() : options.scene;
    if (!engine.LoadScene(first)) return 1;
    StartGameHooks(modules);

    uint64_t frames = options.frames ? static_cast<uint64_t>(*options.frames) : 0;
    if (!options.screenshotFile.empty() && frames > 0) {
        // The last frame is written after it is drawn.
        engine.Run(frames - 1);
        if (!engine.QuitRequested()) {
            modules.pendingScreenshots.push_back(options.screenshotFile);
            engine.Frame();
        }
    } else {
        engine.Run(frames);
        if (!options.screenshotFile.empty()) {
            modules.pendingScreenshots.push_back(options.screenshotFile);
            engine.Frame();
        }
    }
    for (const std::string& missed : script.ScreenshotsNotTaken()) {
        Log::Error(missed);
        screenshotFailed = true;
    }
    engine.NotifyApplicationQuit();
    FinishGameHooks(modules);
    if (engine.ExitStatus() != 0) return engine.ExitStatus();
    if (!firstFailure.empty() || screenshotFailed) return 3;
    return 0;
}

}  // namespace app
