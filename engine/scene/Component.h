// SPDX-License-Identifier: MIT
// The base of every component: its place on an object and the lifecycle calls the scene makes.
// Order of calls for one component: Awake (once, when its object is first active in the
// hierarchy), OnEnable (each time it becomes active and enabled), Start (once, before its first
// Update or FixedUpdate), then Update each frame / FixedUpdate each physics step while active and
// enabled, OnDisable when hidden or disabled, OnDestroy when destroyed. The frame order itself is
// written down once, in engine/app/Engine.h.
// A component can also name its argument-less operations, so they can be called after a delay
// by name (Invoke) - see Invoker.h - and run step-wise routines (Routine.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/OperationName.h"
#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
struct ComponentTypeInfo;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = default;  // used by Clone; lifecycle state is reset there

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene* scene() const;
    // The system of type T of the engine running this component's scene, or nullptr (defined in
    // Scene.h).
    template <class T>
    T* System() const;
    // Registered type name ("MeshRenderer"), or "" for unregistered types.
    const std::string& TypeName() const;
    const ComponentTypeInfo* TypeInfo() const { return type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle calls, made by the scene.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The program is about to end (a quit asked for, the window closed, a termination signal):
    // called once on every live component while the saved data is still open.
    virtual void OnApplicationQuit() {}
    // The body on this object entered the trigger volume of `other` (delivered after a physics
    // step, to every component of the body's object).
    virtual void OnTriggerEnter(GameObject& /*other*/) {}

    virtual std::unique_ptr<Component> Clone() const = 0;

    // Operations callable by name. Names are matched exactly, case included; registering a name
    // again replaces its operation.
    void RegisterOperation(OperationName name, std::function<void()> op);
    // The operation registered under `name`, or nullptr.
    const std::function<void()>* FindOperation(std::string_view name) const;
    // The names registered, in registration order.
    std::vector<std::string_view> OperationNames() const;
    // Calls the named operation after `delay` seconds of game time (0: later this frame, also
    // while the time scale is 0). An unknown name is logged and ignored.
    void Invoke(OperationName name, float delay);
    // First call after `delay`, then every `interval` seconds of game time.
    void InvokeRepeating(OperationName name, float delay, float interval);
    // Cancels the pending call and the repeats of `name`; with no name, all of this component's.
    void CancelInvoke(OperationName name);
    void CancelInvoke();
    bool IsInvoking(OperationName name) const;

    // Starts a step-wise routine owned by this component; its first step has already run.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Scene;
    friend class ComponentRegistry;

    GameObject* owner_ = nullptr;
    const ComponentTypeInfo* type_ = nullptr;
    bool enabled_ = true;
    // Lifecycle bookkeeping, owned by the scene.
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    bool destroyed_ = false;
    int liveIndex_ = -1;  // slot in the scene's list of live components
    std::vector<std::pair<std::string, std::function<void()>>> operations_;
};

// Base for concrete components: gives Clone() through the copy constructor.
template <class Derived>
class ComponentBase : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
