// SPDX-License-Identifier: MIT
// Window and GL context creation, full screen, links and the buffer swap. Headless runs differ in
// three places only: the video and audio drivers chosen before SDL starts, no vsync, and links
// that are logged rather than opened.
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/GL.h"
#include "engine/platform/PlatformInternal.h"
#include "engine/platform/WindowIcon.h"
#include "engine/platform/WindowSystemSize.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

std::string SdlError(std::string_view what) {
    std::string s(what);
    s += ": ";
    s += SDL_GetError();
    return s;
}

// Video drivers that draw into memory only: a window there shows on no screen.
bool WindowNobodySees(const char* driver) {
    return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

// The display variables as they are, for a message on why none could be reached.
std::string DisplayNames() {
    std::string s;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!s.empty()) s += ", ";
        const char* value = SDL_getenv(name);
        s += name;
        s += value && *value ? std::string("=") + value : std::string(" unset");
    }
    return s;
}

void ChooseDrivers(bool headless) {
    if (headless) {
        // Override wins over an SDL_VIDEODRIVER variable: a headless run must never open a window.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // A test that wants the audio written to a file sets SDL_AUDIODRIVER=disk itself.
        if (!SDL_GetHint(SDL_HINT_AUDIODRIVER)) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    // Touch and mouse each report once: no synthetic copies of one as the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The accelerometer is read through the sensor API, not as a fake joystick.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    // Android's back key arrives as a key event instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    browser_page::BeforeVideoStarts();
}

void SetContextAttributes(int msaaSamples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        kGLES ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGLMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGLMinor);
    if (!kGLES) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // No depth or stencil: the 3D view is drawn into targets of the renderer's, each with a depth
    // of its own, and the window takes only its colour and the widgets, which test no depth
    // (3.7 MB less at 1280x720).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples > 0 ? msaaSamples : 0);
}

// Frames after a full-screen switch during which the window system may still be resizing.
constexpr int kSizeCheckFrames = 30;

// The asked-for size, shrunk (same shape) to fit the first display's usable area with room left
// for the window's title bar, so a portrait window fits a 768-pixel laptop screen.
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w < 1 || usable.h < 1) return;
    const float room = 0.92f;
    float scale = std::min(
        {1.f, room * float(usable.w) / float(width), room * float(usable.h) / float(height)});
    if (scale >= 1.f) return;
    const int fittedWidth = std::max(1, static_cast<int>(float(width) * scale));
    const int fittedHeight = std::max(1, static_cast<int>(float(height) * scale));
    Log::Info("window " + std::to_string(fittedWidth) + "x" + std::to_string(fittedHeight) +
              " to fit the screen's usable " + std::to_string(usable.w) + "x" +
              std::to_string(usable.h));
    width = fittedWidth;
    height = fittedHeight;
}

const char* GLString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

Platform::Platform() : impl_(std::make_unique<Impl>()) {}

Platform::~Platform() { Shutdown(); }

