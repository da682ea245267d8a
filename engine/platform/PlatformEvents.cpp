// SPDX-License-Identifier: MIT
// SDL events into the frame's InputState: the mouse and the first finger as one pointer, the
// game's keys by scancode (so A/D sit under the same fingers on every layout), typed text, the
// gamepad's left stick, the accelerometer, size changes, F11, F12 and window close.
#include "engine/core/Mathf.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/PlatformInternal.h"

#include <algorithm>

#include <cmath>
#include <optional>

namespace engine {
namespace {

// Drains SDL's event queue once per frame into the caller's InputState. PumpEvents refreshes the
// window and drawable sizes, passes each queued event to HandleEvent, which scales positions by
// those sizes, then settles size changes once the queue is empty. What must outlast a frame, such
// as the primary finger, the open gamepad and the size-check countdown, lives in Impl. KeyOf
// filters presses and releases alike, so a key it doesn't list reaches the state in neither
// direction.
std::optional<Key> KeyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_AC_BACK: return Key::Back;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_KP_ENTER: return Key::KpEnter;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_D: return Key::D;
        default: return std::nullopt;
    }
}

}  // namespace

void Platform::PumpEvents(InputState& state) {
    state.BeginFrame();
    Impl& m = *impl_;
    if (!m.initialized) return;
    // Read before the queue is drained, because HandleEvent converts pointer positions with these
    // sizes.
    m.ReadSizes();
    SDL_Event e;
    while (SDL_PollEvent(&e)) m.HandleEvent(e, state, *this);
    m.ReadSizes();
    // Counts down one per frame: a size event setting 2 leaves 1 after this frame and 0 after the
    // next. Only at 0, with the window system still disagreeing, is full screen given up, so a
    // slow switch gets time to finish.
    if (m.sizeChecks > 0 && --m.sizeChecks == 0 && m.sizeOverride && m.fullscreen)
        m.LeaveRefusedFullscreen();
    state.tilt.hasSensor = m.accelerometer != nullptr;
    browser_page::Poll(state);
    // Compared with what the state last held, so several size changes within one frame raise a
    // single resize.
    if (m.drawableWidth != state.screenWidth || m.drawableHeight != state.screenHeight) {
        state.resized = true;
        state.screenWidth = m.drawableWidth;
        state.screenHeight = m.drawableHeight;
    }
}

void Platform::Impl::HandleEvent(const SDL_Event& e, InputState& state, Platform& platform) {
    const float h = static_cast<float>(drawableHeight);
    // Mouse coordinates are window points; the pointer is in drawable pixels.
    auto mousePoint = [&](int x, int y) {
        // A 1080-pixel drawable in a 540-point window gives a factor of 2, so x = 100 becomes 200.
        // A zero window size falls back to 1 to avoid dividing by zero.
        const float sx = windowWidth > 0 ? float(drawableWidth) / float(windowWidth) : 1.f;
        const float sy = windowHeight > 0 ? float(drawableHeight) / float(windowHeight) : 1.f;
        return Vector2{float(x) * sx, float(y) * sy};
    };
    // SDL gives finger positions as fractions of the window: 0.5 across a 1080-pixel drawable is
    // 540.
    auto fingerPoint = [&](float nx, float ny) {
        return Vector2{nx * float(drawableWidth), ny * float(drawableHeight)};
    };

    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: quitRequested = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The larger value wins, so a size event can't shorten a longer countdown already
                // running.
                sizeChecks = std::max(sizeChecks, 2);
                // Later events in the same queue are then scaled by the new size.
                ReadSizes();
            }
            break;

        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report touches as mouse events; dropping those keeps one tap from
            // pressing twice, since the finger cases handle it.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                state.PressPointer(mousePoint(e.button.x, e.button.y), h);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                state.ReleasePointer(mousePoint(e.button.x, e.button.y), h);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                state.MovePointer(mousePoint(e.motion.x, e.motion.y), h);
            break;

        case SDL_FINGERDOWN:
            // Further fingers are ignored while the primary is down, and one still resting when it
            // lifts doesn't take over: that needs a new touch.
            if (!fingerDown) {
                fingerDown = true;
                primaryFinger = e.tfinger.fingerId;
                state.PressPointer(fingerPoint(e.tfinger.x, e.tfinger.y), h, PointerKind::Touch);
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown && e.tfinger.fingerId == primaryFinger)
                state.MovePointer(fingerPoint(e.tfinger.x, e.tfinger.y), h, PointerKind::Touch);
            break;
        case SDL_FINGERUP:
            if (fingerDown && e.tfinger.fingerId == primaryFinger) {
                fingerDown = false;
                state.ReleasePointer(fingerPoint(e.tfinger.x, e.tfinger.y), h, PointerKind::Touch);
            }
            break;

        case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
                // Key repeat is skipped, or holding F11 would keep flipping the mode.
                if (!e.key.repeat && !headless) platform.ToggleFullscreen();
            } else if (e.key.keysym.scancode == SDL_SCANCODE_F12) {
                if (!e.key.repeat) state.screenshotAsked = true;
            } else if (auto key = KeyOf(e.key.keysym.scancode)) {
                state.PressKey(*key, e.key.repeat != 0);
            }
            break;
        case SDL_KEYUP:
            if (auto key = KeyOf(e.key.keysym.scancode)) state.ReleaseKey(*key);
            break;
        case SDL_TEXTINPUT: state.AddText(e.text.text); break;

        case SDL_CONTROLLERDEVICEADDED:
            // The first pad wins; one added while it is open is not opened here.
            if (!gamepad) {
                gamepad = SDL_GameControllerOpen(e.cdevice.which);  // device index here
                if (gamepad)
                    gamepadId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gamepad));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (gamepad && e.cdevice.which == gamepadId) {  // instance id here
                SDL_GameControllerClose(gamepad);
                gamepad = nullptr;
                gamepadId = -1;
                // A removed pad sends no more axis events, so its last tilt would otherwise stay
                // in force.
                state.tilt.gamepadActive = false;
                state.tilt.gamepadX = 0;
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (gamepad && e.caxis.which == gamepadId &&
                e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // The axis runs from -32768 to 32767, so full left comes out just below -1 and
                // needs the clamp.
                const float v = Mathf::Clamp(float(e.caxis.value) / 32767.f, -1.f, 1.f);
                // Past the dead zone the value isn't rescaled: it steps from 0 straight to the
                // threshold or beyond.
                state.tilt.gamepadActive = std::fabs(v) >= kGamepadDeadZone;
                state.tilt.gamepadX = state.tilt.gamepadActive ? v : 0.f;
            }
            break;

        case SDL_SENSORUPDATE:
            if (accelerometer && e.sensor.which == accelerometerId) {
                state.tilt.sensorX = TiltFromAccelerometerX(e.sensor.data[0]);
            }
            break;
        default: break;
    }
}

}  // namespace engine
