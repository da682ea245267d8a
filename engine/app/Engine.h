// SPDX-License-Identifier: MIT
// The main loop: one clock, one input state, the live scene, the scene loading in the
// background, and the systems. The same loop runs the windowed game, headless runs and tests;
// only the clock source and the input source differ.
//
// The order within one frame, fixed here and nowhere else:
//   1. input gathered (the input source fills the InputState; Input reads it)
//   2. components enabled since the last frame get Start
//   3. the physics steps that are due; each: FixedUpdate calls, then the physics step, then its
//      trigger contacts (delivered by the physics system after the step)
//   4. widget events (clicks, value changes)
//   5. Start for components enabled during 3-4, then Update calls
//   6. delayed calls that are due, then step-wise routines
//   7. late updates of the systems (trails, particles, audio)
//   8. destroyed objects removed; a requested scene change or a background load that is ready
//      and allowed becomes live and gets its Start calls (one that is held back gets a slice of
//      preparation instead)
//   9. drawing (or, on a frame nobody will see, what drawing would have advanced besides the
//      pixels), handed to the GL; saved-data changes the file refused are tried again (at most
//      once a second, never waiting for a lock); the wait for the frame's time (realtime clock);
//      then the frame is presented (and a screenshot taken if one was asked for)
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/platform/Input.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"

namespace engine {

class ComponentRegistry;
class KeyValueStore;
class Platform;

class Engine {
public:
    struct Config {
        Clock::Source clockSource = Clock::Source::Fixed;
        std::string assetsDir = "assets";             // holds scenes/ and Resources/
        const ComponentRegistry* registry = nullptr;  // nullptr: the global registry
        // True: LoadSceneAsync returns only once the scene is built (or has failed), so a run on
        // the fixed clock hands over on the same frame every time. False: the build runs beside
        // the frames, as a player's game must.
        bool awaitBackgroundLoads = false;
    };

    explicit Engine(Config config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Clock& clock() { return clock_; }
    InputState& input() { return input_; }
    Scene* scene() const { return scene_.get(); }
    const std::string& assetsDir() const { return config_.assetsDir; }
    // The window and the saved data, when the program has them (tests may run without).
    void SetServices(Platform* platform, KeyValueStore* store) {
        platform_ = platform;
        store_ = store;
    }
    Platform* platform() const { return platform_; }
    KeyValueStore* store() const { return store_; }
    // assetsDir + "/" + relative
    std::string AssetPath(const std::string& relative) const;

    // Systems are called in the order they are added.
    EngineSystem* AddSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Loads assets/scenes/<name>.json now and makes it live. False (and logged) on failure; the
    // current scene then stays.
    bool LoadScene(const std::string& name);
    // Makes a built scene live now (tests build scenes in code).
    void SetScene(std::unique_ptr<Scene> scene);
    // Starts loading a scene in the background; it becomes live at the end of the frame in
    // which it is built and its activation is allowed. A failed load stays failed (its
    // Failed() and Error() tell why, logged once) and the current scene goes on.
    AsyncSceneLoad* LoadSceneAsync(const std::string& name);
    // Asks for a scene change at the end of this frame (safe from inside a component).
    void RequestScene(const std::string& name) { requestedScene_ = name; }

    // Fills the input state at the start of each frame (platform events, a script, a test).
    // Called with the state already cleared of last frame's edges and the frame's index.
    using InputSource = std::function<void(InputState&, uint64_t frame)>;
    void SetInputSource(InputSource source) { inputSource_ = std::move(source); }
    // Gives a frame's length before it begins (a recorded run played again); nullopt, or no
    // source: the clock's own.
    using FrameLengthSource = std::function<std::optional<double>(uint64_t frame)>;
    void SetFrameLengthSource(FrameLengthSource source) { frameLength_ = std::move(source); }
    // Says whether a scene loaded in the background and allowed to go live may do so at the end
    // of this frame (a recorded run goes live on the frame it did); no gate: whenever it is ready.
    using ActivationGate = std::function<bool(uint64_t frame)>;
    void SetActivationGate(ActivationGate gate) { activationGate_ = std::move(gate); }
    // Called after drawing: swap buffers, screenshots.
    using Presenter = std::function<void(uint64_t frame)>;
    void SetPresenter(Presenter p) { presenter_ = std::move(p); }
    // Says, before each frame's drawing, whether its pixels are wanted (nullptr: always). A frame
    // that is not drawn runs exactly as one that is: each system's SkipRender stands in for its
    // Render. Headless runs draw only the frames whose pictures are read.
    using DrawFilter = std::function<bool(uint64_t frame)>;
    void SetDrawFilter(DrawFilter filter) { drawFilter_ = std::move(filter); }
    // Whether the frame that ran last was drawn (the presenter reads it).
    bool FrameDrawn() const { return frameDrawn_; }
    // Screen size the systems draw at when there is no window (tests, logic-only runs).
    void SetScreenSize(int width, int height);

    // Runs one frame (see the order above).
    void Frame();
    // Runs frames until a quit is requested or `maxFrames` have run (0: no limit).
    void Run(uint64_t maxFrames = 0);
    void RequestQuit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }
    // The status the program exits with, however the run ends; the first non-zero one stands.
    void SetExitStatus(int status) {
        if (exitStatus_ == 0) exitStatus_ = status;
    }
    int ExitStatus() const { return exitStatus_; }
    uint64_t FramesRun() const { return framesRun_; }
    // Tells the live scene that the program is ending (OnApplicationQuit), once; the program
    // calls it after its last frame, before the saved data closes. The destructor calls it too
    // when nobody has.
    void NotifyApplicationQuit();

private:
    void ApplySceneChange();
    void ActivateScene(std::unique_ptr<Scene> scene);
    // Start calls of a scene made live at the end of a frame, before that frame draws it.
    void StartNewScene();
    // A slice of the held scene's preparation (see EngineSystem::PrepareScene).
    void PrepareHeldScene();

    // Frames between two hand-backs of freed memory to the system (about a second).
    static constexpr uint64_t kFramesBetweenHandBacks = 60;

    Config config_;
    Clock clock_;
    InputState input_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<AsyncSceneLoad> pendingLoad_;
    const Scene* heldPrepared_ = nullptr;  // the held scene whose preparation is finished
    std::string requestedScene_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    InputSource inputSource_;
    FrameLengthSource frameLength_;
    ActivationGate activationGate_;
    Presenter presenter_;
    DrawFilter drawFilter_;
    bool frameDrawn_ = false;
    uint64_t framesRun_ = 0;
    bool quit_ = false;
    bool quitNotified_ = false;
    int exitStatus_ = 0;
    bool loadFailureLogged_ = false;
    Platform* platform_ = nullptr;
    KeyValueStore* store_ = nullptr;
};

}  // namespace engine
