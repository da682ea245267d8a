// SPDX-License-Identifier: MIT
// Input scripts: every malformed line is refused with its line number and reason, good lines
// parse to the right events, and the player's taps, clicks and keys span two frames with the
// pointer flipped to bottom-left coordinates.
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// Checks input scripts in two stages. Text or a file goes through ParseInputScript or
// LoadInputScript, and the tests compare the error, or the events sorted by frame. Parsed events
// are then moved into a ScriptedInput, which writes them into an InputState one frame at a time
// and hands back screenshots, quit and errors as that frame's requests. The player tests depend on
// the order BeginFrame, Apply, UpdateTilt, since edges are cleared by the first and a scripted
// tilt takes effect in the last. Recorded scripts add header lines, frame lengths and live marks,
// read straight from the parse result or the player.
struct BadLine {
    const char* line;
    const char* reason;
};

class InputScriptErrors : public testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, NamesTheLineAndTheReason) {
    // Two lines before the bad one (a comment and a blank) so the count is checked too.
    const std::string text = std::string("# warm-up\n\n") + GetParam().line + "\n0 quit\n";
    const ScriptParseResult r = ParseInputScript(text, "input.txt");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, std::string("input.txt:3: ") + GetParam().reason);
    EXPECT_TRUE(r.events.empty());
}

// Numbers must use up their whole token, so "20px" and "1/60" fail, and "nan" counts as no number.
// A dt of 0 is outside its range, which is open at 0 and closed at 1 second. Event names are
// case-sensitive. The last two rows cover quoting: control bytes and invalid bytes come back as
// visible \x text, so a message cannot send escape codes to a terminal. The UTF-8 letter C3 A9
// passes unchanged, while C2 85, the encoding of a control character, is escaped byte by byte.
INSTANTIATE_TEST_SUITE_P(
    BadLines, InputScriptErrors,
    testing::Values(
        BadLine{"5 tap 10", "tap needs X and Y"}, BadLine{"5 tap", "tap needs X and Y"},
        BadLine{"5 tap 10 20 30", "tap takes only X and Y, not '30'"},
        BadLine{"5 press x 20", "press: X 'x' is not a number"},
        BadLine{"5 release 10 nan", "release: Y 'nan' is not a number"},
        BadLine{"5 press 10 20px", "press: Y '20px' is not a number"},
        BadLine{"5 press -1 20", "press: X and Y are window pixels and cannot be negative"},
        BadLine{"-1 quit", "frame '-1' is negative"},
        BadLine{"abc quit", "line must start with a frame number, not 'abc'"},
        BadLine{"1.5 quit", "line must start with a frame number, not '1.5'"},
        BadLine{"99999999999999999999 quit", "frame '99999999999999999999' is too large"},
        BadLine{"7", "missing event after frame 7"}, BadLine{"7   ", "missing event after frame 7"},
        BadLine{"7 jump 1 2", "unknown event 'jump'"}, BadLine{"7 TAP 1 2", "unknown event 'TAP'"},
        BadLine{"7 tilt", "tilt needs G"}, BadLine{"7 tilt left", "tilt: G 'left' is not a number"},
        BadLine{"7 tilt 0.5 1", "tilt takes only G, not '1'"},
        BadLine{"7 key",
                "key needs a NAME (escape, back, return, kp_enter, backspace, left, "
                "right, a, d)"},
        BadLine{"7 keydown space",
                "keydown: unknown key 'space' (escape, back, return, kp_enter, "
                "backspace, left, right, a, d)"},
        BadLine{"7 dt", "dt needs SECONDS"},
        BadLine{"7 dt 1/60", "dt: SECONDS '1/60' is not a number"},
        BadLine{"7 dt 0", "dt: '0' is not a frame's length (more than 0, at most 1 s)"},
        BadLine{"7 dt 2.5", "dt: '2.5' is not a frame's length (more than 0, at most 1 s)"},
        BadLine{"7 live now", "live takes no arguments"},
        BadLine{"7 touchdown 5", "touchdown needs X and Y"},
        BadLine{"option seed=5", "option takes one command-line option, such as --seed=5"},
        BadLine{"saved totalPutts 3", "saved takes KEY int VALUE or KEY float VALUE"},
        BadLine{"saved totalPutts int 3.5", "saved 'totalPutts': '3.5' is not a whole number"},
        BadLine{"saved musicVolume float loud", "saved 'musicVolume': 'loud' is not a number"},
        BadLine{"7 keyup escape now", "keyup takes only a NAME, not 'now'"},
        BadLine{"7 click", "click needs a PATH"}, BadLine{"7 click   ", "click needs a PATH"},
        BadLine{"7 screenshot", "screenshot needs a FILE"},
        BadLine{"7 text", "text needs a STRING"}, BadLine{"7 quit now", "quit takes no arguments"},
        BadLine{"7 jump\x01\x1b[31m\xff", "unknown event 'jump\\x01\\x1b[31m\\xff'"},
        BadLine{"7 tilt \xc3\xa9\xc2\x85", "tilt: G '\xc3\xa9\\xc2\\x85' is not a number"}));