bool Platform::Init(const PlatformOptions& options) {
    Impl& m = *impl_;
    if (m.initialized) {
        Log::Error("Platform::Init called twice");
        return false;
    }
    if (options.width < 1 || options.height < 1) {
        Log::Error("Platform::Init: window size " + std::to_string(options.width) + "x" +
                   std::to_string(options.height) + " is not positive");
        return false;
    }
    m.headless = options.headless;
    ChooseDrivers(m.headless);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(m.headless ? SdlError("SDL offscreen video did not start")
                              : SdlError("no display could be reached (" + DisplayNames() +
                                         "), so no window can open"));
        SDL_Quit();
        return false;
    }
    if (!m.headless && WindowNobodySees(SDL_GetCurrentVideoDriver())) {
        // SDL falls back to a driver without a screen when it reaches no display. A window
        // asked for that nobody can see is a run nobody can play or end: refuse it.
        Log::Error("no display could be reached (" + DisplayNames() + "), so no window can open");
        SDL_Quit();
        return false;
    }
    if (!m.headless) {
        // Neither is essential: the keyboard stands in for a missing stick or accelerometer.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Info(SdlError("no gamepad support"));
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) Log::Info(SdlError("no sensor support"));
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen && !m.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    int width = options.width, height = options.height;
    // A page sizes the canvas itself.
    if (options.fitToDisplay && !m.headless && !browser_page::PacesFrames())
        FitToDisplay(width, height);

    // Multisampling first; drivers that refuse it fail at the window (GLX visual) or the context.
    int samples = options.msaaSamples > 0 ? options.msaaSamples : 0;
    for (;;) {
        SetContextAttributes(samples);
        m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (m.window) m.context = SDL_GL_CreateContext(m.window);
        if (m.window && m.context) break;
        const std::string why = SdlError(
            m.window ? (kGLES ? "no WebGL 2 context" : "no OpenGL 3.3 core context") : "no window");
        if (m.window) SDL_DestroyWindow(m.window);
        m.window = nullptr;
        if (samples == 0) {
            Log::Error(why);
            SDL_Quit();
            return false;
        }
        Log::Info(why + " with " + std::to_string(samples) + "x multisampling; trying without");
        samples = 0;
    }
    SDL_GL_MakeCurrent(m.window, m.context);
    if (!m.headless && !options.iconFile.empty()) SetWindowIconFromPng(m.window, options.iconFile);

    glGetIntegerv(GL_MAJOR_VERSION, &m.glMajor);
    glGetIntegerv(GL_MINOR_VERSION, &m.glMinor);
    m.glVersion = GLString(GL_VERSION);
    m.glRenderer = GLString(GL_RENDERER);
    if (m.glMajor * 10 + m.glMinor < kGLMajor * 10 + kGLMinor) {
        Log::Error(std::string(kGLES ? "OpenGL ES 3.0 (WebGL 2)" : "OpenGL 3.3 core") +
                   " needed, the driver gave " + m.glVersion);
        SDL_GL_DeleteContext(m.context);
        SDL_DestroyWindow(m.window);
        m.context = nullptr;
        m.window = nullptr;
        SDL_Quit();
        return false;
    }
    m.msaaSamples = 0;
    if (samples > 0) SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &m.msaaSamples);

    m.vsync = false;
    if (options.vsync && !m.headless) {
        // Adaptive vsync first, then plain; some drivers refuse one or both.
        m.vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }

    // SDL2 starts desktop text input by itself; the game asks for it when a field wants typing.
    SDL_StopTextInput();
    browser_page::Install();

    for (int i = 0; !m.headless && i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        m.accelerometer = SDL_SensorOpen(i);
        if (m.accelerometer) {
            m.accelerometerId = SDL_SensorGetInstanceID(m.accelerometer);
            break;
        }
    }
    // Gamepads already plugged in arrive as device-added events on the first PumpEvents.

    m.fullscreen = options.fullscreen;
    m.windowedWidth = width;
    m.windowedHeight = height;
    m.quitRequested = false;
    m.fingerDown = false;
    if (m.fullscreen) m.sizeChecks = kSizeCheckFrames;
    m.ReadSizes();
    m.initialized = true;
    Log::Info("OpenGL " + m.glVersion + " on " + m.glRenderer + ", " +
              std::to_string(m.drawableWidth) + "x" + std::to_string(m.drawableHeight) +
              (m.headless ? " offscreen" : "") + ", MSAA " + std::to_string(m.msaaSamples) +
              (m.vsync ? ", vsync" : ", no vsync") + (m.accelerometer ? ", accelerometer" : ""));
    return true;
}

void Platform::Shutdown() {
    Impl& m = *impl_;
    if (!m.initialized) return;
    if (m.gamepad) SDL_GameControllerClose(m.gamepad);
    if (m.accelerometer) SDL_SensorClose(m.accelerometer);
    SDL_GL_DeleteContext(m.context);
    SDL_DestroyWindow(m.window);
    SDL_Quit();
    *impl_ = Impl{};
}

