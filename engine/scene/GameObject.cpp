// SPDX-License-Identifier: MIT
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <atomic>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Raised by the constructor and lowered by the destructor. Being atomic, it stays exact even when
// objects are built or freed on different threads.
std::atomic<int64_t> alive{0};
}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {
    // A new object is a shown root until it is attached somewhere.
    activeInHierarchy_ = true;
    ++alive;
}

GameObject::~GameObject() { --alive; }

int64_t GameObject::AliveCount() { return alive.load(); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having a shown parent. Under a hidden parent only activeSelf_ changes: the
    // result stays false, so no lifecycle call is made until the parent is shown.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk here, which relies on the flags below already agreeing
    // with this one. Code that changes the flags by other means must keep that agreement.
    if (now == activeInHierarchy_) return;
    // Set before the calls below, so a lifecycle call that reads the flag or calls SetActive works
    // from the new state.
    activeInHierarchy_ = now;
    bool live = scene_ && scene_->IsLive();
    if (live) {
        // Index loops: a lifecycle call may add components or children.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (now)
                scene_->ComponentActivated(c);
            else
                scene_->ComponentDeactivated(c);
            // A call above may have flipped this object back; the nested refresh handled it.
            if (activeInHierarchy_ != now) return;
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->RefreshActive(activeInHierarchy_);
        if (activeInHierarchy_ != now) return;
    }
}

GameObject* GameObject::Find(std::string_view relativePath) const {
    const GameObject* at = this;
    // For "Box/ScoreText" the first pass takes "Box" and leaves "ScoreText"; the second finds no
    // slash, takes the rest and leaves nothing. An empty path returns this object itself.
    while (!relativePath.empty()) {
        size_t slash = relativePath.find('/');
        std::string_view part = relativePath.substr(0, slash);
        relativePath =
            slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
        // Empty parts are skipped, so "/Box//ScoreText" finds the same object as "Box/ScoreText".
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        // The first child with the name wins and there is no going back: if two children are
        // called "Box" and only the second holds "ScoreText", the search fails.
        for (const auto& ch : at->children_)
            if (ch->name_ == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) return;
    // Refuse cycles: an object cannot move below itself.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;
    // Holds ownership between leaving the old place and joining the new one.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        self = parent_->DetachChild(this);
    } else if (scene_) {
        auto& roots = scene_->roots_;
        auto it = std::find_if(roots.begin(), roots.end(),
                               [this](const auto& r) { return r.get() == this; });
        if (it == roots.end()) return;
        self = std::move(*it);
        roots.erase(it);
    } else {
        return;  // a free-standing tree's root has no owner to move it from
    }
    if (newParent) {
        newParent->AttachChild(std::move(self));
    } else if (scene_) {
        scene_->AddRoot(std::move(self));
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    // A type that is already set is kept. Otherwise the lookup uses the dynamic type, and an
    // unregistered type leaves the pointer null.
    if (!c->type_) c->type_ = ComponentRegistry::Global().FindByType(std::type_index(typeid(*c)));
    components_.push_back(std::move(component));
    // Runs after the component is stored, so a lifecycle call can already find it through
    // GetComponent.
    if (activeInHierarchy_ && scene_ && scene_->IsLive()) scene_->ComponentActivated(c);
    return c;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->TypeName() == typeName) return c.get();
    return nullptr;
}

std::unique_ptr<GameObject> GameObject::Clone() const {
    auto copy = std::make_unique<GameObject>(name_);
    copy->activeSelf_ = activeSelf_;
    copy->transform_.SetLocalPosition(transform_.localPosition());
    copy->transform_.SetLocalRotation(transform_.localRotation());
    copy->transform_.SetLocalScale(transform_.localScale());
    for (const auto& c : components_) {
        std::unique_ptr<Component> cc = c->Clone();
        // A clone starts its own life: no lifecycle history, no operations bound to the original.
        cc->owner_ = copy.get();
        cc->type_ = c->type_;
        cc->awoken_ = cc->started_ = cc->enabledCalled_ = cc->destroyed_ = false;
        cc->liveIndex_ = -1;
        cc->operations_.clear();
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& ch : children_) {
        auto cc = ch->Clone();
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    // Each child's own Clone refreshed it as if it were a root, so it may be marked shown below a
    // hidden copy. Both steps only settle flags: the copy has no scene, so no lifecycle call is
    // made.
    copy->ClearActiveFlags();
    copy->RefreshActive(true);
    return copy;
}

// The child keeps its scene pointer and active flags, because AttachChild needs them to tell
// whether it changes scene and which lifecycle calls are due.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

GameObject* GameObject::AttachChild(std::unique_ptr<GameObject> child) {
    GameObject* c = child.get();
    c->parent_ = this;
    children_.push_back(std::move(child));
    if (c->scene_ != scene_) {
        // Joining another tree: first leave the old scene's lifecycle, then take part in ours.
        if (c->scene_ && c->scene_->IsLive()) c->RefreshActive(false);
        // With the flags cleared, the refresh below sees a change on every object that ends up
        // shown and so activates its components in the new scene. The hiding above has to come
        // before the scene pointer is replaced, since RefreshActive reports to the scene it finds
        // there.
        c->ClearActiveFlags();
        c->SetSceneRecursive(scene_);
    }
    // Within one scene, a move between two shown parents makes no calls, while a move from a shown
    // parent to a hidden one deactivates the subtree.
    c->RefreshActive(activeInHierarchy_);
    return c;
}

void GameObject::ClearActiveFlags() {
    activeInHierarchy_ = false;
    for (auto& ch : children_) ch->ClearActiveFlags();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& ch : children_) ch->SetSceneRecursive(scene);
}

}  // namespace engine