TEST(InputScriptParse, AHugeTokenIsQuotedShort) {
    // 10 << 20 is 10,485,760 characters. The message quotes the first 80 and puts the dots after
    // the closing quote, so they cannot be mistaken for part of the token.
    const std::string token(10 << 20, 'x');
    const ScriptParseResult r = ParseInputScript("0 quit\n1 tap 5 " + token + "\n", "s.txt");
    EXPECT_EQ(r.error, "s.txt:2: tap: Y '" + std::string(80, 'x') + "'... is not a number");
}

TEST(InputScriptParse, FirstBadLineWinsAndGoodLinesBeforeItAreDropped) {
    const ScriptParseResult r = ParseInputScript("0 tap 1 2\n1 tap 3 4\n2 jump\n3 fly\n", "s.txt");
    EXPECT_EQ(r.error, "s.txt:3: unknown event 'jump'");
    EXPECT_TRUE(r.events.empty());
}

TEST(InputScriptParse, FilesThatCannotBeAScriptAreErrors) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "script-files";
    std::filesystem::create_directories(dir / "folder");
    const std::string huge = (dir / "huge.txt").string();
    {
        std::ofstream out(huge, std::ios::binary);
        const std::string line = "0 tilt 0.25\n";
        // Each line is 12 bytes and the loop also runs when written equals the limit, so the file
        // ends at 1,398,102 lines, or 16,777,224 bytes: 8 more than 16 MiB. Binary mode keeps the
        // newline at one byte. The enclosing block closes the stream, so everything is on disk
        // before the load.
        for (size_t written = 0; written <= (16u << 20); written += line.size()) out << line;
    }
    const std::string folder = (dir / "folder").string();
    struct {
        std::string path;
        std::string error;
    } cases[] = {
        {"/nonexistent/dir/input.txt",
         "/nonexistent/dir/input.txt: the input script cannot be read: No such file or directory"},
        {folder, folder + ": the input script is a folder, not a file"},
        {"/dev/zero", "/dev/zero: the input script is larger than 16 MiB"},
        {huge, huge + ": the input script is larger than 16 MiB"},
    };
    // /dev/zero has no end, so this case finishes only if the loader stops reading at the limit
    // instead of reading everything first and measuring afterwards.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ScriptParseResult r = LoadInputScript(c.path);
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(r.events.empty());
    }
}

