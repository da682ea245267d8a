// SPDX-License-Identifier: MIT
// One table of options drives the parser, the --help text and the manual page.
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/core/Excerpt.h"

#ifndef PLOVARN_VERSION
// Turns the program's arguments into a CommandLineOptions and writes the texts that describe them.
// ParseArguments splits off an inline value, finds the option's row in kOptions, settles whether a
// value is due and hands it to the row's setter, which checks it and fills the field or returns an
// error line. The first error ends the parse and comes back beside the options set so far.
// HelpText lays out the same rows in two columns, and OptionDocs and ExitStatusDocs lend the
// tables to the manual page. The version defined here applies only when the build has not set one.
#define PLOVARN_VERSION "1.8"
#endif

namespace app {
namespace {

constexpr int kMaxWindowSide = 16384;

// Arguments are quoted short and escaped: a shell passes on whatever bytes it was given.
std::string Quoted(std::string_view s) { return engine::Excerpt(s); }

template <typename T>
std::optional<T> ParseWhole(std::string_view s) {
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars reports empty or overflowing text through ec, but stops without an error at the
    // first character it cannot use. The test of end is what refuses "10s", where it has read 10
    // and stopped before the 's'.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

using Setter = std::string (*)(std::string_view value, CommandLineOptions& o);

// A setter returns an empty string once it has stored the value, else the whole error line. It
// refuses before it writes, so a bad value leaves the options as they were.
struct Option {
    OptionDoc doc;
    Setter set;
};

std::string SetSize(std::string_view v, CommandLineOptions& o) {
    const size_t x = v.find_first_of("xX");
    // The test for a missing 'x' must come before the split: npos + 1 wraps to 0, so a bare "540"
    // would otherwise parse as both the width and the height. With "540x960" the 'x' is at 3,
    // which gives "540" and "960"; a second 'x' stays in the height's text and ParseWhole refuses
    // it.
    const auto w = x == std::string_view::npos ? std::nullopt : ParseWhole<int>(v.substr(0, x));
    const auto h = x == std::string_view::npos ? std::nullopt : ParseWhole<int>(v.substr(x + 1));
    if (!w || !h) return "--size: " + Quoted(v) + " is not WxH (for example 540x960)";
    if (*w < 1 || *h < 1 || *w > kMaxWindowSide || *h > kMaxWindowSide)
        return "--size: width and height must be 1 to " + std::to_string(kMaxWindowSide) +
               " pixels, not " + Quoted(v);
    o.width = *w;
    o.height = *h;
    // Tells an explicit --size 540x960 from the same numbers as defaults: GameRun::Begin fits the
    // window to the display only while this is false.
    o.sizeGiven = true;
    return {};
}

std::string SetFrames(std::string_view v, CommandLineOptions& o) {
    const auto n = ParseWhole<int64_t>(v);
    if (!n) return "--frames: " + Quoted(v) + " is not a whole number";
    // 0 cannot be let through, since GameRun keeps 0 in frames_ for a run without a limit.
    if (*n < 1) return "--frames: N must be at least 1, not " + Quoted(v);
    o.frames = *n;
    return {};
}

std::string SetSeed(std::string_view v, CommandLineOptions& o) {
    // The unsigned type is what refuses "-5": from_chars takes a minus sign only for signed types.
    const auto n = ParseWhole<uint64_t>(v);
    if (!n) return "--seed: " + Quoted(v) + " is not a whole number of 0 or more";
    o.seed = *n;
    return {};
}

std::string SetPlay(std::string_view v, CommandLineOptions& o) {
    if (v == "three-lives")
        o.play = PlayMode::ThreeLives;
    else if (v == "in-a-row")
        o.play = PlayMode::InARow;
    else if (v == "ten-shots")
        o.play = PlayMode::TenShots;
    else
        return "--play: " + Quoted(v) + " is not one of three-lives, in-a-row, ten-shots";
    return {};
}

std::string SetLevel(std::string_view v, CommandLineOptions& o) {
    // Compared as text, so "01" or "+1" is refused too. Without --level the field stays unset,
    // which is not the same as level 1.
    if (v == "1")
        o.level = 1;
    else if (v == "2")
        o.level = 2;
    else
        return "--level: " + Quoted(v) + " is not 1 or 2";
    return {};
}

std::string SetConsentUrl(std::string_view v, CommandLineOptions& o) {
    if (v == "off") {
        // Each branch also undoes what the other one sets, so that the last --consent-url wins
        // whole: "off" after an address clears the address, and an address after "off" lifts the
        // off.
        o.consentOff = true;
        o.consentUrl.clear();
        return {};
    }
    if (!v.starts_with("http://") && !v.starts_with("https://"))
        return "--consent-url: " + Quoted(v) + " is not an http:// or https:// address, or off";
    o.consentUrl = v;
    o.consentOff = false;
    return {};
}

// The field is a template argument, so each switch gets a plain function that fits Setter, with
// nothing to capture. It can only turn a field on; repeating a switch changes nothing.
template <bool CommandLineOptions::*field>
std::string Switch(std::string_view, CommandLineOptions& o) {
    o.*field = true;
    return {};
}

// Copies the text into the options, which therefore do not depend on the argument views
// afterwards. No check for empty text is needed here, as ParseArguments has already refused it.
template <std::string CommandLineOptions::*field>
std::string Text(std::string_view v, CommandLineOptions& o) {
    o.*field = v;
    return {};
}

// The order of the rows is their order in --help and in the manual page. An empty value name marks
// a switch, and ParseArguments goes by that alone when it decides whether to take a value, so it
// has to agree with the setter beside it. Defaults named in the help are plain text, to be kept
// equal to the initial values in CommandLineOptions.
const Option kOptions[] = {
    {{"--scene", 0, "NAME", "start in the scene NAME instead of the game's first scene"},
     Text<&CommandLineOptions::scene>},
    {{"--data-dir", 0, "DIR", "keep saved data (scores, statistics, settings) in DIR"},
     Text<&CommandLineOptions::dataDir>},
    {{"--assets", 0, "DIR", "read scenes, sounds and textures from DIR"},
     Text<&CommandLineOptions::assetsDir>},
    {{"--size", 0, "WxH", "window size in pixels (default 540x960, shrunk to fit the screen)"},
     SetSize},
    {{"--fullscreen", 0, "", "start in full screen (F11 switches)"},
     Switch<&CommandLineOptions::fullscreen>},
    {{"--headless", 0, "", "run offscreen: no window, no audio device, links only logged"},
     Switch<&CommandLineOptions::headless>},
    {{"--realtime", 0, "", "follow the wall clock even headless (else fixed 1/60 s frames)"},
     Switch<&CommandLineOptions::realtime>},
    {{"--draw-all", 0, "",
      "with --headless: draw every frame (else only those a screenshot reads)"},
     Switch<&CommandLineOptions::drawAll>},
    {{"--frames", 0, "N", "quit after N frames"}, SetFrames},
    {{"--seed", 0, "N", "seed the random numbers with N (default: a new seed each launch, logged)"},
     SetSeed},
    {{"--input", 0, "FILE", "play the scripted input in FILE (one 'FRAME EVENT ARGS' a line)"},
     Text<&CommandLineOptions::inputFile>},
    {{"--record", 0, "FILE", "write the run to FILE as an input script that --input plays again"},
     Text<&CommandLineOptions::recordFile>},
    {{"--screenshot", 0, "FILE", "write the last frame to FILE on exit"},
     Text<&CommandLineOptions::screenshotFile>},
    {{"--play", 0, "MODE", "start a game at once: three-lives, in-a-row or ten-shots"}, SetPlay},
    {{"--level", 0, "1|2", "level of --play: 1 one hole, 2 three holes"}, SetLevel},
    {{"--demo", 0, "", "let the game play by itself"}, Switch<&CommandLineOptions::demo>},
    {{"--log-saves", 0, "", "log every saved value once it is safely in the file"},
     Switch<&CommandLineOptions::logSaves>},
    {{"--consent-url", 0, "URL",
      "ask the consent provider at URL, or 'off' to send nothing (default: ours, or "
      "$PLOVARN_CONSENT_URL)"},
     SetConsentUrl},
    {{"--verbose", 0, "", "log every missed frame (else at most one line a second)"},
     Switch<&CommandLineOptions::verbose>},
    {{"--version", 'V', "", "print the version and exit"}, Switch<&CommandLineOptions::version>},
    {{"--help", 'h', "", "print this help and exit"}, Switch<&CommandLineOptions::help>},
};

// These rows only document the numbers; the code that ends the run returns its own. Status 5, for
// one, is kUnsavedDataExitStatus in app/App.h, and a change there has to be made here as well.
const ExitStatusDoc kExitStatuses[] = {
    {0, "the game ended normally"},
    {1,
     "the game could not start: no content found, no window (without --headless), or "
     "another copy already running on the same data folder"},
    {2, "a wrong command line, or an input script that cannot be read or played"},
    {3, "a screenshot asked for was not written, or a scripted click found no widget"},
    {4, "the game scene could not be loaded"},
    {5, "changes to the saved data could not be written before the end (the log names each)"},
};

// "--name", or "-x" for an option with a short form.
const Option* FindOption(std::string_view arg) {
    // A two-character argument such as "-h" is held against the short names, and against the full
    // name in rows that have none. The bare "--" matches neither way and ends up as an unknown
    // option.
    const auto it = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const Option& op) {
        if (arg.size() == 2 && arg[0] == '-' && op.doc.shortName) return arg[1] == op.doc.shortName;
        return op.doc.name == arg;
    });
    return it == std::end(kOptions) ? nullptr : it;
}

// "-h, --help" or "--frames N".
std::string Synopsis(const OptionDoc& doc) {
    std::string s;
    if (doc.shortName) {
        s += '-';
        s += doc.shortName;
        s += ", ";
    }
    s += doc.name;
    if (!doc.valueName.empty()) {
        s += ' ';
        s += doc.valueName;
    }
    return s;
}

}  // namespace

