// SPDX-License-Identifier: MIT
// Writing the input script of a run as it is played.
#include "engine/platform/InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/platform/InputScript.h"

namespace engine {
namespace {
// Enough digits that a float (a tilt, a pixel) or a double (a frame's length) reads back as the
// same number.
std::string FloatText(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
    return b;
}
std::string DoubleText(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}
}  // namespace

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

bool InputRecorder::Open(const std::string& path, std::string& why) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        why = std::strerror(errno);
        return false;
    }
    std::fputs("# A recorded run: play it again with --input FILE.\n", file_);
    return true;
}

void InputRecorder::Header(std::string_view line) {
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
}

void InputRecorder::Line(int64_t frame, std::string_view event, std::string_view args) {
    std::fprintf(file_, "%lld %.*s", static_cast<long long>(frame), static_cast<int>(event.size()),
                 event.data());
    if (!args.empty()) std::fprintf(file_, " %.*s", static_cast<int>(args.size()), args.data());
    std::fputc('\n', file_);
}

void InputRecorder::Point(int64_t frame, std::string_view event, Vector2 p) {
    Line(frame, event, FloatText(p.x) + " " + FloatText(p.y));
    pointer_ = p;
}

void InputRecorder::TiltOf(int64_t frame, const InputState& state) {
    if (tilt_ && *tilt_ == state.tilt.x) return;
    tilt_ = state.tilt.x;
    Line(frame, "tilt", FloatText(state.tilt.x));
}

void InputRecorder::Frame(int64_t frame, const InputState& state,
                          std::optional<double> frameLength) {
    if (!file_) return;
    if (frame > 0) TiltOf(frame - 1, state);
    if (frameLength) Line(frame, "dt", DoubleText(*frameLength));
    if (state.resized)
        std::fprintf(file_, "# frame %lld: the window became %dx%d, which is not played again\n",
                     static_cast<long long>(frame), state.screenWidth, state.screenHeight);

    const PointerState& p = state.pointer;
    const bool touch = p.kind == PointerKind::Touch;
    const Vector2 at = p.positionTopLeft;
    // A press and a release in one frame: the one that leaves the pointer as it is comes last.
    if (p.pressed && p.released && p.held) Point(frame, touch ? "touchup" : "release", at);
    if (p.pressed) Point(frame, touch ? "touchdown" : "press", at);
    if (p.released && !(p.pressed && p.held)) Point(frame, touch ? "touchup" : "release", at);
    if (!p.pressed && !p.released && (at.x != pointer_.x || at.y != pointer_.y))
        Point(frame, touch ? "touchmove" : "move", at);

    for (int i = 0; i < kKeyCount; ++i) {
        const KeyState& k = state.keys[static_cast<size_t>(i)];
        const std::string_view name = ScriptKeyName(static_cast<Key>(i));
        if (k.down && k.up && k.held) Line(frame, "keyup", name);
        if (k.down) Line(frame, "keydown", name);
        if (k.up && !(k.down && k.held)) Line(frame, "keyup", name);
    }
    if (!state.text.empty()) Line(frame, "text", state.text);
}

void InputRecorder::SceneWentLive(int64_t frame) {
    if (file_) Line(frame, "live");
}

void InputRecorder::Finish(int64_t lastFrame, const InputState& state) {
    if (!file_) return;
    TiltOf(lastFrame, state);
    Line(lastFrame, "quit");
    // Where the run ended: a screenshot of the last frame is of the same frame.
    std::fprintf(file_, "option --frames=%lld\n", static_cast<long long>(lastFrame + 1));
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace engine
