// SPDX-License-Identifier: MIT
// The real platform, offscreen: a GL 3.3 core context comes up with no display, a cleared colour
// reads back from its pixels, size changes are noticed, and SDL's events land in InputState with
// the pointer flipped to bottom-left pixels.
#include "engine/core/Log.h"
#include "engine/platform/GL.h"
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace engine {
namespace {

// Runs the platform with no display and checks both what it draws and how it turns SDL events into
// input. The first fixture starts it once per sample count and asks OpenGL directly about the
// context and a cleared pixel. The second starts it without multisampling and pumps once, after
// which its tests push hand-made SDL events and call PumpEvents to move them into an InputState,
// or into the platform's own quit flag. The closing tests build their own platforms to check
// driver choice and refused starts. Where no offscreen context can be had, tests skip rather than
// fail.
class HeadlessPlatform : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        PlatformOptions o;
        o.width = 64;
        o.height = 48;
        o.headless = true;
        o.msaaSamples = GetParam();
        // Capturing has to begin before Init, so that the lines it logs while failing can be shown
        // as the reason for the skip.
        LogCapture log;
        if (!platform.Init(o)) {
            std::string lines;
            for (const auto& l : log.Lines()) lines += l + "\n";
            GTEST_SKIP() << "SDL's offscreen driver gave no GL context here:\n" << lines;
        }
    }

    Platform platform;
};

TEST_P(HeadlessPlatform, GivesACoreContextOfAtLeast33) {
    std::cout << "GL_VERSION " << platform.GLVersionString() << "\nGL_RENDERER "
              << platform.GLRenderer() << "\nMSAA " << platform.MsaaSamples() << "\n";
    // Major and minor are folded into one number so that a single comparison orders versions: 3.3
    // gives 33 and passes, 3.2 gives 32 and fails, 4.1 gives 41 and passes.
    EXPECT_GE(platform.GLMajorVersion() * 10 + platform.GLMinorVersion(), 33);
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_FALSE(platform.VsyncOn()) << "headless frames must not wait for a display";
    EXPECT_EQ(platform.ScreenWidth(), 64);
    EXPECT_EQ(platform.ScreenHeight(), 48);
}

