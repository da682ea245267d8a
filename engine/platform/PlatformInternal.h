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

    SDL_Sensor* accelerometer = nullptr;
    SDL_SensorID accelerometerId = -1;
    SDL_GameController* gamepad = nullptr;
    SDL_JoystickID gamepadId = -1;

    // The first finger down is the primary pointer until it lifts.
    bool fingerDown = false;
    SDL_FingerID primaryFinger = 0;

    void ReadSizes();
    void HandleEvent(const SDL_Event& e, InputState& state, Platform& platform);
};

}  // namespace engine
