// SPDX-License-Identifier: MIT
// A scene: a forest of named objects, the list of live components that the frame calls, the
// delayed calls by name and the step-wise routines. One scene is live (the current one) at a
// time; another may be built in the background (SceneFile.h) and made live when it is ready.
// Tree changes that would disturb a running pass are deferred: destroyed objects go at the end
// of the frame (FlushDestroyed), components enabled during a pass start on the next one. A live
// scene knows the engine that runs it and that engine's systems, which is how its components find
// the renderer, physics, audio and widgets they belong to (Component::System), so two engines can
// run side by side in one process.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/EngineSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Invoker.h"
#include "engine/scene/Routines.h"

namespace engine {

class Engine;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Unique among the scenes of the process, never reused (unlike an address): how systems
    // tell the scene they prepared from a later one.
    uint64_t serial() const { return serial_; }

    // Adds a root object (or a whole tree) and returns it.
    GameObject* AddRoot(std::unique_ptr<GameObject> root);
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    size_t RootCount() const { return roots_.size(); }
    GameObject* Root(size_t i) const { return roots_[i].get(); }

    // The object at a path from the root objects ("LevelParent/Ball/trail"), searching only
    // objects that are active in the hierarchy; nullptr when there is none.
    GameObject* Find(std::string_view path) const;
    // Same path, whether shown or not (the scene loader checks content with it).
    GameObject* FindAny(std::string_view path) const;

    // The engine that runs this scene and its systems (engine/app calls this before Activate; a
    // scene run without an engine has neither, and its components then draw, sound and collide
    // with nothing).
    void AttachEngine(Engine* engine, const std::vector<std::unique_ptr<EngineSystem>>* systems) {
        engine_ = engine;
        systems_ = systems;
    }
    Engine* engine() const { return engine_; }
    // The engine's system of type T, or nullptr.
    template <class T>
    T* GetSystem() const {
        if (systems_)
            for (const auto& s : *systems_)
                if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // True the first time it is asked with `key` in this scene, so a message that would repeat
    // for every object (a missing system, say) is said once per scene.
    bool FirstTime(std::string_view key) { return saidOnce_.emplace(key).second; }

    // Makes this the live scene: Awake/OnEnable for everything shown. Once only.
    void Activate();
    bool IsLive() const { return live_; }

    // Destroys the object with its subtree at the end of the frame.
    void Destroy(GameObject* object);

    // Frame phases, called by the main loop in the order written in engine/app/Engine.h.
    void RunPendingStarts();
    void FixedUpdate();
    void Update();
    void RunDelayedCalls(double gameTime);
    void RunRoutines(uint64_t frame, double gameTime);
    void FlushDestroyed();
    // OnApplicationQuit on every live component.
    void ApplicationQuit();

    Invoker& invoker() { return invoker_; }
    Routines& routines() { return routines_; }
    size_t LiveComponentCount() const { return liveCount_; }

private:
    friend class GameObject;
    friend class Component;

    void ComponentActivated(Component* c);
    void ComponentDeactivated(Component* c);
    void DestroyNow(GameObject* object);
    void CallDestroy(GameObject* object);
    void ForgetQueued(GameObject* object);
    void CompactLive();
    GameObject* FindImpl(std::string_view path, bool activeOnly) const;

    Engine* engine_ = nullptr;
    const std::vector<std::unique_ptr<EngineSystem>>* systems_ = nullptr;
    std::string name_;
    uint64_t serial_;
    std::set<std::string, std::less<>> saidOnce_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> liveList_;
    size_t liveCount_ = 0;
    size_t unstarted_ = 0;
    bool liveHoles_ = false;
    std::vector<GameObject*> destroyQueue_;
    Invoker invoker_;
    Routines routines_;
};

template <class T>
T* Component::System() const {
    Scene* s = scene();
    return s ? s->GetSystem<T>() : nullptr;
}

}  // namespace engine