TEST(InputScriptParse, GoodLinesOfEveryKind) {
    const std::string text =
        "# a comment, then a blank line with blanks\n"
        "   \n"
        "10 quit\n"
        "  2\ttap\t12.5 30\r\n"  // indented, tabs, CRLF
        "2 press 0 0\n"
        "3 click Canvas/AllParent/MainMenu/ButtonsParent/Play Btn  \n"
        "4 tilt -0.75\n"
        "5 key kp_enter\n"
        "5 keydown escape\n"
        "6 keyup back\n"
        "7 text hello  world \n"
        "8 screenshot shots/menu one.png\n"
        "9 release 540 960\n"
        "1 key return\n";
    const ScriptParseResult r = ParseInputScript(text, "good.txt");
    ASSERT_TRUE(r.ok()) << r.error;
    // Fourteen lines give twelve events: the comment and the line of blanks produce none but still
    // count as lines.
    ASSERT_EQ(r.events.size(), 12u);

    // Sorted by frame; the two frame-2 lines keep their file order, and so do the frame-5 ones.
    std::vector<int64_t> frames;
    for (const auto& e : r.events) frames.push_back(e.frame);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 2, 3, 4, 5, 5, 6, 7, 8, 9, 10}));

    const auto& e = r.events;
    EXPECT_EQ(e[0].kind, ScriptEventKind::Key);
    EXPECT_EQ(e[0].key, Key::Return);
    // The event from the last line sorts first, yet it keeps its place in the file, which is what
    // playback errors quote.
    EXPECT_EQ(e[0].line, 14);
    EXPECT_EQ(e[1].kind, ScriptEventKind::Tap);
    // The \r of the CRLF ending must be dropped before parsing, or Y would be the token "30\r" and
    // not a number.
    EXPECT_EQ(e[1].point, Vector2(12.5f, 30.f));
    EXPECT_EQ(e[1].line, 4);
    EXPECT_EQ(e[2].kind, ScriptEventKind::Press);
    EXPECT_EQ(e[3].kind, ScriptEventKind::Click);
    // A path keeps its inner blank ("Play Btn") but loses the two trailing ones, which could never
    // match a widget's name.
    EXPECT_EQ(e[3].text, "Canvas/AllParent/MainMenu/ButtonsParent/Play Btn");
    EXPECT_EQ(e[4].kind, ScriptEventKind::Tilt);
    EXPECT_FLOAT_EQ(e[4].tilt, -0.75f);
    EXPECT_EQ(e[5].key, Key::KpEnter);
    EXPECT_EQ(e[6].kind, ScriptEventKind::KeyDown);
    EXPECT_EQ(e[6].key, Key::Escape);
    EXPECT_EQ(e[7].kind, ScriptEventKind::KeyUp);
    EXPECT_EQ(e[7].key, Key::Back);
    EXPECT_EQ(e[8].kind, ScriptEventKind::Text);
    // Typed text is taken as it stands: the double blank and the trailing blank both survive,
    // unlike in a click path.
    EXPECT_EQ(e[8].text, "hello  world ");
    EXPECT_EQ(e[9].kind, ScriptEventKind::Screenshot);
    EXPECT_EQ(e[9].text, "shots/menu one.png");
    EXPECT_EQ(e[10].kind, ScriptEventKind::Release);
    EXPECT_EQ(e[11].kind, ScriptEventKind::Quit);
}

TEST(InputScriptParse, EmptyScriptIsFine) {
    EXPECT_TRUE(ParseInputScript("", "e.txt").ok());
    EXPECT_TRUE(ParseInputScript("# nothing\n\n", "e.txt").events.empty());
}

TEST(InputScriptParse, LoadsFromAFile) {
    const auto path = std::filesystem::temp_directory_path() / "plovarn_input_script_test.txt";
    {
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before it is loaded.
        std::ofstream(path) << "0 tap 5 6\n1 quit";  // no final newline
    }
    const ScriptParseResult r = LoadInputScript(path.string());
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[1].kind, ScriptEventKind::Quit);
}

// Plays a script frame by frame the way the main loop does: start the frame, apply, settle.
class ScriptPlayer : public testing::Test {
protected:
    static constexpr float kHeight = 960;

    // A failing ASSERT leaves only this helper, not the test that called it. The events are moved
    // out of the result, so the result must not be used for them afterwards.
    void Load(const std::string& text) {
        ScriptParseResult r = ParseInputScript(text, "play.txt");
        ASSERT_TRUE(r.ok()) << r.error;
        player = ScriptedInput(std::move(r.events), "play.txt");
    }
    // The index may jump ahead, since Apply catches up on what is due. Edges seen after this call
    // belong to this frame alone, because BeginFrame cleared the earlier ones.
    ScriptFrameRequests Frame(int64_t index, float height = kHeight) {
        state.BeginFrame();
        ScriptFrameRequests req = player.Apply(index, state, height, resolver);
        state.UpdateTilt(1.f / 60.f);
        return req;
    }

    InputState state;
    ScriptedInput player;
    // Empty unless a test assigns one; only click events need it.
    ClickResolver resolver;
};

