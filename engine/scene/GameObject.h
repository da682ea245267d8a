// SPDX-License-Identifier: MIT
// A named object of the scene tree: its own active flag, its parent and ordered children (which
// it owns), its transform and its components (which it owns). Showing and hiding an object runs
// the lifecycle calls of every component below it when the object belongs to a live scene; an
// object tree still being built (a scene loading in the background, a clone not yet attached)
// makes no calls until it joins one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    // Objects alive in the process, in every scene and none (tests check that a scene that
    // has gone took its objects with it).
    static int64_t AliveCount();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // Show or hide this object (and with it everything below it).
    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    GameObject* parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t i) const { return children_[i].get(); }
    // The descendant at a relative path ("Box/ScoreText"), whether shown or not; nullptr if none.
    GameObject* Find(std::string_view relativePath) const;
    // Moves this object under `newParent` (nullptr: a root of its scene). The local position,
    // rotation and scale are kept as they are, so the world pose follows the new parent.
    void SetParent(GameObject* newParent);
    // "LevelParent/Ball/trail": the names from the root down.
    std::string Path() const;

    // Adds a component; lifecycle calls follow the object's state.
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : children_) ch->GetComponentsInChildren(out);
    }
    // The first component whose registered type name is `typeName`.
    Component* GetComponent(std::string_view typeName) const;
    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t i) const { return components_[i].get(); }

    // A deep copy of this object, its subtree and its components, not yet in any scene.
    std::unique_ptr<GameObject> Clone() const;

    // Removes and returns a child (for re-parenting across trees); nullptr if not a child.
    std::unique_ptr<GameObject> DetachChild(GameObject* child);
    // Appends a child and returns it; the child keeps its local values.
    GameObject* AttachChild(std::unique_ptr<GameObject> child);

private:
    friend class Scene;

    // Recomputes activeInHierarchy below this object and makes the lifecycle calls.
    void RefreshActive(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    // Marks the subtree hidden without lifecycle calls, before it joins a tree afresh.
    void ClearActiveFlags();

    std::string name_;
    Transform transform_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
