// SPDX-License-Identifier: MIT
// The frame's input state without SDL: edges last one frame, the keyboard tilt eases to +-1 and
// back to exactly 0 at any frame rate, and the tilt sources rank script, sensor, stick, keys.
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Drives InputState directly and checks what a frame would see. Presses, releases and text are put
// in by hand, BeginFrame starts the next frame by clearing the edges, and UpdateTilt turns the
// current sources into one tilt value. The tilt tests step through frames of fixed length, so
// their results do not depend on real time. The last test reads the same state through the static
// Input and Screen functions, which need a bound state to return anything but idle values.
constexpr float kDt = 1.f / 60.f;

// Runs `frames` frames of fixed length; returns the tilt after each.
std::vector<float> RunFrames(InputState& s, int frames, float dt = kDt) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        // BeginFrame does not lift held keys, so a key pressed once before the call keeps steering
        // through all the frames run here.
        s.BeginFrame();
        s.UpdateTilt(dt);
        out.push_back(s.tilt.x);
    }
    return out;
}

// The target is +1 or -1. Multiplying by it folds both directions into one, so the same
// comparisons serve left and right: -0.3 towards -1 becomes 0.3.
struct TiltKeyCase {
    Key key;
    float target;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TiltKeyCase; without it a failing case would be shown as raw bytes.
void PrintTo(const TiltKeyCase& c, std::ostream* os) {
    *os << "key " << static_cast<int>(c.key) << " towards " << c.target;
}

class TiltEmulation : public testing::TestWithParam<TiltKeyCase> {};

TEST_P(TiltEmulation, EasesToTheEdgeAndBackToZero) {
    InputState s;
    const float target = GetParam().target;
    s.PressKey(GetParam().key);

    const std::vector<float> going = RunFrames(s, 60);  // one second held
    float previous = 0;
    for (float v : going) {
        EXPECT_GE(v * target, previous * target) << "moves one way only";
        EXPECT_LE(std::fabs(v), 1.f) << "never past the edge";
        previous = v;
    }
    EXPECT_GT(std::fabs(going[0]), 0.f) << "starts moving on the first frame";
    EXPECT_LT(std::fabs(going[0]), 0.5f) << "but does not jump";
    // Index 29 is the 30th frame, 30/60 = 0.5 s after the press.
    EXPECT_GT(going[29] * target, 0.99f) << "nearly there after half a second";
    // Compared without tolerance: easing alone just creeps closer, so the tilt has to snap to its
    // target at the end. The same holds for the return to 0.
    EXPECT_EQ(going.back(), target) << "settles exactly";

    s.ReleaseKey(GetParam().key);
    const std::vector<float> back = RunFrames(s, 60);
    previous = target;
    for (float v : back) {
        EXPECT_LE(v * target, previous * target);
        EXPECT_GE(v * target, 0.f) << "no overshoot past 0";
        previous = v;
    }
    EXPECT_EQ(back.back(), 0.f) << "exactly 0 once released, so steering stops";
}

INSTANTIATE_TEST_SUITE_P(Keys, TiltEmulation,
                         testing::Values(TiltKeyCase{Key::Right, 1.f}, TiltKeyCase{Key::D, 1.f},
                                         TiltKeyCase{Key::Left, -1.f}, TiltKeyCase{Key::A, -1.f}));

// One arrow and one letter are mixed, so the two key sets must feed the same sum: -1 + 1 = 0.
TEST(TiltEmulationRules, OppositeKeysCancel) {
    InputState s;
    s.PressKey(Key::Left);
    s.PressKey(Key::D);
    const auto v = RunFrames(s, 30);
    EXPECT_EQ(v.back(), 0.f);
}

// Both runs last 0.2 s, 6/30 and 24/120. Moving a fixed fraction per frame would put the faster
// run ahead, so the step has to depend on dt.
TEST(TiltEmulationRules, SameCurveAtAnyFrameRate) {
    InputState slow, fast;
    slow.PressKey(Key::Right);
    fast.PressKey(Key::Right);
    const float at30 = RunFrames(slow, 6, 1.f / 30.f).back();     // 0.2 s
    const float at120 = RunFrames(fast, 24, 1.f / 120.f).back();  // 0.2 s
    EXPECT_NEAR(at30, at120, 1e-4f);
    // The bounds make sure the curves are compared midway, not at rest where any two would agree.
    EXPECT_GT(at30, 0.5f);
    EXPECT_LT(at30, 1.f);
}

TEST(TiltEmulationRules, LettersTypeInsteadOfTiltingWhileTextInputRuns) {
    InputState s;
    s.textInputActive = true;
    s.PressKey(Key::D);
    EXPECT_EQ(RunFrames(s, 30).back(), 0.f);
    // D is still held here. If it counted, it would cancel Left and the tilt would stay at 0.
    s.PressKey(Key::Left);  // the arrows still tilt
    EXPECT_LT(RunFrames(s, 30).back(), -0.9f);
}

// Each source holds a different value, so the result alone tells which one was used: keys 1, stick
// -0.5, sensor 0.25, script 0.75.
TEST(TiltSources, FirstAvailableSourceWins) {
    struct Case {
        const char* name;
        std::optional<float> scripted;
        bool sensor;
        bool stick;
        float expected;
    };
    const Case cases[] = {
        {"keys alone", std::nullopt, false, false, 1.f},
        {"stick over keys", std::nullopt, false, true, -0.5f},
        {"sensor over stick", std::nullopt, true, true, 0.25f},
        {"script over all", 0.75f, true, true, 0.75f},
    };
    for (const Case& c : cases) {
        InputState s;
        s.PressKey(Key::Right);
        // Two seconds, long enough for the keys to settle. The single update below must then land
        // on the winning source at once, without easing towards it.
        RunFrames(s, 120);  // keys settled at +1
        s.tilt.scripted = c.scripted;
        s.tilt.hasSensor = c.sensor;
        s.tilt.sensorX = 0.25f;
        s.tilt.gamepadActive = c.stick;
        s.tilt.gamepadX = -0.5f;
        s.UpdateTilt(kDt);
        EXPECT_FLOAT_EQ(s.tilt.x, c.expected) << c.name;
    }
}

TEST(TiltSources, AccelerometerReadsPositiveWithTheRightEdgeLowered) {
    // A phone upright in portrait, rolled 30 degrees clockwise as its user sees it (right edge
    // down). The accelerometer reads the reaction to gravity, straight up in the world; in the
    // device's axes (+X towards its right edge) that vector has X = -g sin 30.
    const float g = 9.80665f;
    const float roll = 30.f * 3.14159265f / 180.f;
    // sin 30 is 0.5, so the reading is about -4.903. Dividing by g and turning the sign gives the
    // expected 0.5.
    const float readingX = -g * std::sin(roll);
    EXPECT_NEAR(TiltFromAccelerometerX(readingX), 0.5f, 1e-5f);
    EXPECT_NEAR(TiltFromAccelerometerX(-readingX), -0.5f, 1e-5f);
    EXPECT_EQ(TiltFromAccelerometerX(0.f), 0.f);
}

TEST(InputEdges, LastOneFrameWhileHeldStatesStay) {
    InputState s;
    // The second argument is the window height, so a Y of 10 from the top is 100 - 10 = 90 from
    // the bottom.
    s.PressPointer({5, 10}, 100);
    s.PressKey(Key::Return);
    s.AddText("ab");
    s.PressKey(Key::Backspace);
    EXPECT_TRUE(s.pointer.pressed);
    EXPECT_EQ(s.pointer.position, Vector2(5, 90));
    EXPECT_EQ(s.backspaces, 1);

    s.BeginFrame();
    EXPECT_FALSE(s.pointer.pressed);
    EXPECT_TRUE(s.pointer.held);
    EXPECT_FALSE(s.Of(Key::Return).down);
    EXPECT_TRUE(s.Of(Key::Return).held);
    EXPECT_TRUE(s.text.empty());
    EXPECT_EQ(s.backspaces, 0);

    // A second press while held is no new edge; a release is.
    s.PressPointer({6, 10}, 100);
    EXPECT_FALSE(s.pointer.pressed);
    // The pointer may have moved since the press; the release takes over its own position.
    s.ReleasePointer({7, 10}, 100);
    EXPECT_TRUE(s.pointer.released);
    EXPECT_EQ(s.pointer.positionTopLeft, Vector2(7, 10));
}

// A click that starts and ends between two frames must not be lost, so both edges stay visible
// though nothing is held any more.
TEST(InputEdges, PressAndReleaseInOneFrameShowBothEdges) {
    InputState s;
    s.PressPointer({1, 1}, 10);
    s.ReleasePointer({1, 1}, 10);
    EXPECT_TRUE(s.pointer.pressed);
    EXPECT_TRUE(s.pointer.released);
    EXPECT_FALSE(s.pointer.held);
}

TEST(InputEdges, AutoRepeatCountsBackspacesButIsNoNewKeyDown) {
    InputState s;
    s.PressKey(Key::Backspace);
    s.BeginFrame();
    s.PressKey(Key::Backspace, /*repeat=*/true);
    s.PressKey(Key::Backspace, /*repeat=*/true);
    EXPECT_EQ(s.backspaces, 2);
    EXPECT_FALSE(s.Of(Key::Backspace).down);
    // A repeat never makes a down edge, not even for a key whose first press was not seen, for
    // example when it went down before the state was listening.
    s.PressKey(Key::Escape, /*repeat=*/true);  // a repeat with no press seen first
    EXPECT_FALSE(s.Of(Key::Escape).down);
}

TEST(InputFace, ReadsIdleUnboundAndTheStateWhenBound) {
    // Clears any binding another test may have left, since it is shared by the whole process.
    Input::Bind(nullptr);
    EXPECT_FALSE(Input::pointerPressed());
    EXPECT_EQ(Input::tiltX(), 0.f);
    EXPECT_TRUE(Input::text().empty());
    Input::StartTextInput();  // harmless unbound
    EXPECT_EQ(Screen::width(), 0);

    InputState s;
    s.screenWidth = 540;
    s.screenHeight = 960;
    Input::Bind(&s);
    s.PressPointer({100, 900}, 960);
    s.PressKey(Key::KpEnter);
    s.AddText("x");
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_EQ(Input::pointerPosition(), Vector2(100, 60));
    EXPECT_EQ(Input::pointerPositionTopLeft(), Vector2(100, 900));
    // The keypad's Enter counts as submit, and Y is flipped as before: 960 - 900 = 60.
    EXPECT_TRUE(Input::submitPressed());
    EXPECT_EQ(Input::text(), "x");
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);

    Input::StartTextInput();
    EXPECT_TRUE(s.textInputActive);
    Input::StopTextInput();
    EXPECT_FALSE(s.textInputActive);
    // The binding points at the local s, so it has to be dropped before s goes out of scope.
    Input::Bind(nullptr);
}

}  // namespace
}  // namespace engine