TEST_P(HeadlessPlatform, ClearedColourReadsBack) {
    glViewport(0, 0, 64, 48);
    glClearColor(0.25f, 0.5f, 0.75f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char px[4] = {};
    // The pixel is read before SwapBuffers, because the back buffer's contents are undefined after
    // a swap. Which pixel is read does not matter, as the clear fills the whole target.
    glReadPixels(10, 20, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Channels are stored as value times 255: 0.25 gives 63.75, 0.5 gives 127.5 and 0.75 gives
    // 191.25. A driver may round the half either way, hence the tolerance of 1.
    EXPECT_NEAR(px[0], 64, 1);
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_NEAR(px[2], 191, 1);
    EXPECT_EQ(px[3], 255);

    // Core-profile objects work (no VAO, no drawing in core).
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    EXPECT_NE(vao, 0u);
    glDeleteVertexArrays(1, &vao);
    platform.SwapBuffers();
}

INSTANTIATE_TEST_SUITE_P(Multisampling, HeadlessPlatform, testing::Values(4, 0),
                         [](const testing::TestParamInfo<int>& i) {
                             // GoogleTest wants unique suffixes made of letters, digits and
                             // underscores, so the two runs end in Msaa4 and Msaa0.
                             return "Msaa" + std::to_string(i.param);
                         });

// Pushes an event as if the system had sent it.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse helper
// above, which takes whole pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class HeadlessEvents : public testing::Test {
protected:
    void SetUp() override {
        PlatformOptions o;
        o.width = 64;
        o.height = 48;
        o.headless = true;
        o.msaaSamples = 0;
        if (!platform.Init(o)) GTEST_SKIP() << "no offscreen GL context";
        platform.PumpEvents(state);  // drain the window's own start-up events
    }

    Platform platform;
    InputState state;
};

// SetUp has already pumped into `state`, yet a new InputState must still be told the size. The
// flag therefore depends on what the given InputState last saw, and it drops on the next pump if
// nothing changed.
TEST_F(HeadlessEvents, FirstPumpReportsTheSizeAndResizesAreNoticed) {
    InputState fresh;
    platform.PumpEvents(fresh);
    EXPECT_TRUE(fresh.resized);
    EXPECT_EQ(fresh.screenWidth, 64);
    EXPECT_EQ(fresh.screenHeight, 48);
    platform.PumpEvents(fresh);
    EXPECT_FALSE(fresh.resized);

    platform.ResizeWindow(100, 80);
    platform.PumpEvents(fresh);
    EXPECT_TRUE(fresh.resized);
    EXPECT_EQ(fresh.screenWidth, 100);
    EXPECT_EQ(fresh.screenHeight, 80);
    EXPECT_EQ(platform.ScreenHeight(), 80);
    platform.PumpEvents(fresh);
    EXPECT_FALSE(fresh.resized);
}

TEST_F(HeadlessEvents, MouseIsThePointerInBottomLeftPixels) {
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 8));
    platform.PumpEvents(state);
    EXPECT_TRUE(state.pointer.pressed);
    EXPECT_EQ(state.pointer.positionTopLeft, Vector2(10, 8));
    // The flip subtracts y from the window height: 48 - 8 = 40.
    EXPECT_EQ(state.pointer.position, Vector2(10, 40));

    SDL_Event right = MouseButton(SDL_MOUSEBUTTONUP, 30, 30);
    right.button.button = SDL_BUTTON_RIGHT;  // other buttons are not the pointer
    Push(right);
    platform.PumpEvents(state);
    EXPECT_TRUE(state.pointer.held);
    EXPECT_FALSE(state.pointer.released);

    Push(MouseButton(SDL_MOUSEBUTTONUP, 12, 9));
    platform.PumpEvents(state);
    EXPECT_TRUE(state.pointer.released);
    EXPECT_FALSE(state.pointer.held);
}

TEST_F(HeadlessEvents, FirstFingerIsThePointerAndOthersAreIgnored) {
    Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    platform.PumpEvents(state);
    EXPECT_TRUE(state.pointer.pressed);
    // Fractions are scaled by the window size: 0.5 * 64 = 32 and 0.25 * 48 = 12 from the top,
    // which is 48 - 12 = 36 from the bottom.
    EXPECT_EQ(state.pointer.positionTopLeft, Vector2(32, 12));
    EXPECT_EQ(state.pointer.position, Vector2(32, 36));

    Push(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    platform.PumpEvents(state);
    EXPECT_TRUE(state.pointer.held);

    // Touch that SDL also reports as a mouse click counts once: the copy does nothing.
    SDL_Event synthetic = MouseButton(SDL_MOUSEBUTTONUP, 1, 1);
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    Push(synthetic);
    platform.PumpEvents(state);
    EXPECT_TRUE(state.pointer.held);
    EXPECT_EQ(state.pointer.positionTopLeft, Vector2(32, 12));

    // The finger that began the press ends it, and the place where it lifts becomes the final
    // position: 0.25 * 64 = 16, 0.5 * 48 = 24.
    Push(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    platform.PumpEvents(state);
    EXPECT_TRUE(state.pointer.released);
    EXPECT_EQ(state.pointer.positionTopLeft, Vector2(16, 24));
}

TEST_F(HeadlessEvents, F12AsksForOneScreenshotAndHeldDownNoMore) {
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F12));
    platform.PumpEvents(state);
    EXPECT_TRUE(state.screenshotAsked);
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F12, true));  // the key's auto-repeat
    platform.PumpEvents(state);
    EXPECT_FALSE(state.screenshotAsked);
    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F12));
    platform.PumpEvents(state);
    EXPECT_FALSE(state.screenshotAsked);
}

