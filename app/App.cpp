// SPDX-License-Identifier: MIT
#include "app/App.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/Modules.h"
#include "app/PicturesFolder.h"
#include "app/RunRecording.h"
#include "engine/app/Engine.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/MainLoop.h"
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

namespace {

// One run of the program, from its options to its exit status, kept whole on the heap: the
// desktop calls Step until it is over, the browser calls it once for each of its frames (a
// browser's page returns to its event loop between frames, so nothing of the run may live on
// the stack of the function that starts it).
class GameRun {
public:
    explicit GameRun(const CommandLineOptions& options) : options_(options) {}
    // Runs of a test process follow each other: the next one starts with web replies polled.
    ~GameRun() { engine::WebRequest::SetRepliesAwaited(false); }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Everything up to the first frame. An exit status when the run cannot start.
    std::optional<int> Begin(const std::string& argv0);
    // One frame; false once the run is over (End gives its status).
    bool Step();
    int End();

private:
    // What a frame's input was, for --record, and a held scene that went live at the last
    // frame's end.
    void RecordFrame(const engine::InputState& state, int64_t frame) {
        if (engine_->scene() != liveScene_) {
            if (liveScene_) {
                script_.SceneWentLive();
                recorder_.SceneWentLive(frame - 1);
            }
            liveScene_ = engine_->scene();
        }
        const bool kept = engine_->clock().GetSource() == engine::Clock::Source::Realtime ||
                          script_.FrameLength(frame).has_value();
        recorder_.Frame(
            frame, state,
            kept ? std::optional<double>(engine_->clock().FrameLength()) : std::nullopt);
    }

    void FrameWithScreenshot(const std::string& file) {
        modules_.pendingScreenshots.push_back(file);
        engine_->Frame();
    }

