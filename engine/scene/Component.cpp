// SPDX-License-Identifier: MIT
#include "engine/scene/Component.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// Connects a component to its object and, through the object's scene, to the scene's invoker and
// routines. Calls that need a scene look it up each time: starting work without one logs an error,
// while cancelling and asking are quiet. transform() needs an owner, whereas scene() accepts
// having none. Named operations live in the component itself, and the scene's invoker is handed
// only the name and the due time.
Transform& Component::transform() const { return owner_->transform(); }
Scene* Component::scene() const { return owner_ ? owner_->scene() : nullptr; }

// The empty name is static because a reference is returned, which must outlive the call.
const std::string& Component::TypeName() const {
    static const std::string kNone;
    return type_ ? type_->name : kNone;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

// The flag changes before the scene is told, so callbacks already see the new state. In a scene
// that is not live, or under an inactive object, only the flag changes.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Scene* s = scene();
    if (!s || !s->IsLive() || !owner_->activeInHierarchy()) return;
    if (on)
        s->ComponentActivated(this);
    else
        s->ComponentDeactivated(this);
}

void Component::RegisterOperation(OperationName name, std::function<void()> op) {
    // A repeated name keeps its place in the list and only its function changes, which preserves
    // registration order.
    for (auto& [n, f] : operations_)
        if (n == name.text()) {
            f = std::move(op);
            return;
        }
    operations_.emplace_back(std::string(name.text()), std::move(op));
}

// The pointer refers into operations_; registering another operation can move the entries and
// invalidate it.
const std::function<void()>* Component::FindOperation(std::string_view name) const {
    for (const auto& [n, f] : operations_)
        if (n == name) return &f;
    return nullptr;
}

std::vector<std::string_view> Component::OperationNames() const {
    std::vector<std::string_view> names;
    for (const auto& [n, f] : operations_) names.push_back(n);
    return names;
}

namespace {
// Game time counts as 0 while no clock is bound.
double GameNow() { return Time::Bound() ? Time::Bound()->GameTime() : 0.0; }

Invoker* InvokerOf(const Component& c, std::string_view name) {
    Scene* s = c.scene();
    if (!s) {
        Log::Error("Invoke of '" + std::string(name) + "' on a component that is in no scene");
        return nullptr;
    }
    return &s->invoker();
}
}  // namespace

// A negative delay counts as 0: at game time 12.5, a delay of 2 is due at 14.5 and a delay of -1
// at 12.5. The interval -1 marks a single call.
void Component::Invoke(OperationName name, float delay) {
    if (Invoker* inv = InvokerOf(*this, name.text()))
        inv->Schedule(this, name.text(), GameNow() + static_cast<double>(delay < 0 ? 0 : delay),
                      -1.f);
}

// A negative interval becomes 0, so it cannot be mistaken for the single-call mark that Invoke
// passes.
void Component::InvokeRepeating(OperationName name, float delay, float interval) {
    if (Invoker* inv = InvokerOf(*this, name.text()))
        inv->Schedule(this, name.text(), GameNow() + static_cast<double>(delay < 0 ? 0 : delay),
                      interval < 0 ? 0 : interval);
}

void Component::CancelInvoke(OperationName name) {
    if (Scene* s = scene()) s->invoker().Cancel(this, name.text());
}

void Component::CancelInvoke() {
    if (Scene* s = scene()) s->invoker().CancelAll(this);
}

bool Component::IsInvoking(OperationName name) const {
    Scene* s = scene();
    return s && s->invoker().IsPending(this, name.text());
}

// Returns 0 when there is no scene to run the routine.
RoutineId Component::StartRoutine(Routine routine) {
    Scene* s = scene();
    if (!s) {
        Log::Error("StartRoutine on a component that is in no scene");
        return 0;
    }
    return s->routines().Add(this, std::move(routine), Time::frameCount(), GameNow());
}

void Component::StopRoutine(RoutineId id) {
    if (Scene* s = scene()) s->routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (Scene* s = scene()) s->routines().StopAll(this);
}

}  // namespace engine