CommandLineResult ParseArguments(const std::vector<std::string_view>& args) {
    CommandLineResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Unset means there was no '=', while set but empty means "--frames=": the two lead to
        // different errors below. Only the first '=' splits, so an address with '=' in its query
        // stays whole.
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        const Option* op = FindOption(arg);
        if (!op) {
            r.error = arg.starts_with("-") ? "unknown option " + Quoted(arg)
                                           : "unexpected argument " + Quoted(arg);
            return r;
        }
        const std::string name(op->doc.name);
        std::string_view value;
        if (op->doc.valueName.empty()) {
            // Tests that a value was given, not that it has text, so "--help=" is refused like
            // "--help=yes".
            if (inlineValue) {
                r.error = name + " takes no value";
                return r;
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            // A following option means the value was forgotten, not that it is the value.
            value = args[++i];
        } else {
            r.error = name + " needs a value " + std::string(op->doc.valueName);
            return r;
        }
        // Reached with "--frames=" or with an empty argument after the option, as a shell passes
        // for "".
        if (!op->doc.valueName.empty() && value.empty()) {
            r.error = name + " needs a value " + std::string(op->doc.valueName);
            return r;
        }
        // Setters run in the order of the arguments, which is what makes a later repeat win.
        if (std::string e = op->set(value, r.options); !e.empty()) {
            r.error = std::move(e);
            return r;
        }
    }
    return r;
}