TEST_F(HeadlessEvents, KeysTextAndTheBackKey) {
    // Input's static calls read whichever state is bound, so the fixture's members are bound first
    // and unbound at the end, before they are destroyed.
    Input::Bind(&state, &platform);
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    platform.PumpEvents(state);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::backReleased());
    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
    platform.PumpEvents(state);
    EXPECT_TRUE(Input::backReleased());

    // Down and up arrive within one pump here, and the release must still be reported.
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_AC_BACK));
    platform.PumpEvents(state);
    EXPECT_TRUE(Input::backReleased()) << "Android's back key";

    Input::StartTextInput();
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "hi \xC3\xA9", sizeof(text.text.text));
    Push(text);
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
    // Auto-repeat counts for backspace, unlike for F12: one press plus one repeat makes the 2
    // expected below.
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, true));
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER));
    platform.PumpEvents(state);
    EXPECT_EQ(Input::text(), "hi \xC3\xA9");
    EXPECT_EQ(Input::backspaceCount(), 2);
    EXPECT_TRUE(Input::submitPressed());
    EXPECT_TRUE(Input::keyboardDone());
    Input::StopTextInput();
    EXPECT_FALSE(SDL_IsTextInputActive());
    Input::Bind(nullptr);
}

TEST_F(HeadlessEvents, WindowCloseAndQuitRequestQuit) {
    EXPECT_FALSE(platform.QuitRequested());
    // Window events share one type and carry their kind in a second field, so both must be set.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(close);
    platform.PumpEvents(state);
    EXPECT_TRUE(platform.QuitRequested());
}

TEST_F(HeadlessEvents, LinksAreLoggedNotOpened) {
    // Created after SetUp, so start-up lines stay out of the exact comparison of the whole log
    // below.
    LogCapture log;
    platform.OpenURL("https://example.com/privacy");
    platform.OpenURL("");
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"KS Debug: OpenURL: https://example.com/privacy",
                                        "KS Error: OpenURL: empty link"}));
}

TEST_F(HeadlessEvents, FullScreenIsOnlyRememberedAndF11DoesNothing) {
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11));
    platform.PumpEvents(state);
    EXPECT_FALSE(platform.Fullscreen());
    platform.ToggleFullscreen();
    EXPECT_TRUE(platform.Fullscreen());
    EXPECT_EQ(platform.ScreenWidth(), 64);
}

TEST(HeadlessDrivers, DummyAudioUnlessATestChoseOne) {
    {
        Platform p;
        PlatformOptions o;
        o.headless = true;
        o.width = 8;
        o.height = 8;
        o.msaaSamples = 0;
        if (!p.Init(o)) GTEST_SKIP() << "no offscreen GL context";
        // SDL lets the environment variable win over a hint of normal priority, so the hint's
        // value is checked only when the variable is unset.
        if (!std::getenv("SDL_AUDIODRIVER")) {
            EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), "dummy");
        }
        EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    }
    // Set before the second Init, which must keep a driver already chosen rather than put "dummy"
    // in its place.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");
    Platform p;
    PlatformOptions o;
    o.headless = true;
    o.width = 8;
    o.height = 8;
    o.msaaSamples = 0;
    ASSERT_TRUE(p.Init(o));
    if (!std::getenv("SDL_AUDIODRIVER")) {
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), "disk");
    }
}

TEST(HeadlessInit, RefusesABadSizeAndASecondInit) {
    Platform p;
    PlatformOptions o;
    o.headless = true;
    // Only the width is spoiled. The height keeps its default, which is why the message reads
    // 0x960.
    o.width = 0;
    LogCapture log;
    EXPECT_FALSE(p.Init(o));
    EXPECT_EQ(log.Count("KS Error: Platform::Init: window size 0x960 is not positive"), 1);
    o.width = 8;
    o.height = 8;
    o.msaaSamples = 0;
    // The same object is used again: a refused Init must leave it able to start, while a
    // successful one makes the next call fail.
    if (!p.Init(o)) GTEST_SKIP() << "no offscreen GL context";
    EXPECT_FALSE(p.Init(o));
    EXPECT_EQ(log.Count("KS Error: Platform::Init called twice"), 1);
}

}  // namespace
}  // namespace engine
