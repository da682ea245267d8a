// SPDX-License-Identifier: MIT
// The real platform in a real window, on a private Xvfb server with no window manager: the case
// where a full-screen switch is refused and SDL alone would report the desktop's size for a
// window that kept its own. The drawing size must stay the window's, full screen must be given
// up, and the default window must fit the screen. Skipped where Xvfb is not installed.
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef PLOVARN_TEST_ICON
#include <X11/Xlib.h>
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// One Xvfb server for the life of the object, its screen `width` x `height`; DISPLAY points at
// it meanwhile.
class XvfbServer {
public:
    XvfbServer(int width, int height) {
        if (!fs::exists("/usr/bin/Xvfb")) return;
        // The server picks a free display itself and writes its number down the pipe, so tests
        // running side by side never share or fight over one.
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::string fd = std::to_string(fds[1]);
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Ready when the number arrives (a bounded wait: 10 s at most).
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            if (read(fds[0], &c, 1) != 1) break;
            if (c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            Stop();
            return;
        }
        display_ = ":" + number;
        const char* old = getenv("DISPLAY");
        if (old) oldDisplay_ = old;
        setenv("DISPLAY", display_.c_str(), 1);
    }
    ~XvfbServer() {
        if (oldDisplay_)
            setenv("DISPLAY", oldDisplay_->c_str(), 1);
        else
            unsetenv("DISPLAY");
        Stop();
    }
    bool Running() const { return !display_.empty(); }

private:
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    std::string display_;
    std::optional<std::string> oldDisplay_;
};

class WindowSystem : public testing::Test {
protected:
    void SetUp() override {
        if (!server_.Running()) GTEST_SKIP() << "no Xvfb server could be started here";
    }
    bool Open(PlatformOptions o) {
        o.vsync = false;
        o.msaaSamples = 0;
        LogCapture log;
        bool ok = platform_.Init(o);
        for (const auto& l : log.Lines()) lines_ += l + "\n";
        return ok;
    }
    void Pump(int frames) {
        for (int i = 0; i < frames; ++i) platform_.PumpEvents(state_);
    }

    XvfbServer server_{1366, 768};
    Platform platform_;
    InputState state_;
    std::string lines_;
};

TEST_F(WindowSystem, ARefusedFullScreenKeepsDrawingAtTheWindowsSizeAndIsGivenUp) {
    PlatformOptions o;
    o.width = 540;
    o.height = 700;
    ASSERT_TRUE(Open(o)) << lines_;
    Pump(2);
    ASSERT_EQ(platform_.ScreenWidth(), 540);
    ASSERT_EQ(platform_.ScreenHeight(), 700);

    LogCapture log;
    platform_.SetFullscreen(true);
    // Nothing resizes the window: the drawable stays what it is, whatever SDL believes.
    for (int i = 0; i < 60; ++i) {
        platform_.PumpEvents(state_);
        ASSERT_EQ(platform_.ScreenWidth(), 540) << "frame " << i;
        ASSERT_EQ(platform_.ScreenHeight(), 700) << "frame " << i;
        ASSERT_EQ(state_.screenWidth, 540);
    }
    EXPECT_FALSE(platform_.Fullscreen()) << "a refused switch is given up";
    bool said = false;
    for (const auto& l : log.Lines())
        said |= l.find("kept the window at 540x700") != std::string::npos;
    EXPECT_TRUE(said) << "the refusal is logged";

    // Asked again and left again: back in the window at its size.
    platform_.SetFullscreen(true);
    Pump(5);
    platform_.SetFullscreen(false);
    Pump(5);
    EXPECT_FALSE(platform_.Fullscreen());
    EXPECT_EQ(platform_.ScreenWidth(), 540);
    EXPECT_EQ(platform_.ScreenHeight(), 700);
}

TEST_F(WindowSystem, TheDefaultWindowFitsTheUsableScreenAtItsShape) {
    PlatformOptions o;
    o.fitToDisplay = true;  // 540x960 asked for, on a 768-pixel-high screen
    ASSERT_TRUE(Open(o)) << lines_;
    Pump(2);
    EXPECT_LE(platform_.ScreenHeight(), 768);
    EXPECT_GT(platform_.ScreenHeight(), 600);
    EXPECT_NEAR(double(platform_.ScreenWidth()) / platform_.ScreenHeight(), 540.0 / 960.0, 0.01);
}

TEST_F(WindowSystem, AnExplicitSizeIsKept) {
    PlatformOptions o;
    o.width = 300;
    o.height = 900;  // taller than the screen, and asked for
    ASSERT_TRUE(Open(o)) << lines_;
    Pump(2);
    EXPECT_EQ(platform_.ScreenWidth(), 300);
    EXPECT_EQ(platform_.ScreenHeight(), 900);
}

#ifdef PLOVARN_TEST_ICON
// The icon the window manager is given (_NET_WM_ICON: width, height, then ARGB pixels) of the one
// top-level window on the server; empty when it has none.
std::vector<unsigned long> WindowManagerIcon(Display* d) {
    std::vector<unsigned long> icon;
    const Atom property = XInternAtom(d, "_NET_WM_ICON", False);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && icon.empty(); ++i) {
        Atom type;
        int format;
        unsigned long items, left;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, children[i], property, 0, 1 << 20, False, AnyPropertyType, &type,
                               &format, &items, &left, &data) == Success &&
            data) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            icon.assign(values, values + items);
        }
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return icon;
}

// The window shows the game's icon; an icon file that cannot be read is named and the window
// opens all the same.
TEST_F(WindowSystem, TheWindowShowsItsIconAndAMissingOneIsNamed) {
    PlatformOptions o;
    o.width = 200;
    o.height = 200;
    o.iconFile = PLOVARN_TEST_ICON;
    ASSERT_TRUE(Open(o)) << lines_;
    // Held open to the end: a server whose last client leaves starts afresh, refusing
    // connections meanwhile, and the second window below would find no display.
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_TRUE(display);
    // The server takes the icon in its own time: waited for, a second at most.
    std::vector<unsigned long> icon;
    for (int tries = 0; tries < 50 && icon.size() < 2 + 64 * 64; ++tries) {
        Pump(1);
        icon = WindowManagerIcon(display.get());
        if (icon.size() < 2 + 64 * 64) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(icon.size(), 2u + 64 * 64);
    EXPECT_EQ(icon[0], 64u);
    EXPECT_EQ(icon[1], 64u);
    const unsigned long centre = icon[2 + 32 * 64 + 32];  // the green, opaque
    EXPECT_EQ(centre >> 24 & 0xff, 0xffu);
    EXPECT_GT(centre >> 8 & 0xff, centre >> 16 & 0xff) << std::hex << centre;
    EXPECT_EQ(icon[2] >> 24 & 0xff, 0u) << "the rounded corner is see-through";
    platform_.Shutdown();

    Platform other;
    o.iconFile = "/nowhere/icon.png";
    LogCapture log;
    const bool opened = other.Init(o);
    std::string said;
    for (const auto& l : log.Lines()) said += l + "\n";
    EXPECT_TRUE(opened) << said;
    EXPECT_EQ(log.Count("KS Error: window icon /nowhere/icon.png not read"), 1) << said;
}
#endif

}  // namespace
}  // namespace engine
