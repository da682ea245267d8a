// SPDX-License-Identifier: MIT
// The plovarn command line: good argument lists fill the options, bad ones give one line that
// names the option, and --help lists every option on its own line.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace app {
namespace {

// Builds the vector from a test's braced list and passes it to the parser without a program name;
// the argv form, which has one, goes through ParseCommandLine in a test of its own. The result
// carries both options and an error text, so tests of good input check ok() before they read a
// field, and tests of bad input compare the text. The views own nothing, so whatever they point at
// must outlive the call.
CommandLineResult Parse(std::vector<std::string_view> args) { return ParseArguments(args); }

TEST(CommandLine, DefaultsWithNoArguments) {
    const CommandLineResult r = Parse({});
    ASSERT_TRUE(r.ok());
    const CommandLineOptions& o = r.options;
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    // One check covers all the flags, so a failure says that some flag starts on but not which
    // one.
    EXPECT_FALSE(o.fullscreen || o.headless || o.realtime || o.demo || o.logSaves || o.help ||
                 o.version);
    // These four read as false until they are given, which lets a caller tell a missing option
    // from a chosen value.
    EXPECT_FALSE(o.frames || o.seed || o.play || o.level);
    EXPECT_TRUE(o.scene.empty() && o.dataDir.empty() && o.assetsDir.empty());
    EXPECT_TRUE(o.inputFile.empty() && o.screenshotFile.empty());
}

TEST(CommandLine, EveryOptionReachesItsField) {
    // One list mixes both spellings, a value as the next argument and a value after '=', as in
    // --seed=42. The input file has a space in its name, which must survive because an argument is
    // never split on blanks. --version and --help stand last and only set their flags: the fields
    // filled before them keep their values.
    const CommandLineResult r = Parse(
        {"--scene",   "main",         "--data-dir", "/tmp/d",       "--assets=/opt/a", "--size",
         "720x1280",  "--fullscreen", "--headless", "--realtime",   "--frames",        "300",
         "--seed=42", "--input",      "in put.txt", "--screenshot", "out.png",         "--play",
         "ten-shots", "--level",      "2",          "--demo",       "--log-saves",     "--version",
         "--help"});
    // Stops here on a failed parse and prints the parser's own message, instead of a string of
    // field mismatches that would hide the cause.
    ASSERT_TRUE(r.ok()) << r.error;
    const CommandLineOptions& o = r.options;
    EXPECT_EQ(o.scene, "main");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/opt/a");
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_TRUE(o.fullscreen && o.headless && o.realtime && o.demo && o.logSaves && o.version &&
                o.help);
    EXPECT_EQ(o.frames, 300);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.inputFile, "in put.txt");
    EXPECT_EQ(o.screenshotFile, "out.png");
    EXPECT_EQ(o.play, PlayMode::TenShots);
    EXPECT_EQ(o.level, 2);
}

TEST(CommandLine, ValuesAcceptedAtTheirLimits) {
    // The check is a plain function pointer, so a row's lambda can't capture anything; it has to
    // judge the options by itself.
    struct Case {
        std::vector<std::string_view> args;
        bool (*check)(const CommandLineOptions&);
    };
    // The rows pin the edges and the rules for repeats. The size separator may be a capital X,
    // sides run from 1 to 16384, and the seed reaches 18446744073709551615, the largest 64-bit
    // unsigned number. A repeated option takes its last value, so --frames 5 then 9 gives 9. For
    // --consent-url, off sets a flag and leaves the address empty, and a later address clears that
    // flag again.
    const Case cases[] = {
        {{"--play", "three-lives"},
         [](const CommandLineOptions& o) { return o.play == PlayMode::ThreeLives; }},
        {{"--play", "in-a-row"},
         [](const CommandLineOptions& o) { return o.play == PlayMode::InARow; }},
        {{"--level", "1"}, [](const CommandLineOptions& o) { return o.level == 1; }},
        {{"--size", "1X1"},
         [](const CommandLineOptions& o) { return o.width == 1 && o.height == 1; }},
        {{"--size", "16384x16384"}, [](const CommandLineOptions& o) { return o.width == 16384; }},
        {{"--frames", "1"}, [](const CommandLineOptions& o) { return o.frames == 1; }},
        {{"--seed", "0"}, [](const CommandLineOptions& o) { return o.seed == 0u; }},
        {{"--seed", "18446744073709551615"},
         [](const CommandLineOptions& o) { return o.seed == 18446744073709551615u; }},
        {{"--frames", "5", "--frames", "9"},
         [](const CommandLineOptions& o) { return o.frames == 9; }},
        {{"-h", "-V"}, [](const CommandLineOptions& o) { return o.help && o.version; }},
        {{"--consent-url", "off"},
         [](const CommandLineOptions& o) { return o.consentOff && o.consentUrl.empty(); }},
        {{"--consent-url", "off", "--consent-url", "http://x"},
         [](const CommandLineOptions& o) { return !o.consentOff && o.consentUrl == "http://x"; }},
        {{"--verbose", "--verbose"}, [](const CommandLineOptions& o) { return o.verbose; }},
    };
    for (const Case& c : cases) {
        const CommandLineResult r = Parse(c.args);
        // The message reads args[1] as well as args[0], so each row of the table needs at least
        // two arguments; that is why the lone flag --verbose is given twice.
        ASSERT_TRUE(r.ok()) << c.args[0] << " " << c.args[1] << ": " << r.error;
        EXPECT_TRUE(c.check(r.options)) << c.args[0] << " " << c.args[1];
    }
}