TEST_F(ScriptPlayer, TapPressesThenReleasesOnTheNextFrame) {
    Load("5 tap 100 200\n");
    for (int f = 0; f < 5; ++f) {
        Frame(f);
        EXPECT_FALSE(state.pointer.pressed || state.pointer.held) << "frame " << f;
    }
    Frame(5);
    EXPECT_TRUE(state.pointer.pressed);
    EXPECT_TRUE(state.pointer.held);
    EXPECT_FALSE(state.pointer.released);
    EXPECT_EQ(state.pointer.positionTopLeft, Vector2(100, 200));
    // The Y axis is flipped by the window height: 960 - 200 = 760.
    EXPECT_EQ(state.pointer.position, Vector2(100, kHeight - 200));
    // The script has no lines left, but the tap still owes its release on the next frame. Ending
    // the run here would leave the pointer held.
    EXPECT_FALSE(player.Finished());

    EXPECT_EQ(state.pointer.kind, PointerKind::Touch) << "a tap is a finger";

    Frame(6);
    EXPECT_FALSE(state.pointer.pressed);
    EXPECT_FALSE(state.pointer.held);
    EXPECT_TRUE(state.pointer.released);
    EXPECT_EQ(state.pointer.position, Vector2(100, kHeight - 200));
    EXPECT_TRUE(player.Finished());
    Frame(7);
    EXPECT_TRUE(state.pointer.PointsAtNothing()) << "once lifted it is over nothing";

    EXPECT_FALSE(state.pointer.pressed || state.pointer.held || state.pointer.released);
}

TEST_F(ScriptPlayer, TapsOnFollowingFramesGiveAFreshPress) {
    Load("3 tap 10 10\n4 tap 20 30\n");
    Frame(3);
    Frame(4);
    // The release has to be applied before the new press. A press on a pointer that is still held
    // makes no new edge, so the second tap would be lost in the other order.
    EXPECT_TRUE(state.pointer.released);  // the first tap's second half
    EXPECT_TRUE(state.pointer.pressed);   // then the second tap
    EXPECT_TRUE(state.pointer.held);
    EXPECT_EQ(state.pointer.positionTopLeft, Vector2(20, 30));
}

TEST_F(ScriptPlayer, CoordinatesFlipWithTheWindowHeightOfTheFrame) {
    Load("0 press 10 100\n1 release 10 100\n");
    Frame(0, 800);
    EXPECT_EQ(state.pointer.position, Vector2(10, 700));
    EXPECT_EQ(state.pointer.kind, PointerKind::Mouse) << "press and release are the mouse's";
    // The flip uses the height passed for this frame: 800 - 100 gave 700, and now 600 - 100 gives
    // 500. The top-left position stays as scripted.
    Frame(1, 600);  // the window shrank in between
    EXPECT_EQ(state.pointer.position, Vector2(10, 500));
    EXPECT_EQ(state.pointer.positionTopLeft, Vector2(10, 100));
}

TEST_F(ScriptPlayer, KeyIsDownOneFrameAndUpTheNext) {
    Load("2 key escape\n");
    // The static Input functions read whichever state is bound. It is unbound at the end because
    // this state dies with the fixture and later tests would otherwise read a dead object.
    Input::Bind(&state);
    Frame(2);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::backReleased());
    Frame(3);
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    // Escape counts as a back key, and back acts on the release, not on the press.
    EXPECT_TRUE(Input::backReleased());
    Frame(4);
    EXPECT_FALSE(Input::backReleased());
    Input::Bind(nullptr);
}

TEST_F(ScriptPlayer, KeyDownHoldsUntilKeyUp) {
    Load("1 keydown back\n4 keyup back\n");
    Frame(1);
    EXPECT_TRUE(state.Of(Key::Back).down);
    for (int f = 2; f < 4; ++f) {
        Frame(f);
        EXPECT_TRUE(state.Of(Key::Back).held);
        EXPECT_FALSE(state.Of(Key::Back).down || state.Of(Key::Back).up);
    }
    Frame(4);
    EXPECT_TRUE(state.Of(Key::Back).up);
    EXPECT_FALSE(state.Of(Key::Back).held);
}

TEST_F(ScriptPlayer, ReturnWhileTypingEndsEditing) {
    Load("0 text help me\n0 key return\n3 key kp_enter\n");
    // Set by hand, as no text field exists here. Return ends editing only while this is on, which
    // the second half checks with the keypad's Enter after turning it off.
    state.textInputActive = true;
    Frame(0);
    EXPECT_EQ(state.text, "help me");
    EXPECT_TRUE(state.textDone);
    // Both the text and the done flag last one frame. This frame also plays the release of the
    // Return key.
    Frame(1);
    EXPECT_TRUE(state.text.empty());
    EXPECT_FALSE(state.textDone);
    state.textInputActive = false;
    Frame(3);
    EXPECT_TRUE(state.Of(Key::KpEnter).down);
    EXPECT_FALSE(state.textDone);  // no field is being edited
}

