// SPDX-License-Identifier: MIT
// Scripted input for headless runs and tests: a text file of one event a line, "FRAME EVENT ARGS",
// parsed up front (a bad line stops the run before its first frame) and then played into the
// frame's InputState after Platform::PumpEvents, the same state real events fill.
//
//   FRAME press X Y | release X Y | tap X Y      window pixels from the top-left; press and
//                                                 release are the mouse button, a tap is a
//                                                 finger down on FRAME and lifted on FRAME+1
//   FRAME move X Y                                the mouse moves there
//   FRAME touchdown X Y | touchup X Y | touchmove X Y   a finger, each half on its own
//   FRAME click PATH                              a tap at the centre of the widget at PATH
//   FRAME tilt G                                  tilt X in g, held until the next tilt line
//   FRAME key NAME | keydown NAME | keyup NAME    escape, back, return, kp_enter, backspace,
//                                                 left, right, a, d; key = down on FRAME, up on
//                                                 FRAME+1
//   FRAME text STRING                             the rest of the line, spaces included
//   FRAME dt SECONDS                              the frame lasts this long (a recorded run on
//                                                 the wall clock), instead of the clock's own
//   FRAME live                                    a scene loading in the background may go live
//                                                 at the end of this frame, not before
//   FRAME screenshot FILE | quit
//   option ARG                                    a command-line option for the run (--seed=5);
//                                                 the command line's own win
//   saved KEY int V | saved KEY float V           a saved value the run starts from
//
// Blank lines and lines starting with # are skipped. Lines may come in any frame order; events
// are played sorted by frame, lines of one frame in file order. InputRecorder.h writes these.
#pragma once

#include "engine/core/Vector.h"
#include "engine/platform/Input.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ScriptEventKind {
    Press,
    Release,
    Move,
    TouchDown,
    TouchUp,
    TouchMove,
    Tap,
    Click,
    Tilt,
    Key,
    KeyDown,
    KeyUp,
    Text,
    FrameLength,
    SceneLive,
    Screenshot,
    Quit
};

// The script's name of a key ("escape", "left", ...).
std::string_view ScriptKeyName(Key key);

// A command-line option the script gives the run, and a saved value it starts from.
struct ScriptOption {
    int line = 0;
    std::string arg;  // "--seed=5"
};
struct ScriptSavedValue {
    int line = 0;
    std::string key;
    bool isFloat = false;
    int intValue = 0;
    float floatValue = 0;
};

struct ScriptEvent {
    int64_t frame = 0;
    int line = 0;  // 1-based line in the script, for messages
    ScriptEventKind kind = ScriptEventKind::Quit;
    Vector2 point;          // the pointer's events: pixels from the top-left
    float tilt = 0;         // Tilt: g
    double seconds = 0;     // FrameLength
    Key key = Key::Escape;  // Key, KeyDown, KeyUp
    std::string text;       // Click: scene path; Text: the typed text; Screenshot: file name
};

struct ScriptParseResult {
    std::vector<ScriptEvent> events;  // sorted by frame, stable
    std::vector<ScriptOption> options;
    std::vector<ScriptSavedValue> saved;
    // Empty on success, else one line: "<source>:<line>: <reason>", e.g.
    // "input.txt:3: tap needs X and Y".
    std::string error;
    bool ok() const { return error.empty(); }
};

// Parses script text; `sourceName` names it in messages (usually the file path as given).
ScriptParseResult ParseInputScript(std::string_view text, std::string_view sourceName);
// Reads and parses a file; a file that cannot be read is an error too.
ScriptParseResult LoadInputScript(const std::string& path);

// For a run of `frameCount` frames (0 .. frameCount-1): the first screenshot scripted at or after
// frameCount, as "<source>:<line>: ..."; empty when every one falls inside the run.
std::string ScreenshotPastLastFrame(const std::vector<ScriptEvent>& events, int64_t frameCount,
                                    std::string_view sourceName);

// Finds the centre of the shown widget at a scene path, in window pixels from the top-left;
// nullopt when there is none. The engine supplies it; the script only knows the path.
using ClickResolver = std::function<std::optional<Vector2>(std::string_view path)>;

// What a frame of the script asks of the main loop besides input.
struct ScriptFrameRequests {
    std::vector<std::string> screenshots;  // files to write once this frame is drawn
    bool quit = false;
    // Set when an event could not be played (a click on a path with no widget); also logged.
    // The run should end with a failure.
    std::string error;
};

// Plays parsed events into the input state frame by frame.
class ScriptedInput {
public:
    ScriptedInput() = default;
    ScriptedInput(std::vector<ScriptEvent> events, std::string sourceName);

    // Injects every event due by `frameIndex` (counting from 0; frames skipped since the last
    // call are caught up in order): first the second halves of the previous frame's taps,
    // clicks and keys, then this frame's events. Call after Platform::PumpEvents and before
    // InputState::UpdateTilt. `windowHeight` in pixels turns top-left points into the pointer's
    // bottom-left form; `resolveClick` may be empty when the script has no click.
    ScriptFrameRequests Apply(int64_t frameIndex, InputState& state, float windowHeight,
                              const ClickResolver& resolveClick);

    // The length the script gives frame `frameIndex`, if any; asked before the frame begins,
    // frames in order.
    std::optional<double> FrameLength(int64_t frameIndex);
    // Whether a scene held in the background may go live at the end of this frame: always, when
    // the script marks no frame for it, else from the next marked frame on.
    bool SceneMayGoLive(int64_t frameIndex) const;
    // A held scene went live: the next mark is for the next one.
    void SceneWentLive() { ++liveUsed_; }

    // Every event, follow-ups included, has been played.
    bool Finished() const { return next_ >= events_.size() && followUps_.empty(); }
    bool Empty() const { return events_.empty(); }
    // One message per screenshot not yet played, for a run that has ended (a quit came first).
    std::vector<std::string> ScreenshotsNotTaken() const;

private:
    // The second half of a tap, click or key, due the frame after its first half.
    struct FollowUp {
        int64_t frame;
        bool isKey;
        Key key;
        Vector2 point;
    };

    void Play(const ScriptEvent& e, InputState& state, float windowHeight,
              const ClickResolver& resolveClick, ScriptFrameRequests& out);

    std::vector<ScriptEvent> events_;
    std::string source_;
    size_t next_ = 0;
    std::vector<std::pair<int64_t, double>> lengths_;  // by frame
    size_t nextLength_ = 0;
    std::vector<int64_t> liveFrames_;
    size_t liveUsed_ = 0;
    std::vector<FollowUp> followUps_;
};

}  // namespace engine
