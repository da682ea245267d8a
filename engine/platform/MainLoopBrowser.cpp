// SPDX-License-Identifier: MIT
// The browser's frame loop: the page's requestAnimationFrame calls one frame a display refresh
// (emscripten's main loop), none while the page is hidden. The page may watch the run through
// Module: gameReady once the loop runs, frameCount after every frame, onFirstFrame() after the
// first, onGameEnded(status) when the run is over (the player closed the game). A page that is
// closed (pagehide, not kept for going back to) ends the run as the desktop's window close does,
// so its close-time saves are made while the page can still write them.
#include <emscripten.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/MainLoop.h"

// clang-format off
EM_JS(void, plovarn_loop_started, (void* loop), {
    Module.gameReady = true;
    Module.frameCount = 0;
    window.addEventListener("pagehide", (e) => {
        if (!e.persisted && Module.gameReady) Module._plovarn_page_closed(loop);
    });
});

EM_JS(void, plovarn_frame_ran, (double frames), {
    Module.frameCount = frames;
    if (frames === 1 && typeof Module.onFirstFrame === "function") Module.onFirstFrame();
});

// The player closed the game: leave the page, as closing an app would. The page's own history
// entry for the back key comes first; a tab the game was opened in by a script is closed.
EM_JS(void, plovarn_run_ended, (int status, int leavePage), {
    Module.gameReady = false;
    if (typeof Module.onGameEnded === "function") Module.onGameEnded(status);
    if (!leavePage) return;
    if (window.history.length > 2) window.history.go(-2);
    else window.close();
});
// clang-format on

namespace engine {
namespace {

struct BrowserLoop {
    std::function<bool()> frame;
    std::function<int()> finish;
    double frames = 0;
};

void EndRun(BrowserLoop* loop, bool leavePage) {
    emscripten_cancel_main_loop();
    const int status = loop->finish();
    Log::Info("the game ended with status " + std::to_string(status));
    plovarn_run_ended(status, leavePage ? 1 : 0);
    delete loop;
}

void RunOneFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    if (loop->frame()) {
        plovarn_frame_ran(++loop->frames);
        return;
    }
    EndRun(loop, true);
}

}  // namespace

// The page is going away: the run ends where it is.
extern "C" EMSCRIPTEN_KEEPALIVE void plovarn_page_closed(void* loop) {
    EndRun(static_cast<BrowserLoop*>(loop), false);
}

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
    auto* loop = new BrowserLoop{std::move(frame), std::move(finish)};
    plovarn_loop_started(loop);
    // 0: at the display's refresh; true: this call does not return to its caller, whose stack
    // is given up (everything the frames use lives on the heap).
    emscripten_set_main_loop_arg(&RunOneFrame, loop, 0, true);
    return 0;
}

}  // namespace engine