TEST_F(ScriptPlayer, ClickTapsTheResolvedCentre) {
    Load("1 click Canvas/Play\n3 click Canvas/Missing\n");
    // Stands in for the widget lookup. It answers in top-left window coordinates, the same as a
    // tap takes, and nullopt means that no such widget is shown.
    resolver = [](std::string_view path) -> std::optional<Vector2> {
        if (path == "Canvas/Play") return Vector2(270, 480);
        return std::nullopt;
    };
    Frame(1);
    EXPECT_TRUE(state.pointer.pressed);
    EXPECT_EQ(state.pointer.positionTopLeft, Vector2(270, 480));
    Frame(2);
    EXPECT_TRUE(state.pointer.released);

    LogCapture log;
    const ScriptFrameRequests req = Frame(3);
    // The 2 is the line in the script, not the frame, which is 3. The error goes both to the
    // caller and to the log, and no press is made at a made-up position.
    EXPECT_EQ(req.error, "play.txt:2: click: no shown widget at 'Canvas/Missing'");
    EXPECT_EQ(log.Count("KS Error: play.txt:2: click: no shown widget at 'Canvas/Missing'"), 1);
    EXPECT_FALSE(state.pointer.pressed);
}

TEST_F(ScriptPlayer, ClickWithoutResolverFailsLoudly) {
    Load("0 click Canvas/Play\n");
    // The resolver is empty here, so the click must end in an error and one log entry instead of a
    // call through an empty function.
    LogCapture log;
    EXPECT_FALSE(Frame(0).error.empty());
    EXPECT_EQ(log.Count("KS Error: "), 1);
}

