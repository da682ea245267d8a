// SPDX-License-Identifier: MIT
// The per-frame input state's edges, the keyboard tilt emulation and the faces' calls that reach
// the window system.
#include "engine/platform/Input.h"

#include "engine/core/Mathf.h"
#include "engine/platform/Platform.h"

#include <cmath>

namespace engine {

void InputState::BeginFrame() {
    resized = false;
    screenshotAsked = false;
    pointer.pressed = false;
    pointer.released = false;
    for (KeyState& k : keys) {
        k.down = false;
        k.up = false;
    }
    text.clear();  // keeps its capacity: no allocation in steady state
    backspaces = 0;
    textDone = false;
}

namespace {
void PlacePointer(PointerState& p, Vector2 topLeft, float screenHeight, PointerKind kind) {
    p.positionTopLeft = topLeft;
    p.position = {topLeft.x, screenHeight - topLeft.y};
    p.kind = kind;
}
}  // namespace

void InputState::PressPointer(Vector2 topLeft, float screenHeight, PointerKind kind) {
    PlacePointer(pointer, topLeft, screenHeight, kind);
    if (!pointer.held) {
        pointer.held = true;
        pointer.pressed = true;
    }
}

void InputState::MovePointer(Vector2 topLeft, float screenHeight, PointerKind kind) {
    PlacePointer(pointer, topLeft, screenHeight, kind);
}

void InputState::ReleasePointer(Vector2 topLeft, float screenHeight, PointerKind kind) {
    PlacePointer(pointer, topLeft, screenHeight, kind);
    if (pointer.held) {
        pointer.held = false;
        pointer.released = true;
    }
}

void InputState::PressKey(Key key, bool repeat) {
    KeyState& k = keys[static_cast<int>(key)];
    if (key == Key::Backspace) ++backspaces;
    if (repeat || k.held) return;
    k.held = true;
    k.down = true;
    // Return ends editing: on touch devices the on-screen keyboard's done key arrives as Return.
    if ((key == Key::Return || key == Key::KpEnter) && textInputActive) textDone = true;
}

void InputState::ReleaseKey(Key key) {
    KeyState& k = keys[static_cast<int>(key)];
    if (!k.held) return;
    k.held = false;
    k.up = true;
}

void InputState::UpdateTilt(float unscaledDeltaTime) {
    // A and D type letters while text input runs, so only the arrows tilt then.
    const bool letters = !textInputActive;
    const bool right = Of(Key::Right).held || (letters && Of(Key::D).held);
    const bool left = Of(Key::Left).held || (letters && Of(Key::A).held);
    const float target = (right ? 1.f : 0.f) - (left ? 1.f : 0.f);

    // Exponential easing: smooth, never overshoots, and independent of the frame rate.
    const float dt = unscaledDeltaTime > 0 ? unscaledDeltaTime : 0.f;
    const float keep = std::exp(-dt / kTiltEmulationTimeConstant);
    tilt.emulated = target + (tilt.emulated - target) * keep;
    // Snap the tail so a released key gives exactly 0 (steering must not creep).
    if (std::fabs(tilt.emulated - target) < 1e-4f) tilt.emulated = target;

    if (tilt.scripted) {
        tilt.x = *tilt.scripted;
    } else if (tilt.hasSensor) {
        tilt.x = tilt.sensorX;
    } else if (tilt.gamepadActive) {
        tilt.x = Mathf::Clamp(tilt.gamepadX, -1.f, 1.f);
    } else {
        tilt.x = tilt.emulated;
    }
}

void Input::StartTextInput() {
    if (state_) state_->textInputActive = true;
    if (platform_) platform_->StartTextInput();
}

void Input::StopTextInput() {
    if (state_) state_->textInputActive = false;
    if (platform_) platform_->StopTextInput();
}

bool Screen::fullScreen() { return Input::BoundPlatform() && Input::BoundPlatform()->Fullscreen(); }

void Screen::setFullScreen(bool on) {
    if (Input::BoundPlatform()) Input::BoundPlatform()->SetFullscreen(on);
}

bool Screen::handheld() { return Platform::Handheld(); }

}  // namespace engine