    // The command line, with what a script's header adds where the command line says nothing.
    CommandLineOptions options_;
    engine::ScriptedInput script_;
    engine::InputRecorder recorder_;  // --record
    engine::Scene* liveScene_ = nullptr;
    std::string dataDir_;
    engine::DataFolderLock dataLock_;
    std::unique_ptr<engine::KeyValueStore> store_;
    engine::Platform platform_;
    bool hasWindow_ = false;
    std::unique_ptr<engine::Engine> engine_;
    ModuleContext modules_;
    std::string firstFailure_;
    bool screenshotFailed_ = false;
    uint64_t frames_ = 0;  // 0: no limit
};

std::optional<int> GameRun::Begin(const std::string& argv0) {
    using namespace engine;
    CommandLineOptions& options = options_;

    std::string assets = FindAssetsDir(options.assetsDir, ProgramDir(argv0));
    if (assets.empty()) {
        Log::Error(options.assetsDir.empty()
                       ? "no game content found next to the program (use --assets DIR)"
                       : "--assets " + Printable(options.assetsDir) + ": no scenes/ folder there");
        return 1;
    }

    std::vector<ScriptSavedValue> scriptSaved;
    if (!options.inputFile.empty()) {
        ScriptParseResult parsed = LoadInputScript(options.inputFile);
        if (!parsed.ok()) {
            Log::Error(parsed.error);
            return 2;
        }
        // A recorded run's header: the options it ran with and the saved values it started from.
        if (const std::string why =
                TakeScriptOptions(parsed, Printable(options.inputFile), options);
            !why.empty()) {
            Log::Error(why);
            return 2;
        }
        scriptSaved = std::move(parsed.saved);
        // A picture the caller waits for that the run will never reach is refused up front.
        if (options.frames) {
            const std::string late =
                ScreenshotPastLastFrame(parsed.events, *options.frames, options.inputFile);
            if (!late.empty()) {
                Log::Error(late + " (--frames " + std::to_string(*options.frames) + ")");
                return 2;
            }
        }
        script_ = ScriptedInput(std::move(parsed.events), options.inputFile);
    }

    // The widgets' atlas and font take longer to make than the window and the GL take to start:
    // they are made beside them. The web library is not set up here: the consent query, the one
    // request, loads it on its own worker on the launches that send it, and the others never do.
    std::shared_ptr<UiAssetLoad> uiAssets = StartUiAssetLoad(assets);

    // Every launch plays a new course unless a seed is given; the log names the seed, so that
    // the run can be played again with --seed.
    const uint32_t seed =
        options.seed ? static_cast<uint32_t>(*options.seed) : Random::EntropySeed();
    Random::Seed(seed);
    Log::Info("Random seed: " + std::to_string(seed));

    // A second copy on the same saved data ends before it reads any of it.
    dataDir_ = FindDataDir(options.dataDir);
    dataLock_ = DataFolderLock::Acquire(dataDir_);
    if (dataLock_.state() == DataFolderLock::State::Busy) {
        Log::Error(dataLock_.message());
        return 1;
    }
    if (dataLock_.state() == DataFolderLock::State::Unavailable) Log::Error(dataLock_.message());
    store_ = KeyValueStore::Open(dataDir_);
    store_->SetLogWrites(options.logSaves);
    TakeScriptSavedValues(scriptSaved, *store_);
    if (!options.recordFile.empty()) {
        std::string why;
        if (!recorder_.Open(options.recordFile, why)) {
            Log::Error("--record " + Printable(options.recordFile) + ": cannot be written: " + why);
            return 2;
        }
    }

    PlatformOptions po;
    po.width = options.width;
    po.height = options.height;
    po.fitToDisplay = !options.sizeGiven;
    po.fullscreen = options.fullscreen;
    po.headless = options.headless;
    po.msaaSamples = 0;  // the renderer multisamples its own off-screen view
    po.iconFile = assets + "/Icons/plovarn-64.png";
    hasWindow_ = platform_.Init(po);
    if (!hasWindow_ && !options.headless) {
        Log::Error("the game needs a window to play in (--headless runs without one)");
        return 1;
    }
    if (!hasWindow_) Log::Error("no OpenGL context: running without drawing");
    InstallQuitSignalHandlers();

    Engine::Config config;
    config.assetsDir = assets;
    config.clockSource =
        options.headless && !options.realtime ? Clock::Source::Fixed : Clock::Source::Realtime;
    // On the fixed clock the game scene's background load is finished before the loader's next
    // frame, so a headless run hands over on the same frame every time; a web reply comes in
    // at the frame that first asks for it, however fast the server answers.
    config.awaitBackgroundLoads = config.clockSource == Clock::Source::Fixed;
    WebRequest::SetRepliesAwaited(config.clockSource == Clock::Source::Fixed);
    engine_ = std::make_unique<Engine>(config);
    Engine& engine = *engine_;
    engine.clock().SetReportEveryMiss(options.verbose);
    Input::Bind(&engine.input(), hasWindow_ ? &platform_ : nullptr);
    if (hasWindow_)
        engine.SetScreenSize(platform_.ScreenWidth(), platform_.ScreenHeight());
    else
        engine.SetScreenSize(options.width, options.height);
    WriteRecordingHeader(recorder_, options, seed, engine.input().screenWidth,
                         engine.input().screenHeight, *store_);
    if (!script_.Empty()) {
        // A recorded run on the wall clock: its frames as long as they were, and the game scene
        // live on the frame it went live.
        engine.SetFrameLengthSource(
            [this](uint64_t frame) { return script_.FrameLength(static_cast<int64_t>(frame)); });
        engine.SetActivationGate(
            [this](uint64_t frame) { return script_.SceneMayGoLive(static_cast<int64_t>(frame)); });
    }
    // Where the browser paces the frames itself (one a display refresh), the clock never waits.
    if (platform_.PacesFrames())
        engine.clock().SetWallClock(
            Clock::WallClock{[] { return std::chrono::steady_clock::now(); },
                             [](std::chrono::steady_clock::duration) {}});

    modules_.engine = &engine;
    modules_.platform = hasWindow_ ? &platform_ : nullptr;
    modules_.store = store_.get();
    modules_.options = &options_;
    modules_.uiAssets = std::move(uiAssets);
    RegisterComponents(ComponentRegistry::Global());
    AddSystems(modules_);
    ConfigureGame(modules_);

    engine.SetInputSource([this](InputState& state, uint64_t frame) {
        if (hasWindow_) {
            platform_.PumpEvents(state);
            if (platform_.QuitRequested()) engine_->RequestQuit();
            if (state.screenshotAsked)
                modules_.pendingScreenshots.push_back(PlayerScreenshotPath(dataDir_));
        }
        if (!script_.Empty()) {
            ScriptFrameRequests req = script_.Apply(static_cast<int64_t>(frame), state,
                                                    static_cast<float>(state.screenHeight),
                                                    ClickResolver(modules_.clickResolver));
            for (auto& s : req.screenshots) modules_.pendingScreenshots.push_back(s);
            if (req.quit) engine_->RequestQuit();
            if (!req.error.empty() && firstFailure_.empty()) firstFailure_ = req.error;
        }
        RecordFrame(state, static_cast<int64_t>(frame));
        // The auto-pilot comes after the recording: a recorded --demo plays itself again.
        for (auto& hook : modules_.inputHooks) hook(state);
        if (QuitSignalReceived()) engine_->RequestQuit();
    });
    // Nobody sees a headless frame: only those whose pixels are read are drawn.
    if (options.headless && !options.drawAll)
        engine.SetDrawFilter([this](uint64_t) { return !modules_.pendingScreenshots.empty(); });
    // A screenshot asked for and not written fails the run: a caller waiting for the file
    // must not be told all went well.
    engine.SetPresenter([this](uint64_t) {
        for (const auto& file : modules_.pendingScreenshots)
            if (!modules_.screenshot || !modules_.screenshot(file)) screenshotFailed_ = true;
        modules_.pendingScreenshots.clear();
        if (hasWindow_ && engine_->FrameDrawn()) platform_.SwapBuffers();
    });

    std::string first = options.scene.empty() ? FirstSceneName() : options.scene;
    if (!engine.LoadScene(first)) return 1;
    StartGameHooks(modules_);
    frames_ = options.frames ? static_cast<uint64_t>(*options.frames) : 0;
    return std::nullopt;
}

bool GameRun::Step() {
    engine::Engine& engine = *engine_;
    const std::string& shot = options_.screenshotFile;
    if (!shot.empty() && frames_ > 0) {
        // The last frame is written after it is drawn; a quit before it leaves it untaken.
        if (engine.QuitRequested()) return false;
        if (engine.FramesRun() + 1 >= frames_) {
            FrameWithScreenshot(shot);
            return false;
        }
    } else if (engine.QuitRequested() || (frames_ > 0 && engine.FramesRun() >= frames_)) {
        if (!shot.empty()) FrameWithScreenshot(shot);
        return false;
    }
    engine.Frame();
    return true;
}

int GameRun::End() {
    if (engine_->FramesRun() > 0)
        recorder_.Finish(static_cast<int64_t>(engine_->FramesRun()) - 1, engine_->input());
    for (const std::string& missed : script_.ScreenshotsNotTaken()) {
        engine::Log::Error(missed);
        screenshotFailed_ = true;
    }
    engine_->NotifyApplicationQuit();
    FinishGameHooks(modules_);
    // The close-time saves are in; whatever the file still refuses is named, and the run fails.
    const bool saved = store_->SaveBeforeExit();
    if (engine_->ExitStatus() != 0) return engine_->ExitStatus();
    if (!firstFailure_.empty() || screenshotFailed_) return 3;
    if (!saved) return kUnsavedDataExitStatus;
    return 0;
}

}  // namespace

int RunApp(const CommandLineOptions& options, const std::string& argv0) {
    auto run = std::make_shared<GameRun>(options);
    if (std::optional<int> failed = run->Begin(argv0)) return *failed;
    return engine::RunMainLoop([run] { return run->Step(); }, [run] { return run->End(); });
}

}  // namespace app
