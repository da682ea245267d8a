// SPDX-License-Identifier: MIT
// The page's side of input in the browser build. Listeners gather what happens between frames
// into Module.plovarnPage; Poll takes it once a frame, so input reaches the game at the frame's
// start as SDL's events do.
//
// Tilt: devicemotion's accelerationIncludingGravity is the reaction to gravity, as SDL reads an
// accelerometer, in the device's axes; the screen's turn (screen.orientation.angle, counter-
// clockwise) turns it into the screen's x, and Safari on iOS reports the opposite sign of the
// standard's. Back: one history entry of the game's own; the back gesture pops it, which the
// game reads as the back key and the entry is pushed again, so back never leaves the game.
#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/platform/BrowserPage.h"
#include "engine/platform/Input.h"

// clang-format off
EM_JS(void, plovarn_page_install, (), {
    const page = Module.plovarnPage = {
        text: "", backspaces: 0, returns: 0, backs: 0, tilt: null, field: null, typing: false
    };
    const canvas = Module.canvas;
    // Keys go to the canvas (SDL listens there), so the page's text field keeps its own.
    canvas.tabIndex = 0;
    const focusCanvas = () => { if (!page.typing) canvas.focus({ preventScroll: true }); };
    canvas.addEventListener("pointerdown", focusCanvas);
    focusCanvas();
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());

    const iOS = /iPad|iPhone|iPod/.test(navigator.userAgent) ||
                (navigator.platform === "MacIntel" && navigator.maxTouchPoints > 1);
    window.addEventListener("devicemotion", (e) => {
        const g = e.accelerationIncludingGravity;
        if (!g || g.x === null || g.y === null) return;
        const angle = ((screen.orientation && screen.orientation.angle) ||
                       window.orientation || 0) * Math.PI / 180;
        let x = g.x * Math.cos(angle) - g.y * Math.sin(angle);
        if (iOS) x = -x;
        page.tilt = -x / 9.80665;
    });
    // iOS gives motion events only once the player allows it, asked from a tap.
    const askMotion = () => {
        window.removeEventListener("touchend", askMotion);
        if (typeof DeviceMotionEvent !== "undefined" &&
            typeof DeviceMotionEvent.requestPermission === "function")
            DeviceMotionEvent.requestPermission().catch(() => {});
    };
    window.addEventListener("touchend", askMotion);

    // The back gesture and the browser's back button.
    history.pushState({ plovarn: true }, "");
    window.addEventListener("popstate", () => {
        page.backs++;
        history.pushState({ plovarn: true }, "");
    });

    // Silence while hidden; the game's frames stop too (no display refreshes reach it).
    document.addEventListener("visibilitychange", () => {
        const audio = Module.SDL2 && Module.SDL2.audioContext;
        if (!audio) return;
        if (document.hidden) audio.suspend(); else audio.resume();
    });

    // The phone's keyboard comes up for a focused text field. It holds one blank, so that a
    // deletion on an empty line still shows (the blank goes) and typed text is what follows it.
    const field = page.field = document.createElement("input");
    field.type = "text";
    field.autocomplete = "off";
    field.autocapitalize = "off";
    field.spellcheck = false;
    field.setAttribute("aria-hidden", "true");
    field.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;" +
                          "border:0;padding:0;font-size:16px;";
    document.body.appendChild(field);
    const reset = () => { field.value = " "; field.setSelectionRange(1, 1); };
    field.addEventListener("input", () => {
        const v = field.value;
        if (v.length === 0) page.backspaces++;
        else page.text += v.startsWith(" ") ? v.slice(1) : v;
        reset();
    });
    field.addEventListener("keydown", (e) => {
        if (e.key === "Enter") { page.returns++; e.preventDefault(); }
        else if (e.key === "Escape") { page.backs++; e.preventDefault(); }
    });
    page.focusField = () => { reset(); field.focus({ preventScroll: true }); };
    // A phone shows its keyboard only for a focus given during a tap: while the game wants text,
    // every tap on the game gives it again.
    canvas.addEventListener("touchend", () => { if (page.typing) page.focusField(); });
});

// How many back presses (0), Returns (1) or deletions (2) the page saw since the last call.
EM_JS(int, plovarn_page_take_count, (int which), {
    const page = Module.plovarnPage;
    const key = ["backs", "returns", "backspaces"][which];
    const n = page[key];
    page[key] = 0;
    return n;
});
// The text typed since the last call, as a malloc'd UTF-8 string (null when none).
EM_JS(char*, plovarn_page_take_text, (), {
    const page = Module.plovarnPage;
    if (!page.text) return 0;
    const s = page.text; page.text = "";
    const size = lengthBytesUTF8(s) + 1;
    const out = _malloc(size);
    stringToUTF8(s, out, size);
    return out;
});
// The tilt in g, or NaN before the first reading.
EM_JS(double, plovarn_page_tilt, (), {
    const t = Module.plovarnPage.tilt;
    return t === null ? NaN : t;
});
EM_JS(void, plovarn_page_typing, (int on), {
    const page = Module.plovarnPage;
    page.typing = !!on;
    if (on) page.focusField();
    else { page.field.blur(); Module.canvas.focus({ preventScroll: true }); }
});
EM_JS(int, plovarn_page_handheld, (), {
    return window.matchMedia && window.matchMedia("(pointer: coarse)").matches ? 1 : 0;
});
// clang-format on

extern "C" void plovarn_page_audio_unlock();

namespace engine::browser_page {
namespace {

// What plovarn_page_take_count counts.
constexpr int kBacks = 0, kReturns = 1, kBackspaces = 2;

// Set by Poll: a back press shows for one frame, then lifts.
bool backHeld = false;
bool returnHeld = false;

}  // namespace

void BeforeVideoStarts() { SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas"); }

void Install() {
    plovarn_page_install();
    plovarn_page_audio_unlock();
}

void Poll(InputState& state) {
    if (backHeld) state.ReleaseKey(Key::Back);
    backHeld = plovarn_page_take_count(kBacks) > 0;
    if (backHeld) state.PressKey(Key::Back);
    if (returnHeld) state.ReleaseKey(Key::Return);
    returnHeld = plovarn_page_take_count(kReturns) > 0;
    if (returnHeld) state.PressKey(Key::Return);
    for (int n = plovarn_page_take_count(kBackspaces); n > 0; --n)
        state.PressKey(Key::Backspace, true);
    if (char* typed = plovarn_page_take_text()) {
        state.AddText(typed);
        std::free(typed);
    }
    const double tilt = plovarn_page_tilt();
    if (tilt == tilt) {  // not NaN: a sensor has spoken
        state.tilt.hasSensor = true;
        state.tilt.sensorX = static_cast<float>(tilt);
    }
}

bool StartTextInput() {
    plovarn_page_typing(1);
    return true;
}

bool StopTextInput() {
    plovarn_page_typing(0);
    return true;
}

bool PacesFrames() { return true; }

bool Handheld() { return plovarn_page_handheld() != 0; }

}  // namespace engine::browser_page