TEST_F(ScriptPlayer, ScreenshotsAndQuitComeBackOnTheirFrame) {
    Load("2 screenshot a.png\n2 screenshot b.png\n4 quit\n");
    EXPECT_TRUE(Frame(1).screenshots.empty());
    const ScriptFrameRequests two = Frame(2);
    EXPECT_EQ(two.screenshots, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_FALSE(two.quit);
    EXPECT_FALSE(Frame(3).quit);
    EXPECT_TRUE(Frame(4).quit);
    EXPECT_TRUE(player.Finished());
}

TEST_F(ScriptPlayer, SkippedFramesAreCaughtUpInOrder) {
    Load("3 screenshot early.png\n5 tap 1 1\n8 quit\n");
    Frame(0);
    // One call covers frames 1 to 10: the screenshot of frame 3, the tap of 5, its release due on
    // 6 and the quit of 8. Requests from skipped frames are gathered into this one result.
    const ScriptFrameRequests req = Frame(10);
    EXPECT_EQ(req.screenshots, (std::vector<std::string>{"early.png"}));
    EXPECT_TRUE(req.quit);
    // The tap and its release were both played: nothing is left held.
    EXPECT_FALSE(state.pointer.held);
    EXPECT_TRUE(player.Finished());
}

TEST_F(ScriptPlayer, ScriptedTiltHoldsAndOverridesTheKeys) {
    Load("1 tilt 0.4\n5 tilt -1.25\n");
    state.PressKey(Key::Left);
    Frame(0);
    EXPECT_LT(state.tilt.x, 0.f);  // the keys until the script speaks
    Frame(1);
    // The scripted value applies at once, without the easing the keys have, even though Left is
    // still held and pulls the other way.
    EXPECT_FLOAT_EQ(state.tilt.x, 0.4f);
    Frame(4);
    EXPECT_FLOAT_EQ(state.tilt.x, 0.4f);
    Frame(5);
    // A scripted tilt is not limited to the range of -1 to 1.
    EXPECT_FLOAT_EQ(state.tilt.x, -1.25f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// What a recording writes reads back: its header, frame lengths to the last bit, the frames a
// held scene may go live on, fingers held over several frames and the steering keys.
TEST(RecordedScript, HeaderLengthsAndLiveMarksReadBack) {
    // Seventeen significant digits are enough to restore a double exactly, which is why the length
    // is later compared for equality and not with a tolerance.
    const double odd = 0.016672218999999999;  // a wall-clock frame, as %.17g writes it
    const std::string text =
        "option --seed=5\n"
        "saved totalPutts int 3\n"
        "saved musicVolume float 0.25\n"
        "0 dt 0.016672218999999999\n"
        "2 dt 0.02\n"
        "3 live\n"
        "9 live\n";
    ScriptParseResult r = ParseInputScript(text, "rec.txt");
    ASSERT_TRUE(r.ok()) << r.error;
    // Option and saved lines carry no frame number. They land in lists of their own, in file
    // order, and not among the events.
    ASSERT_EQ(r.options.size(), 1u);
    EXPECT_EQ(r.options[0].arg, "--seed=5");
    EXPECT_EQ(r.options[0].line, 1);
    ASSERT_EQ(r.saved.size(), 2u);
    EXPECT_EQ(r.saved[0].key, "totalPutts");
    EXPECT_FALSE(r.saved[0].isFloat);
    EXPECT_EQ(r.saved[0].intValue, 3);
    EXPECT_TRUE(r.saved[1].isFloat);
    EXPECT_EQ(r.saved[1].floatValue, 0.25f);

    ScriptedInput s(std::move(r.events), "rec.txt");
    EXPECT_EQ(s.FrameLength(0), std::optional<double>(odd));
    EXPECT_EQ(s.FrameLength(1), std::nullopt) << "a frame without a length keeps the clock's";
    EXPECT_EQ(s.FrameLength(2), std::optional<double>(0.02));
    EXPECT_FALSE(s.SceneMayGoLive(2));
    EXPECT_TRUE(s.SceneMayGoLive(3));
    // Uses up the mark of frame 3. From then on frame 8 is refused until the mark of frame 9 is
    // reached; without this call the first mark would still be in force.
    s.SceneWentLive();
    EXPECT_FALSE(s.SceneMayGoLive(8)) << "the next scene waits for the next mark";
    EXPECT_TRUE(s.SceneMayGoLive(9));
    EXPECT_TRUE(ScriptedInput().SceneMayGoLive(0)) << "without marks, whenever it is ready";
}

TEST(RecordedScript, FingersAndSteeringKeysHoldOverFrames) {
    // The lines are out of frame order on purpose: the finger and the arrow key overlap on frames
    // 1 to 3, so both must be tracked side by side.
    ScriptParseResult r = ParseInputScript(
        "1 touchdown 10 20\n2 touchmove 30 40\n3 touchup 30 40\n1 keydown right\n4 keyup right\n"
        "5 move 7 8\n",
        "rec.txt");
    ASSERT_TRUE(r.ok()) << r.error;
    ScriptedInput s(std::move(r.events), "rec.txt");
    InputState state;
    // Runs the same three steps as ScriptPlayer::Frame, with a window 100 high and no resolver, as
    // this script has no clicks.
    auto frame = [&](int64_t f) {
        state.BeginFrame();
        s.Apply(f, state, 100.f, {});
        state.UpdateTilt(1.f / 60.f);
    };
    frame(1);
    EXPECT_TRUE(state.pointer.pressed && state.pointer.held);
    EXPECT_EQ(state.pointer.kind, PointerKind::Touch);
    EXPECT_TRUE(state.Of(Key::Right).down);
    frame(2);
    EXPECT_TRUE(state.pointer.held) << "a finger stays down until it is lifted";
    EXPECT_EQ(state.pointer.positionTopLeft, Vector2(30, 40));
    frame(3);
    EXPECT_TRUE(state.pointer.released);
    // Right went down on frame 1 and had no event since, so the tilt comes from the held state,
    // eased over three updates.
    EXPECT_GT(state.tilt.x, 0.f) << "the held arrow tilts";
    frame(4);
    EXPECT_TRUE(state.Of(Key::Right).up);
    frame(5);
    // A move with no button down makes the pointer a mouse again, although a finger was the last
    // to use it.
    EXPECT_EQ(state.pointer.kind, PointerKind::Mouse);
    EXPECT_EQ(state.pointer.positionTopLeft, Vector2(7, 8));
}

}  // namespace
}  // namespace engine
