// SPDX-License-Identifier: MIT
#include "engine/app/Engine.h"

#include "engine/core/Log.h"
#include "engine/platform/FreedMemory.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

Engine::Engine(Config config) : config_(std::move(config)), clock_(config_.clockSource) {
    if (!config_.registry) config_.registry = &ComponentRegistry::Global();
    Time::Bind(&clock_);
    Input::Bind(&input_, Input::BoundPlatform());
}

Engine::~Engine() {
    NotifyApplicationQuit();
    // The scene goes first: its components unregister from the systems as they are torn down.
    if (pendingLoad_) pendingLoad_.reset();
    scene_.reset();
    for (auto& s : systems_) s->SceneChanged(nullptr);
    systems_.clear();
    if (Time::Bound() == &clock_) Time::Bind(nullptr);
    if (Input::Bound() == &input_) Input::Bind(nullptr, nullptr);
}

std::string Engine::AssetPath(const std::string& relative) const {
    return config_.assetsDir + "/" + relative;
}

EngineSystem* Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    systems_.push_back(std::move(system));
    if (scene_) systems_.back()->SceneChanged(scene_.get());
    return systems_.back().get();
}

void Engine::SetScreenSize(int width, int height) {
    input_.screenWidth = width;
    input_.screenHeight = height;
}

bool Engine::LoadScene(const std::string& name) {
    SceneLoadResult r =
        LoadSceneFile(AssetPath("scenes/" + name + ".json"), name, *config_.registry);
    if (!r.scene) {
        Log::Error(r.error);
        return false;
    }
    ActivateScene(std::move(r.scene));
    return true;
}

void Engine::SetScene(std::unique_ptr<Scene> scene) { ActivateScene(std::move(scene)); }

AsyncSceneLoad* Engine::LoadSceneAsync(const std::string& name) {
    loadFailureLogged_ = false;
    heldPrepared_ = nullptr;
    pendingLoad_ = std::make_unique<AsyncSceneLoad>(AssetPath("scenes/" + name + ".json"), name,
                                                    *config_.registry);
    if (config_.awaitBackgroundLoads) pendingLoad_->WaitUntilBuilt();
    return pendingLoad_.get();
}

void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
    // The old scene is torn down completely before the new one wakes, as a scene switch should.
    if (scene_) {
        scene_.reset();
        for (auto& s : systems_) s->SceneChanged(nullptr);
    }
    scene_ = std::move(scene);
    scene_->AttachEngine(this, &systems_);
    clock_.SceneLoaded();
    for (auto& s : systems_) s->SceneChanged(scene_.get());
    if (scene_) scene_->Activate();
}

void Engine::PrepareHeldScene() {
    Scene* held = pendingLoad_->HeldScene();
    if (!held || heldPrepared_ == held) return;
    bool all = true;
    for (auto& s : systems_) all = s->PrepareScene(*held) && all;
    if (all) heldPrepared_ = held;
}

void Engine::StartNewScene() {
    // A scene made live at the end of a frame starts before that frame draws it: its first
    // picture shows what its components set up (the screens the menu hides, the course's look),
    // not the scene file's raw state, and the drawing does not pay for what Start hides.
    scene_->invoker().SetNow(clock_.GameTime());
    scene_->RunPendingStarts();
}

void Engine::ApplySceneChange() {
    if (!requestedScene_.empty()) {
        std::string name = std::move(requestedScene_);
        requestedScene_.clear();
        if (LoadScene(name)) StartNewScene();
    }
    if (pendingLoad_) {
        if (pendingLoad_->Failed()) {
            // The load object stays, so whoever polls it sees the failure; it is logged once.
            if (!loadFailureLogged_) Log::Error(pendingLoad_->Error());
            loadFailureLogged_ = true;
        } else if (!pendingLoad_->allowSceneActivation ||
                   (activationGate_ && !activationGate_(framesRun_))) {
            PrepareHeldScene();
        } else if (auto s = pendingLoad_->TakeIfReady()) {
            ActivateScene(std::move(s));
            pendingLoad_->MarkActivated();
            StartNewScene();
            // The load object lives on until the next load, so its isDone can still be read.
        }
    }
}

void Engine::Frame() {
    // The static faces read the engine whose frame runs.
    Time::Bind(&clock_);
    Input::Bind(&input_, platform_);

    // 1. input
    if (std::optional<double> length = frameLength_ ? frameLength_(framesRun_) : std::nullopt)
        clock_.BeginFrame(*length);
    else
        clock_.BeginFrame();
    input_.BeginFrame();
    if (inputSource_) inputSource_(input_, framesRun_);
    input_.UpdateTilt(clock_.UnscaledDeltaTime());

    Scene* scene = scene_.get();
    if (scene) {
        scene->invoker().SetNow(clock_.GameTime());
        // 2. starts
        scene->RunPendingStarts();
        // 3. physics steps
        while (clock_.NextFixedStep()) {
            scene->FixedUpdate();
            for (auto& s : systems_) s->PhysicsStep(*scene, clock_.FixedDeltaTime());
        }
        clock_.EndFixedStep();
        // 4. widget events
        for (auto& s : systems_) s->WidgetEvents(*scene);
        // 5. per-frame calls
        scene->RunPendingStarts();
        scene->Update();
        // 6. delayed calls and routines
        scene->RunDelayedCalls(clock_.GameTime());
        scene->RunRoutines(clock_.FrameCount(), clock_.GameTime());
        // 7. late updates
        for (auto& s : systems_) s->LateUpdate(*scene);
        // 8. deferred tree changes
        scene->FlushDestroyed();
    }
    ApplySceneChange();

    // 9. drawing and presenting
    frameDrawn_ = !drawFilter_ || drawFilter_(framesRun_);
    if (scene_) {
        for (auto& s : systems_) {
            if (frameDrawn_)
                s->Render(*scene_, input_.screenWidth, input_.screenHeight);
            else
                s->SkipRender(*scene_, input_.screenWidth, input_.screenHeight);
        }
    }
    // The drawing goes to the GL before the wait for the frame's time, and the frame shows
    // after it, so frames show on the beat even when their drawing takes more or less time.
    if (frameDrawn_ && platform_) platform_->FlushDrawing();
    // While the GL draws and before the frame's wait: a retry that meets a lock costs a few
    // microseconds, one that gets through costs what one write does.
    if (store_) store_->RetryHeldBack(clock_.UnscaledTime());
    // What the driver and the game freed since (a compile's working memory, a scene torn down,
    // the drawing's binned commands) goes back to the system now and then, so it does not sit
    // resident under whatever grows next: 3 MB of the idle menu's peak, 2 of a shot's. Walking
    // the heap takes 0.05 to 0.8 ms.
    if (framesRun_ % kFramesBetweenHandBacks == kFramesBetweenHandBacks - 1) ReturnFreedMemory();
    clock_.PaceFrame();
    if (presenter_) presenter_(framesRun_);
    ++framesRun_;
}

void Engine::NotifyApplicationQuit() {
    if (quitNotified_) return;
    quitNotified_ = true;
    Time::Bind(&clock_);
    if (scene_) scene_->ApplicationQuit();
}

void Engine::Run(uint64_t maxFrames) {
    while (!quit_ && (maxFrames == 0 || framesRun_ < maxFrames)) Frame();
}

}  // namespace engine
