// SPDX-License-Identifier: MIT
// The widget test world; see UiTestWorld.h.
#include "tests/ui/UiTestWorld.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneFile.h"

namespace engine::test {

// Builds an engine on a fixed clock with one UiSystem, loads the scene text and runs a first
// frame, so widgets have positions before a test asks for them. Input calls only queue actions;
// the input source installed here applies them in order when a later frame polls it. A scene that
// fails to parse leaves ok_ false and error_ set, with no scene in the engine.
UiTestWorld::UiTestWorld(const std::string& sceneJson, int width, int height, bool draw)
    : width_(width), height_(height) {
    RegisterUiComponents(registry_);
    Engine::Config config;
    config.clockSource = Clock::Source::Fixed;
    config.registry = &registry_;
    engine_ = std::make_unique<Engine>(config);
    engine_->SetScreenSize(width, height);
    UiSystemOptions options;
    options.fontPath = PLOVARN_TEST_FONT;
    options.draw = draw;
    ui_ = static_cast<UiSystem*>(engine_->AddSystem(std::make_unique<UiSystem>(options)));
    engine_->SetInputSource([this](InputState& in, uint64_t) {
        in.screenWidth = width_;
        in.screenHeight = height_;
        // The list is moved out first, so an action queued while these run waits for the next
        // frame, and none is applied twice.
        auto actions = std::move(pending_);
        pending_.clear();
        for (auto& a : actions) a(in);
    });
    SceneLoadResult r = ParseScene(sceneJson, "test", "test scene", registry_);
    if (!r.scene) {
        error_ = r.error;
        return;
    }
    engine_->SetScene(std::move(r.scene));
    ok_ = true;
    Frame();  // lays everything out once
}

UiTestWorld::~UiTestWorld() = default;

GameObject* UiTestWorld::Find(const std::string& path) const {
    return engine_->scene() ? engine_->scene()->FindAny(path) : nullptr;
}

void UiTestWorld::Frame(int count) {
    for (int i = 0; i < count; ++i) engine_->Frame();
}

void UiTestWorld::Press(Vector2 p, PointerKind kind) {
    // The height is captured when the press is queued, so a later Resize does not alter it.
    Queue([p, kind, h = height_](InputState& in) { in.PressPointer(p, float(h), kind); });
}
void UiTestWorld::Move(Vector2 p, PointerKind kind) {
    Queue([p, kind, h = height_](InputState& in) { in.MovePointer(p, float(h), kind); });
}
void UiTestWorld::Release(Vector2 p, PointerKind kind) {
    Queue([p, kind, h = height_](InputState& in) { in.ReleasePointer(p, float(h), kind); });
}

Vector2 UiTestWorld::CenterOf(const std::string& path) {
    auto c = ui_->WidgetCenterTopLeft(path);
    EXPECT_TRUE(c.has_value()) << "no shown widget at " << path;
    // The expectation does not stop the test, so a missing widget yields a point far off the
    // screen.
    return c.value_or(Vector2{-1000, -1000});
}

void UiTestWorld::PressAndRelease(const std::string& pressPath, const std::string& releasePath) {
    Vector2 a = CenterOf(pressPath);
    Press(a);
    Frame();
    Vector2 b = CenterOf(releasePath);
    // The release centre is looked up after the press frame, in case the layout moved. Equal
    // centres skip the move, so a plain tap takes two frames and a drag three.
    if (b.x != a.x || b.y != a.y) {
        Move(b);
        Frame();
    }
    Release(b);
    Frame();
}

void UiTestWorld::Type(const std::string& utf8) {
    Queue([utf8](InputState& in) { in.AddText(utf8); });
}

void UiTestWorld::Key(engine::Key key) {
    Queue([key](InputState& in) { in.PressKey(key); });
    Frame();
    // The release only waits in the queue; the caller's next Frame applies it.
    Queue([key](InputState& in) { in.ReleaseKey(key); });
}

}  // namespace engine::test