struct BadArgs {
    // The error is compared whole, so a change to the parser's wording has to be made in the table
    // too.
    std::vector<std::string_view> args;
    const char* error;
};

class CommandLineErrors : public testing::TestWithParam<BadArgs> {};

TEST_P(CommandLineErrors, OneLineNamingTheOption) {
    const CommandLineResult r = Parse(GetParam().args);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, GetParam().error);
    // Matters for the row whose value ends in a real newline: the message must show it as a
    // backslash and an n, or the error would spread over two lines.
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

// Some rows fix choices that are easy to undo. Short flags don't combine, so -hV is unknown as a
// whole. --scene won't take --headless as its value, yet --frames takes -3 and --seed takes -1 and
// then refuse them by range, so a leading dash alone can't decide. 0x960 is split at the x into
// width 0 and height 960, not read as hexadecimal. A number too long for its type counts as no
// whole number. With two mistakes in a list, the first one is reported.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineErrors,
    testing::Values(
        BadArgs{{"--bogus"}, "unknown option '--bogus'"}, BadArgs{{"-x"}, "unknown option '-x'"},
        BadArgs{{"-hV"}, "unknown option '-hV'"},
        BadArgs{{"--consent-url", "consent.example"},
                "--consent-url: 'consent.example' is not an http:// or https:// address, or off"},
        BadArgs{{"--bogus=3"}, "unknown option '--bogus'"},
        BadArgs{{"main"}, "unexpected argument 'main'"},
        BadArgs{{"--scene"}, "--scene needs a value NAME"},
        BadArgs{{"--scene", "--headless"}, "--scene needs a value NAME"},
        BadArgs{{"--input="}, "--input needs a value FILE"},
        BadArgs{{"--headless=yes"}, "--headless takes no value"},
        BadArgs{{"--frames", "ten"}, "--frames: 'ten' is not a whole number"},
        BadArgs{{"--frames", "12abc"}, "--frames: '12abc' is not a whole number"},
        BadArgs{{"--frames", "0"}, "--frames: N must be at least 1, not '0'"},
        BadArgs{{"--frames", "-3"}, "--frames: N must be at least 1, not '-3'"},
        BadArgs{{"--frames", "99999999999999999999"},
                "--frames: '99999999999999999999' is not a whole number"},
        BadArgs{{"--seed", "-1"}, "--seed: '-1' is not a whole number of 0 or more"},
        BadArgs{{"--seed", "1.5"}, "--seed: '1.5' is not a whole number of 0 or more"},
        BadArgs{{"--size", "540"}, "--size: '540' is not WxH (for example 540x960)"},
        BadArgs{{"--size", "540x"}, "--size: '540x' is not WxH (for example 540x960)"},
        BadArgs{{"--size", "x960"}, "--size: 'x960' is not WxH (for example 540x960)"},
        BadArgs{{"--size", "540*960"}, "--size: '540*960' is not WxH (for example 540x960)"},
        BadArgs{{"--size", "0x960"},
                "--size: width and height must be 1 to 16384 pixels, not '0x960'"},
        BadArgs{{"--size", "540x20000"},
                "--size: width and height must be 1 to 16384 pixels, not '540x20000'"},
        BadArgs{{"--play", "golf"},
                "--play: 'golf' is not one of three-lives, in-a-row, ten-shots"},
        BadArgs{{"--level", "3"}, "--level: '3' is not 1 or 2"},
        BadArgs{{"--level"}, "--level needs a value 1|2"},
        BadArgs{{"--headless", "--frames", "x", "--bogus"}, "--frames: 'x' is not a whole number"},
        BadArgs{{"--play", "\x1b]0;owned\x07\n"},
                "--play: '\\x1b]0;owned\\x07\\n' is not one of three-lives, in-a-row, ten-shots"},
        BadArgs{{"--\xff\xfe"}, "unknown option '--\\xff\\xfe'"}));

