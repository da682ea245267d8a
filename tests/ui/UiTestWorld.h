// SPDX-License-Identifier: MIT
// A small running world for widget tests: the real main loop on a fixed clock, the real widget
// system, a scene built from JSON text, and scripted pointer and key input applied at the start
// of the next frame. Widgets are pressed by scene path, at the centre the layout gave them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

class UiTestWorld {
public:
    // `sceneJson` is a scene file's text; `draw` needs a current GL context.
    explicit UiTestWorld(const std::string& sceneJson, int width = 540, int height = 960,
                         bool draw = false);
    ~UiTestWorld();

    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }
    Engine& engine() { return *engine_; }
    UiSystem& ui() { return *ui_; }
    Scene& scene() { return *engine_->scene(); }

    GameObject* Find(const std::string& path) const;
    template <class T>
    T* Get(const std::string& path) const {
        GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    void Frame(int count = 1);
    // The window takes this size from the next frame on.
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Pointer at a point in pixels from the top-left, on the next frame.
    void Press(Vector2 topLeft, PointerKind kind = PointerKind::Mouse);
    void Move(Vector2 topLeft, PointerKind kind = PointerKind::Mouse);
    void Release(Vector2 topLeft, PointerKind kind = PointerKind::Mouse);
    // The centre of the shown widget at `path`, pixels from the top-left (fails the test if none).
    Vector2 CenterOf(const std::string& path);
    // Press on one widget and release on another (or the same), a frame each.
    void Tap(const std::string& path) { PressAndRelease(path, path); }
    void PressAndRelease(const std::string& pressPath, const std::string& releasePath);
    // Typed text arrives on the next frame.
    void Type(const std::string& utf8);
    // A key goes down on the next frame (which runs here) and up on the one after.
    void Key(engine::Key key);

private:
    void Queue(std::function<void(InputState&)> action) { pending_.push_back(std::move(action)); }

    ComponentRegistry registry_;
    std::unique_ptr<Engine> engine_;
    UiSystem* ui_ = nullptr;
    std::vector<std::function<void(InputState&)>> pending_;
    int width_, height_;
    bool ok_ = false;
    std::string error_;
};

}  // namespace engine::test