bool Platform::Initialized() const { return impl_->initialized; }
bool Platform::Headless() const { return impl_->headless; }

void Platform::Impl::ReadSizes() {
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    if (sizeChecks > 0 && QueryWindowSystemSize(window, systemWidth, systemHeight))
        sizeOverride = systemWidth != windowWidth || systemHeight != windowHeight;
    if (sizeOverride) {
        // SDL reports the size it asked for; the window system's is the one being drawn.
        drawableWidth = windowWidth = systemWidth;
        drawableHeight = windowHeight = systemHeight;
    }
}

void Platform::Impl::LeaveRefusedFullscreen() {
    Log::Error("full screen: the window system kept the window at " + std::to_string(systemWidth) +
               "x" + std::to_string(systemHeight) + "; staying in a window");
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, windowedWidth, windowedHeight);
    fullscreen = false;
    sizeChecks = 2;
}

void Platform::FlushDrawing() {
    if (impl_->window) glFlush();
}

void Platform::SwapBuffers() {
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

int Platform::ScreenWidth() const { return impl_->drawableWidth; }
int Platform::ScreenHeight() const { return impl_->drawableHeight; }

void Platform::ResizeWindow(int width, int height) {
    if (!impl_->window || width < 1 || height < 1) return;
    SDL_SetWindowSize(impl_->window, width, height);
    impl_->sizeChecks = std::max(impl_->sizeChecks, 2);
}

bool Platform::Fullscreen() const { return impl_->fullscreen; }

bool Platform::Handheld() {
    const std::string_view system = SDL_GetPlatform();
    return system == "Android" || system == "iOS" || browser_page::Handheld();
}

bool Platform::PacesFrames() const { return browser_page::PacesFrames(); }

void Platform::SetFullscreen(bool on) {
    Impl& m = *impl_;
    if (!m.window || on == m.fullscreen) return;
    // Offscreen there is no screen to fill; the switch is only remembered.
    if (m.headless) {
        m.fullscreen = on;
        return;
    }
    if (on) {
        m.windowedWidth = m.windowWidth;
        m.windowedHeight = m.windowHeight;
    }
    if (SDL_SetWindowFullscreen(m.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error(SdlError(on ? "full screen refused" : "leaving full screen refused"));
        return;
    }
    // SDL keeps the desktop's size after leaving when the window system never resized the
    // window; asking for the old size puts its figure and the window back in step.
    if (!on) SDL_SetWindowSize(m.window, m.windowedWidth, m.windowedHeight);
    m.fullscreen = on;
    m.sizeChecks = kSizeCheckFrames;
}

void Platform::OpenURL(std::string_view url) {
    if (url.empty()) {
        Log::Error("OpenURL: empty link");
        return;
    }
    const std::string link(url);
    Log::Info("OpenURL: " + link);
    if (impl_->headless) return;
    if (SDL_OpenURL(link.c_str()) != 0) Log::Error(SdlError("OpenURL failed for " + link));
}

void Platform::RequestQuit() { impl_->quitRequested = true; }
bool Platform::QuitRequested() const { return impl_->quitRequested; }

void Platform::StartTextInput() {
    if (impl_->initialized && !browser_page::StartTextInput()) SDL_StartTextInput();
}

void Platform::StopTextInput() {
    if (impl_->initialized && !browser_page::StopTextInput()) SDL_StopTextInput();
}

int Platform::GLMajorVersion() const { return impl_->glMajor; }
int Platform::GLMinorVersion() const { return impl_->glMinor; }
std::string Platform::GLVersionString() const { return impl_->glVersion; }
std::string Platform::GLRenderer() const { return impl_->glRenderer; }
int Platform::MsaaSamples() const { return impl_->msaaSamples; }
bool Platform::VsyncOn() const { return impl_->vsync; }

}  // namespace engine