TEST(CommandLine, AHugeArgumentIsQuotedShort) {
    // 1 << 20 is 1048576 sevens. The message may quote only the first 80, then closes the quote
    // and adds three dots, so a huge argument can't flood the terminal. The string has a name
    // because the list holds only a view of it.
    const std::string value(1 << 20, '7');
    const CommandLineResult r = Parse({"--level", value});
    EXPECT_EQ(r.error, "--level: '" + std::string(80, '7') + "'... is not 1 or 2");
}

TEST(CommandLine, ArgvSkipsTheProgramName) {
    const char* argv[] = {"plovarn", "--headless", "--frames", "3"};
    // The count of 4 includes the program name. If that weren't skipped, 'plovarn' would be
    // refused as an unexpected argument.
    const CommandLineResult r = ParseCommandLine(4, argv);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 3);
}

// Each option starts a line of its own, in the table's order, then the exit statuses do; a longer
// text goes on under its first word, and no line runs past 79 columns.
TEST(CommandLine, HelpListsEveryOptionThenEveryExitStatusWithinEightyColumns) {
    const std::string help = HelpText();
    // The list is in the order of the help text, so a new option needs its row at the same place.
    // The space that ends an entry makes sure the name stops there. The empty entry stands for the
    // blank line before the exit statuses; as a prefix it matches any line, so it only counts one.
    const std::vector<std::string> starts = {"Usage: plovarn [options]",
                                             "  --scene NAME ",
                                             "  --data-dir DIR ",
                                             "  --assets DIR ",
                                             "  --size WxH ",
                                             "  --fullscreen ",
                                             "  --headless ",
                                             "  --realtime ",
                                             "  --draw-all ",
                                             "  --frames N ",
                                             "  --seed N ",
                                             "  --input FILE ",
                                             "  --record FILE ",
                                             "  --screenshot FILE ",
                                             "  --play MODE ",
                                             "  --level 1|2 ",
                                             "  --demo ",
                                             "  --log-saves ",
                                             "  --consent-url URL ",
                                             "  --verbose ",
                                             "  -V, --version ",
                                             "  -h, --help ",
                                             "",
                                             "Exit status:",
                                             "  0  ",
                                             "  1  ",
                                             "  2  ",
                                             "  3  ",
                                             "  4  ",
                                             "  5  "};
    std::istringstream lines(help);
    std::string line;
    std::vector<std::string> heads;  // the lines that are not a text's continuation
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 79u) << line;
        // Options and exit statuses are indented by two spaces, so five or more mark a wrapped
        // text. Such a line is still measured above, but it isn't a head, and it can't come before
        // the first one.
        if (line.starts_with("     ")) {
            EXPECT_FALSE(heads.empty());
            continue;
        }
        heads.push_back(line);
    }
    // Must stop the test on a mismatch, because the loop below indexes heads by the length of
    // starts.
    ASSERT_EQ(heads.size(), starts.size()) << help;
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_EQ(heads[i].rfind(starts[i], 0), 0u) << heads[i];
    EXPECT_NE(help.find("default 540x960, shrunk to fit the\n                     screen"),
              std::string::npos)
        << "a wrapped text goes on under its first word";
    EXPECT_NE(help.find("three-lives"), std::string::npos);
}

TEST(CommandLine, VersionIs18) {
    // The number is written out in both checks, so a version change has to touch both.
    EXPECT_EQ(VersionText(), "1.8");
    EXPECT_EQ(VersionLine(), "plovarn 1.8");
}

}  // namespace
}  // namespace app
