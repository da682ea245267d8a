// SPDX-License-Identifier: MIT
// Scene files: JSON trees of objects under assets/scenes/, each object with a name, an active
// flag, a local transform (position, Euler rotation in degrees, scale), its components by type
// name with the field values the designer set, and its children. Loading validates everything
// and stops with one clear message naming the file, the object path and the problem (unknown
// component type, unknown field, wrong value type, a required path missing or hidden): never a
// crash, never a half-built scene. Loading in the background parses and builds on a worker
// thread; the scene is made live on the main thread when its activation is allowed.
//
//   { "objects": [ { "name": "Camera", "position": [0, 10.4, -11.35], "rotation": [18, 0, 0],
//                    "components": [ { "type": "Camera", "fieldOfView": 50 } ],
//                    "children": [] } ],
//     "requires": [ "Camera" ] }
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/scene/Scene.h"

namespace engine {

class ComponentRegistry;

struct SceneLoadResult {
    std::unique_ptr<Scene> scene;  // null on failure
    std::string error;             // "scenes/main.json: LevelParent/Ball: ..." on failure
};

// Builds a scene (not yet live) from JSON text. `fileLabel` names the file in messages.
SceneLoadResult ParseScene(const std::string& text, const std::string& sceneName,
                           const std::string& fileLabel, const ComponentRegistry& registry);
// Reads and builds a scene file.
SceneLoadResult LoadSceneFile(const std::string& path, const std::string& sceneName,
                              const ComponentRegistry& registry);

// A scene being loaded in the background. Progress goes from 0 to 0.9 while the file is read and
// built, stays at 0.9 while activation is held back, and becomes 1 once the scene is live. A load
// that fails stops below 0.9 and reports Failed() with the reason in Error(): a caller waiting
// for 0.9 must also watch Failed().
class AsyncSceneLoad {
public:
    AsyncSceneLoad(std::string path, std::string sceneName, const ComponentRegistry& registry);
    ~AsyncSceneLoad();
    AsyncSceneLoad(const AsyncSceneLoad&) = delete;
    AsyncSceneLoad& operator=(const AsyncSceneLoad&) = delete;

    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return sceneName_; }

    // Main thread: the built scene once ready and allowed (nullptr otherwise, or after failure).
    std::unique_ptr<Scene> TakeIfReady();
    bool Failed() const { return failed_.load(); }
    // Main thread: the built scene while it waits for its activation (nullptr before it is built,
    // after failure and once taken), for the systems to prepare what it will need.
    Scene* HeldScene();
    // Blocks until the worker has built the scene or failed (for runs that must be repeatable).
    void WaitUntilBuilt();
    std::string Error() const;
    // Called by whoever made the scene live.
    void MarkActivated() {
        progress_ = 1.f;
        done_ = true;
    }

private:
    void Work(std::string path, const ComponentRegistry* registry);

    std::string sceneName_;
    std::atomic<float> progress_{0.f};
    std::atomic<bool> built_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> done_{false};
    mutable std::mutex mutex_;
    SceneLoadResult result_;
    std::thread worker_;
};

}  // namespace engine
