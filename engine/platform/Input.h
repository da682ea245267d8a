// SPDX-License-Identifier: MIT
// Input gathered once per frame: the primary pointer, the few keys the game reads, typed text,
// the tilt and the screen size. Platform::PumpEvents fills an InputState from SDL events; a
// ScriptedInput (InputScript.h) and tests fill the same struct directly, so every run sees input
// through one path. `Input` and `Screen` are the read-only faces components use, like `Time`.
#pragma once

#include "engine/core/Vector.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Platform;

// The keys the game and the engine react to. Back is the Android back key (SDL's AC_BACK).
enum class Key : uint8_t { Escape, Back, Return, KpEnter, Backspace, Left, Right, A, D, Count };
constexpr int kKeyCount = static_cast<int>(Key::Count);

struct KeyState {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
};

// What drives the primary pointer. A mouse stays over whatever it points at between clicks; a
// finger lifted from the screen points at nothing.
enum class PointerKind : uint8_t { Mouse, Touch };

// The primary pointer: the left mouse button or the first finger on the screen.
struct PointerState {
    bool held = false;
    bool pressed = false;                   // went down this frame
    bool released = false;                  // went up this frame
    PointerKind kind = PointerKind::Mouse;  // of the last event that placed it
    // Nothing is under a finger that is off the screen (a mouse is always somewhere).
    bool PointsAtNothing() const { return kind == PointerKind::Touch && !held && !released; }
    // Pixels from the bottom-left corner of the drawable (x right, y up).
    Vector2 position;
    // The same point in pixels from the top-left corner (y down), as widgets lay themselves out.
    Vector2 positionTopLeft;
};

// The tilt sensor's X component in units of standard gravity (1 = 9.80665 m/s^2), positive with
// the device's right edge lowered. Sources, first that applies wins: a script's value, a real
// accelerometer, a gamepad's left stick, the keyboard emulation (arrows and A/D).
struct TiltState {
    float x = 0;                    // the resolved value components read
    std::optional<float> scripted;  // set by a script's `tilt G`; holds until changed
    bool hasSensor = false;
    float sensorX = 0;
    bool gamepadActive = false;  // the stick is out of its dead zone
    float gamepadX = 0;
    float emulated = 0;  // eased towards -1, 0 or +1 by the held keys
};

struct InputState {
    int screenWidth = 0;  // drawable pixels
    int screenHeight = 0;
    bool resized = false;          // the drawable size changed this frame
    bool screenshotAsked = false;  // the player asked for a screenshot this frame (F12)

    PointerState pointer;
    std::array<KeyState, kKeyCount> keys{};
    TiltState tilt;

    bool textInputActive = false;  // between StartTextInput and StopTextInput
    std::string text;              // UTF-8 typed this frame
    int backspaces = 0;            // Backspace presses this frame, auto-repeats included
    bool textDone = false;         // Return / keypad Enter while text input is active

    // Clears this frame's edges (pressed, released, key down/up, text); held states stay.
    void BeginFrame();

    // Pointer changes at a point given in pixels from the top-left; `screenHeight` (pixels) turns
    // it into the bottom-left form. A press while held, or a release while not held, only moves.
    void PressPointer(Vector2 topLeft, float screenHeight, PointerKind kind = PointerKind::Mouse);
    void MovePointer(Vector2 topLeft, float screenHeight, PointerKind kind = PointerKind::Mouse);
    void ReleasePointer(Vector2 topLeft, float screenHeight, PointerKind kind = PointerKind::Mouse);

    // `repeat` marks the keyboard's auto-repeat: it counts as another Backspace, never as a new
    // down edge.
    void PressKey(Key key, bool repeat = false);
    void ReleaseKey(Key key);
    void AddText(std::string_view utf8) { text += utf8; }

    // Eases the keyboard tilt and resolves `tilt.x`; call once per frame after all input of the
    // frame is in. `unscaledDeltaTime` in seconds (usually 1/60).
    void UpdateTilt(float unscaledDeltaTime);

    const KeyState& Of(Key key) const { return keys[static_cast<int>(key)]; }
};

// An accelerometer's X reading (m/s^2, as SDL gives it: the reaction to gravity, pointing up)
// as the tilt X in g. With the right edge lowered the device's +X axis points partly down, so the
// reading is negative and the tilt positive.
constexpr float TiltFromAccelerometerX(float metersPerSecond2) {
    return -metersPerSecond2 / 9.80665f;
}

// Seconds for the keyboard tilt to close 63% of the gap to its target (about 0.5 s to settle).
constexpr float kTiltEmulationTimeConstant = 0.1f;
// Gamepad stick values below this magnitude (of 1) count as centred.
constexpr float kGamepadDeadZone = 0.15f;

// Read-only access to the input of the running engine. Unbound, everything reads as idle.
class Input {
public:
    // `platform` may be null (tests, scripted runs without a window): text input then only
    // flips the state's flag.
    static void Bind(InputState* state, Platform* platform = nullptr) {
        state_ = state;
        platform_ = platform;
    }
    static InputState* Bound() { return state_; }
    static Platform* BoundPlatform() { return platform_; }

    static bool pointerPressed() { return state_ && state_->pointer.pressed; }
    static bool pointerHeld() { return state_ && state_->pointer.held; }
    static bool pointerReleased() { return state_ && state_->pointer.released; }
    // Pixels from the bottom-left corner.
    static Vector2 pointerPosition() { return state_ ? state_->pointer.position : Vector2{}; }
    // Pixels from the top-left corner.
    static Vector2 pointerPositionTopLeft() {
        return state_ ? state_->pointer.positionTopLeft : Vector2{};
    }

    // Tilt X in units of standard gravity, positive with the right edge lowered.
    static float tiltX() { return state_ ? state_->tilt.x : 0.f; }
    // Whether a real tilt sensor is there (a phone, a tablet); without one the tilt comes from
    // the keys or a gamepad's stick.
    static bool hasTiltSensor() { return state_ && state_->tilt.hasSensor; }

    static bool GetKey(Key k) { return state_ && state_->Of(k).held; }
    static bool GetKeyDown(Key k) { return state_ && state_->Of(k).down; }
    static bool GetKeyUp(Key k) { return state_ && state_->Of(k).up; }
    // The back key (Escape, or Android's back) went up this frame.
    static bool backReleased() { return GetKeyUp(Key::Escape) || GetKeyUp(Key::Back); }
    // Return or keypad Enter went down this frame.
    static bool submitPressed() { return GetKeyDown(Key::Return) || GetKeyDown(Key::KpEnter); }

    static std::string_view text() { return state_ ? std::string_view(state_->text) : ""; }
    static bool backspacePressed() { return state_ && state_->backspaces > 0; }
    static int backspaceCount() { return state_ ? state_->backspaces : 0; }
    // The on-screen keyboard's done key (or Return) ended editing this frame.
    static bool keyboardDone() { return state_ && state_->textDone; }
    static bool textInputActive() { return state_ && state_->textInputActive; }
    // Starts or stops text input; on touch devices this shows or hides the on-screen keyboard.
    static void StartTextInput();
    static void StopTextInput();

private:
    static inline InputState* state_ = nullptr;
    static inline Platform* platform_ = nullptr;
};

// Read-only screen facts and the full-screen switch.
class Screen {
public:
    static int width() { return Input::Bound() ? Input::Bound()->screenWidth : 0; }
    static int height() { return Input::Bound() ? Input::Bound()->screenHeight : 0; }
    static bool fullScreen();
    static void setFullScreen(bool on);
    // Running on a phone or tablet rather than a desktop.
    static bool handheld();
};

}  // namespace engine