CommandLineResult ParseCommandLine(int argc, const char* const argv[]) {
    std::vector<std::string_view> args;
    // A null entry becomes an empty argument, since a string_view must not be built from a null
    // pointer. With argc 0 or 1 the loop does not run and the defaults come back.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return ParseArguments(args);
}

std::span<const OptionDoc> OptionDocs() {
    // The rows of kOptions hold setters as well, so the docs are copied out into an array of their
    // own. It is built on the first call and kept until the program ends, which keeps the returned
    // span valid.
    static const std::vector<OptionDoc> docs = [] {
        std::vector<OptionDoc> d;
        for (const Option& op : kOptions) d.push_back(op.doc);
        return d;
    }();
    return docs;
}

std::span<const ExitStatusDoc> ExitStatusDocs() { return kExitStatuses; }

namespace {
// `lead` then `body`, broken at spaces so no line runs past 79 columns; lines after the first
// start under the body's first word.
void AppendWrapped(std::string& text, const std::string& lead, std::string_view body) {
    constexpr size_t kWidth = 79;
    const std::string indent(lead.size(), ' ');
    std::string line = lead;
    size_t at = 0;
    while (at < body.size()) {
        size_t end = body.find(' ', at);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view word = body.substr(at, end - at);
        // True at the start of each output line, because the indent is as long as the lead. Such a
        // word goes in without a space before it and without the width test, so a word too long
        // for the line is kept whole.
        const bool first = line.size() == lead.size();
        if (!first && line.size() + 1 + word.size() > kWidth) {
            text += line + '\n';
            line = indent;
        } else if (!first) {
            line += ' ';
        }
        line += word;
        at = end + 1;
    }
    text += line + '\n';
}
}  // namespace

std::string HelpText() {
    std::string text = "Usage: plovarn [options]\n";
    // The widest synopsis sets the column where the help starts. "--screenshot FILE" has 17
    // characters, so each lead is 2 + 17 + 2 = 21 long; "--demo" with its 6 gets 13 spaces after
    // it.
    size_t width = 0;
    for (const Option& op : kOptions) width = std::max(width, Synopsis(op.doc).size());
    for (const Option& op : kOptions) {
        const std::string left = Synopsis(op.doc);
        AppendWrapped(text, "  " + left + std::string(width - left.size() + 2, ' '), op.doc.help);
    }
    text += "\nExit status:\n";
    // The leads are not padded here: the meanings line up because each status has one digit.
    for (const ExitStatusDoc& e : kExitStatuses)
        AppendWrapped(text, "  " + std::to_string(e.status) + "  ", e.meaning);
    return text;
}

std::string_view VersionText() { return PLOVARN_VERSION; }

std::string VersionLine() { return "plovarn " + std::string(VersionText()); }

}  // namespace app
