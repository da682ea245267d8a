// SPDX-License-Identifier: MIT
// Writes a run's input as an input script (InputScript.h) that plays the same run again: header
// lines the program gives (its options, the saved values it started from), then frame by frame
// what the input state received from the window or a script (pointer presses, releases and
// moves, key downs and ups, typed text, the resolved tilt), each frame's length when the run
// follows the wall clock, and the frame at whose end a scene loaded in the background went live.
// Lines are written as the run goes, so a run that is killed keeps what it played.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Vector.h"
#include "engine/platform/Input.h"

namespace engine {

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // False, with the reason in `why`, when the file cannot be written.
    bool Open(const std::string& path, std::string& why);
    bool IsOpen() const { return file_ != nullptr; }
    // A header line, written as it is ("option --seed=5", "saved totalPutts int 3").
    void Header(std::string_view line);
    // Once per frame, with the frame's input in (after the window's events and any script,
    // before the tilt is resolved), and the frame's length when it follows the wall clock. The
    // state still holds the last frame's resolved tilt, which is written for that frame.
    void Frame(int64_t frame, const InputState& state, std::optional<double> frameLength);
    // A scene held in the background went live at the end of `frame`.
    void SceneWentLive(int64_t frame);
    // After the run's last frame: its tilt and the end of the run.
    void Finish(int64_t lastFrame, const InputState& state);

private:
    void Line(int64_t frame, std::string_view event, std::string_view args = {});
    void Point(int64_t frame, std::string_view event, Vector2 p);
    void TiltOf(int64_t frame, const InputState& state);

    std::FILE* file_ = nullptr;
    Vector2 pointer_{-1, -1};
    std::optional<float> tilt_;
};

}  // namespace engine
