// SPDX-License-Identifier: MIT
// The developer console: its command table as one table of typed lines, the output's size limit,
// and the real screen driven by path - the tap lock, typing, Return, the enter button and a
// delete-all followed by a restart that starts as a first install.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/ConsoleCommand.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/GameRig.h"

namespace {

using Kind = ConsoleCommandKind;

// Each row serves two tests: one checks kind and flag straight from ParseConsoleCommand, the other
// runs the same text through the game and checks the output. The flag counts in rows that are no
// cheat too, where the parser must leave it true.
struct TypedLine {
    const char* typed;
    Kind kind;
    bool flag;
    const char* output;  // what the console appends ("" = nothing); "=" marks a replace
};

// The table spells this text out again in its own rows, so a change of wording or colour has to be
// made in both places.
const std::string kUnknown = "<color=#FF2D2DFF>Unknown Command!</color>";

// The rows pin down the matching: letter case and spaces inside a command do not matter, a minus
// on either side or "false" turns the flag off, and "true" is not accepted. An empty line is None,
// but a line of blanks is Unknown.
const TypedLine kLines[] = {
    {"CHEAT", Kind::Cheat, true, "Cheats Enabled"},
    {"c h e a t", Kind::Cheat, true, "Cheats Enabled"},
    {"cheat false", Kind::Cheat, false, "Cheats Disabled"},
    {"cheat-", Kind::Cheat, false, "Cheats Disabled"},
    {"-cheat", Kind::Cheat, false, "Cheats Disabled"},
    {"Cheat FALSE", Kind::Cheat, false, "Cheats Disabled"},
    {"cheat+", Kind::Cheat, true, "Cheats Enabled"},
    {"cheat true", Kind::Unknown, true, "<color=#FF2D2DFF>Unknown Command!</color>"},
    {"Pprefs Delete All", Kind::DeleteAll, true, "KeyValueStore Deleted All"},
    {"clr", Kind::Clear, true, ""},
    {"CLEAR", Kind::Clear, true, ""},
    {"debug", Kind::Debug, true, "=Debug text output"},
    {"", Kind::None, true, ""},
    {"   ", Kind::Unknown, true, "<color=#FF2D2DFF>Unknown Command!</color>"},
    {"<color=red>cheat</color>", Kind::Unknown, true, "<color=#FF2D2DFF>Unknown Command!</color>"},
    {"CHÉAT", Kind::Unknown, true, "<color=#FF2D2DFF>Unknown Command!</color>"},
    {"чит", Kind::Unknown, true, "<color=#FF2D2DFF>Unknown Command!</color>"},
};

TEST(ConsoleCommands, EachTypedLineIsReadAsItsCommandAndFlag) {
    for (const TypedLine& line : kLines) {
        ConsoleCommand cmd = ParseConsoleCommand(line.typed);
        EXPECT_EQ(cmd.kind, line.kind) << '"' << line.typed << '"';
        EXPECT_EQ(cmd.flag, line.flag) << '"' << line.typed << '"';
    }
    std::string huge(100000, 'x');
    EXPECT_EQ(ParseConsoleCommand(huge).kind, Kind::Unknown);
    // Spaces and plus signs are dropped at any length, so these 100,003 bytes come down to "clr".
    EXPECT_EQ(ParseConsoleCommand(std::string(50000, ' ') + "clr" + std::string(50000, '+')).kind,
              Kind::Clear);
    // The explicit length keeps the zero byte in the string; without it the text would end at
    // "cl". Were the byte skipped as a space is, the result would be Clear.
    EXPECT_EQ(ParseConsoleCommand(std::string("cl\0r", 4)).kind, Kind::Unknown);
}

TEST(ConsoleCommands, OutputKeepsItsNewestLinesWithinTheLimit) {
    std::string out;
    for (int i = 0; i < 10; ++i) AppendConsoleLine(out, "line " + std::to_string(i), 32);
    EXPECT_LE(out.size(), 32u);
    EXPECT_EQ(out, "line 6\nline 7\nline 8\nline 9\n") << "whole lines, oldest dropped first";
    // One line longer than the limit keeps its end, cut where a character begins.
    AppendConsoleLine(out, std::string(40, 'a') + "\xC3\xA9" + "z", 8);
    // The new line is 44 bytes with its break. Its last 8 are four a's, the two bytes of the
    // accented letter, z and the break, which also pushes out all the earlier lines.
    EXPECT_EQ(out, "aaaa\xC3\xA9z\n");
    out.clear();
    // The last 2 bytes would be the second half of the accented letter and the break. The half is
    // dropped, so the result is shorter than the limit allows.
    AppendConsoleLine(out, std::string(7, 'a') + "\xC3\xA9", 2);
    EXPECT_EQ(out, "\n") << "never starts inside a character: the half is dropped too";
}

class ConsoleScreen : public testing::Test {
protected:
    // A first start has the tutorial active, as the delete-all test below checks, so it is
    // switched off before a test runs its first frames.
    ConsoleScreen() { rig_.game().tutorialActive = false; }
    // Waits for the menu to rest and for the GUI animation to end, for 600 frames at most. Running
    // out of frames is not reported here, so callers check the screen they expect afterwards.
    void Settle() {
        rig_.FramesUntil([this] { return rig_.MenuAtRest() && !MainScript::bAnimateGui; }, 600);
    }
    // A failed ASSERT in a helper leaves only the helper, and the test goes on; the checks after
    // the call have to catch it. The same holds for Enter.
    void OpenAbout() {
        Settle();
        ASSERT_TRUE(rig_.Click("Canvas/AllParent/MainMenu/ButtonsParent/AboutBtn"));
        Settle();
    }
    // Selects the command line, types `text` after what it holds and presses Return.
    void Enter(const std::string& text) {
        ASSERT_TRUE(rig_.Click("Canvas/AllParent/Console/BG/Group/InputCmdField"));
        rig_.Type(text);
        rig_.Key(engine::Key::Return);
    }
    // Running a command does not empty the command line and Enter types after what is there, so
    // call this before a command that should stand alone.
    void Clear() { rig_.game().consoleInputCmdField->SetText(""); }
    GameRig rig_;
};

// One continuous session in which each part relies on the state the last one left: locked,
// unlocked by taps, commands run, console left and opened again.
TEST_F(ConsoleScreen, OpensAfterTheEighthTapThenAtOnceAndRunsTypedCommands) {
    MainScript& g = rig_.game();
    OpenAbout();
    for (int tap = 1; tap <= MainScript::CONSOLE_TAP_THRESHOLD; ++tap) {
        ASSERT_TRUE(rig_.Click("Canvas/AllParent/About/TextGroup/Version"));
        // Read straight after the click, before any frames are waited for, so a screen change that
        // was merely queued would show here as well.
        EXPECT_EQ(g.screenToGoAfterMenuAnim, SCREENS::Null) << "tap " << tap << " shows nothing";
    }
    EXPECT_FALSE(rig_.store().HasKey("consoleActivated"));
    // One tap more than the threshold is what opens the console, and only the opening stores the
    // key.
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/About/TextGroup/Version"));
    Settle();
    ASSERT_EQ(g.curScreen, SCREENS::Console);
    EXPECT_EQ(rig_.store().GetInt("consoleActivated"), 1);
    EXPECT_EQ(g.gameNameTargetPos, 1.f) << "the title makes room";

    Enter("cheat");
    EXPECT_TRUE(g.CHEAT_ENABLED);
    EXPECT_EQ(g.consoleOutputStr, "Cheats Enabled\n");
    EXPECT_EQ(g.consoleInputCmdField->text(), "cheat") << "the command line keeps its text";
    Enter(" false");  // appended to what is there: "cheat false"
    EXPECT_FALSE(g.CHEAT_ENABLED);
    Clear();
    Enter("nonsense");
    // Output piles up over the commands, so the lines of the two cheat commands still stand before
    // the new one.
    EXPECT_EQ(g.consoleOutputStr, "Cheats Enabled\nCheats Disabled\n" + kUnknown + "\n");
    EXPECT_EQ(g.consoleDebugDataField->text(), g.consoleOutputStr);
    // The output shows the markup as colour, not as text.
    engine::Text* shown =
        g.consoleDebugDataField->gameObject().Find("Text")->GetComponent<engine::Text>();
    rig_.Frames(1);
    // The label's text still contains the colour tags, so equality shows that the markup reaches
    // it unaltered.
    EXPECT_EQ(shown->text(), g.consoleOutputStr);
    Clear();
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/Console/BG/Group/InputCmdField"));
    rig_.Type("debug");
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/Console/BG/Group/EnterBtn"));
    // The button runs the line without Return, and the debug text replaces the three lines written
    // before it.
    EXPECT_EQ(g.consoleOutputStr, "Debug text output\n");
    Clear();
    Enter("clr");
    EXPECT_EQ(g.consoleOutputStr, "");
    EXPECT_EQ(g.consoleDebugDataField->text(), "");
    // Ending the edit without Return (tapping elsewhere) runs nothing.
    Clear();
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/Console/BG/Group/InputCmdField"));
    rig_.Type("cheat");
    ASSERT_NE(g.consoleMobileKeyboard, nullptr) << "selecting the line opens the keyboard";
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/Console/BG/Group/DebugDataField"));
    // The output was emptied by "clr" above, so had "cheat" been run, its line would show here.
    EXPECT_EQ(g.consoleOutputStr, "");

    ASSERT_TRUE(rig_.Click("Canvas/AllParent/Console/BG/BackBtn"));
    Settle();
    EXPECT_EQ(g.curScreen, SCREENS::MainMenu);
    EXPECT_EQ(g.gameNameTargetPos, 0.f);
    // Back leads to the main menu and not to the about screen, so the version text has to be
    // reached through AboutBtn again.
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/MainMenu/ButtonsParent/AboutBtn"));
    Settle();
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/About/TextGroup/Version"));
    Settle();
    EXPECT_EQ(g.curScreen, SCREENS::Console) << "opened once, one tap opens it";
}

// Calls the enter handler directly instead of clicking and typing, so every row arrives exactly as
// written, whatever characters it holds.
TEST_F(ConsoleScreen, EachTypedLineWritesItsOutputAndSetsTheCheatFlag) {
    MainScript& g = rig_.game();
    for (const TypedLine& line : kLines) {
        // Passing true replaces the output, so each row starts from "earlier" alone, whatever the
        // row before it wrote.
        g.ConsoleDebugText("earlier", true);
        // Starting from the opposite value means a cheat row has to change the flag, while any
        // other row has to leave it alone.
        g.CHEAT_ENABLED = !line.flag;
        g.consoleInputCmdField->SetText(line.typed);
        g.OnClickConsoleEnter();
        std::string expected;
        // Clear has to be tested first: its rows have an empty output like the row for None, but
        // "clr" must leave nothing, where an empty line leaves "earlier".
        if (line.kind == Kind::Clear)
            expected = "";
        else if (line.output[0] == '=')
            expected = std::string(line.output + 1) + "\n";
        else if (line.output[0] == '\0')
            expected = "earlier\n";
        else
            expected = "earlier\n" + std::string(line.output) + "\n";
        EXPECT_EQ(g.consoleOutputStr, expected) << '"' << line.typed << '"';
        EXPECT_EQ(g.consoleDebugDataField->text(), expected) << '"' << line.typed << '"';
        if (line.kind == Kind::Cheat)
            EXPECT_EQ(g.CHEAT_ENABLED, line.flag) << '"' << line.typed << '"';
        else
            EXPECT_EQ(g.CHEAT_ENABLED, !line.flag) << "untouched by \"" << line.typed << '"';
        EXPECT_EQ(g.consoleInputCmdField->text(), line.typed) << "the command line keeps its text";
    }
}

TEST_F(ConsoleScreen, LongOutputKeepsItsNewestLinesWithinTheLimit) {
    MainScript& g = rig_.game();
    g.ConsoleDebugText("first", false);
    const std::string line(99, '#');  // 100 bytes with its line break
    // This writes 70,000 bytes, which has to stay above CONSOLE_OUTPUT_MAX_BYTES or nothing would
    // be dropped and the checks below would fail.
    for (int i = 0; i < 700; ++i) g.ConsoleDebugText(line, false);
    EXPECT_LE(g.consoleOutputStr.size(), MainScript::CONSOLE_OUTPUT_MAX_BYTES);
    // Falling 100 bytes or more short of the limit would mean that a line was dropped although it
    // still fitted.
    EXPECT_GT(g.consoleOutputStr.size(), MainScript::CONSOLE_OUTPUT_MAX_BYTES - 100);
    EXPECT_EQ(g.consoleOutputStr.find("first"), std::string::npos);
    // A line cut in the middle, or the 6 bytes of "first" and its break, would spoil the multiple
    // of 100.
    EXPECT_EQ(g.consoleOutputStr.size() % 100, 0u) << "only whole lines";
    EXPECT_EQ(g.consoleDebugDataField->text(), g.consoleOutputStr);
}

// Two starts share one data folder. The inner blocks end the seeding store and the first game
// before the next one opens the same data.
TEST(ConsoleDeleteAll, TheNextStartBehavesAsAFirstInstall) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side apart, and the folder is emptied
    // first in case an earlier process had the same id.
    fs::path dir = fs::temp_directory_path() / ("plovarn-console-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    GameRig::Options o;
    o.dataDir = dir.string();
    {
        auto store = engine::KeyValueStore::Open(dir.string());
        for (const char* key :
             {"tutorialShown", "userRated", "consoleActivated", "gdprConsentDone"})
            store->SetInt(key, 1);
        store->SetInt("startupCounter", 6);
        store->SetInt("TL_best", 300);
        store->SetInt("selectedLevel", 2);
    }
    {
        GameRig rig(o);
        MainScript& g = rig.game();
        // Shows that the seeded data was really read; otherwise the 0 expected after the restart
        // would prove nothing.
        ASSERT_EQ(g.TL_best, 300);
        g.SwitchScreen(SCREENS::Console);
        rig.FramesUntil([&g] { return g.curScreen == SCREENS::Console; }, 600);
        g.consoleInputCmdField->SetText("pprefsdeleteall");
        g.OnClickConsoleEnter();
        EXPECT_EQ(g.consoleOutputStr, "KeyValueStore Deleted All\n");
        EXPECT_FALSE(rig.store().HasKey("startupCounter"));
        // The value stays in memory only: the second start expects 0, so ending this run must not
        // write it back.
        EXPECT_EQ(g.TL_best, 300) << "the running game keeps its values";
    }
    GameRig rig(o);
    MainScript& g = rig.game();
    EXPECT_EQ(MainScript::startupCounter, 1);
    EXPECT_EQ(g.TL_best, 0);
    EXPECT_EQ(g.selectedLevel, 1);
    EXPECT_TRUE(g.tutorialActive);
    EXPECT_FALSE(rig.store().HasKey("userRated"));
    // This tap counts as well. Together with the loop below it makes one more than the threshold,
    // the number the first test needs.
    g.OnClickConsoleBtn();
    EXPECT_EQ(g.screenToGoAfterMenuAnim, SCREENS::Null) << "the tap lock is back";
    // Unlocked again by taps, the console stays one tap away for the run, delete-all or not.
    for (int tap = 1; tap <= MainScript::CONSOLE_TAP_THRESHOLD; ++tap) g.OnClickConsoleBtn();
    rig.FramesUntil([&g] { return g.curScreen == SCREENS::Console; }, 600);
    ASSERT_EQ(g.curScreen, SCREENS::Console);
    g.consoleInputCmdField->SetText("pprefsdeleteall");
    g.OnClickConsoleEnter();
    EXPECT_FALSE(rig.store().HasKey("consoleActivated"));
    g.consoleTapCount = 0;  // not the count: the opening itself keeps it unlocked
    g.BackButtonFunctions();
    // Waits until no screen change is pending too, so that the Console value checked next can only
    // come from the new tap.
    rig.FramesUntil(
        [&g] {
            return g.curScreen == SCREENS::MainMenu && g.screenToGoAfterMenuAnim == SCREENS::Null;
        },
        600);
    g.OnClickConsoleBtn();
    EXPECT_EQ(g.screenToGoAfterMenuAnim, SCREENS::Console);
    EXPECT_TRUE(rig.store().HasKey("consoleActivated")) << "every opening writes it again";
    EXPECT_EQ(rig.engine().scene()->Find("Canvas/AllParent/MainMenu/ButtonsParent/GMGBtn"), nullptr)
        << "more games hidden again on a first start";
}

}  // namespace
