// SPDX-License-Identifier: MIT
// Internal to engine/platform: the SDL state behind Platform, shared by Platform.cpp (window,
// context, links) and PlatformEvents.cpp (turning SDL events into InputState).
#pragma once

#include "engine/platform/Platform.h"

#include <SDL.h>

#include <string>

namespace engine {

struct Platform::Impl {
    bool initialized = false;
    bool headless = false;
    bool fullscreen = false;
    bool quitRequested = false;
    bool vsync = false;

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int glMajor = 0;
    int glMinor = 0;
    int msaaSamples = 0;
    std::string glVersion;
    std::string glRenderer;

    int drawableWidth = 0;
    int drawableHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;

    // The window's size before full screen, put back on leaving it.
    int windowedWidth = 0;
    int windowedHeight = 0;
    // While above zero (frames left), every size reading is checked against the window system
    // (WindowSystemSize.h); set by full-screen switches and size events.
    int sizeChecks = 0;
    // The window system's size disagreed with SDL's at the last check: its size is used.
    bool sizeOverride = false;
    int systemWidth = 0;
    int systemHeight = 0;

    SDL_Sensor* accelerometer = nullptr;
    SDL_SensorID accelerometerId = -1;
    SDL_GameController* gamepad = nullptr;
    SDL_JoystickID gamepadId = -1;

    // The first finger down is the primary pointer until it lifts.
    bool fingerDown = false;
    SDL_FingerID primaryFinger = 0;

    void ReadSizes();
    // At the end of the checks after a switch into full screen that the window system ignored.
    void LeaveRefusedFullscreen();
    void HandleEvent(const SDL_Event& e, InputState& state, Platform& platform);
};

}  // namespace engine
