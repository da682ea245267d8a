// SPDX-License-Identifier: MIT
// The window, its OpenGL 3.3 core context and the system's events, through SDL2. One Platform
// per process. Headless runs use SDL's offscreen video driver: a real GL context over EGL with no
// display, no audio device, and links logged instead of opened. Everything that draws includes
// engine/platform/GL.h; input reaches the game through InputState (Input.h).
#pragma once

#include "engine/platform/Input.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct PlatformOptions {
    int width = 540;  // window size in pixels (points on high-DPI screens)
    int height = 960;
    bool fullscreen = false;
    // Shrinks the window (same shape) to fit the display's usable area when it is larger.
    bool fitToDisplay = false;
    bool headless = false;
    std::string title = "Plovarn";
    std::string iconFile;  // a PNG the window shows as its icon; empty, or headless: none
    int msaaSamples = 4;   // multisampling asked for; falls back to none when refused; 0 = off
    bool vsync = true;     // ignored headless, where frames run as fast as they can
};

class Platform {
public:
    Platform();
    ~Platform();  // shuts down if Init succeeded
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Opens the window and makes its GL context current. False, with the reason logged, when no
    // window or no GL 3.3 core context can be had, and when a window is asked for but no display
    // can be reached (SDL would fall back to drawing into memory, where nobody sees it). Audio is left to the audio layer, but headless
    // runs select SDL's "dummy" audio driver unless SDL_AUDIODRIVER (variable or hint) is set.
    bool Init(const PlatformOptions& options);
    // Closes the window and SDL itself (all subsystems): the last engine part to shut down.
    void Shutdown();
    bool Initialized() const;
    bool Headless() const;

    // Starts the frame's input (InputState::BeginFrame, harmless if the caller already did),
    // then applies every pending SDL event: pointer, keys, text, gamepad stick, accelerometer,
    // drawable size, F11 (full screen), F12 (screenshot asked) and window close (quit
    // requested). Scripted input goes in after this, UpdateTilt last.
    void PumpEvents(InputState& state);
    // Hands the frame's drawing to the GL to carry out (a software GL then rasterises it on
    // its threads) without waiting for it, so the wait for the frame's time overlaps it.
    void FlushDrawing();
    void SwapBuffers();

    // Drawable size in pixels, as the window system has it (not the size asked for); equals the
    // window size except on high-DPI screens.
    int ScreenWidth() const;
    int ScreenHeight() const;
    // Resizes the window (pixels); the new drawable size shows in the next PumpEvents.
    void ResizeWindow(int width, int height);
    bool Fullscreen() const;
    void SetFullscreen(bool on);  // desktop-sized borderless; headless only remembers it
    void ToggleFullscreen() { SetFullscreen(!Fullscreen()); }
    // A phone or tablet (where leaving full screen shows the system's status bar), not a desktop.
    static bool Handheld();
    // True where the host paces the frames (a browser's display refresh calls each one), so the
    // program must not wait for a frame's time itself.
    bool PacesFrames() const;

    // Opens a link in the system's browser or the app that handles it. Headless runs log
    // "OpenURL: <url>" (information) and open nothing; a failure is logged as an error.
    void OpenURL(std::string_view url);

    void RequestQuit();
    bool QuitRequested() const;

    // SDL_StartTextInput / SDL_StopTextInput; Input::StartTextInput calls these.
    void StartTextInput();
    void StopTextInput();

    // What the context turned out to be.
    int GLMajorVersion() const;
    int GLMinorVersion() const;
    std::string GLVersionString() const;  // GL_VERSION
    std::string GLRenderer() const;       // GL_RENDERER
    int MsaaSamples() const;              // 0 when multisampling was refused
    bool VsyncOn() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
