// One table of options drives both the parser and the --help text, so they cannot drift apart.
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Excerpt.h"

#ifndef PLOVARN_VERSION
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
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

using Setter = std::string (*)(std::string_view value, CommandLineOptions& o);

struct Option {
    std::string_view name;
    std::string_view valueName;  // empty for a switch that takes no value
    std::string_view help;
    Setter set;
};

std::string SetSize(std::string_view v, CommandLineOptions& o) {
    const size_t x = v.find_first_of("xX");
    const auto w = x == std::string_view::npos ? std::nullopt : ParseWhole<int>(v.substr(0, x));
    const auto h = x == std::string_view::npos ? std::nullopt : ParseWhole<int>(v.substr(x + 1));
    if (!w || !h) return "--size: " + Quoted(v) + " is not WxH (for example 540x960)";
    if (*w < 1 || *h < 1 || *w > kMaxWindowSide || *h > kMaxWindowSide)
        return "--size: width and height must be 1 to " + std::to_string(kMaxWindowSide) +
               " pixels, not " + Quoted(v);
    o.width = *w;
    o.height = *h;
    o.sizeGiven = true;
    return {};
}

std::string SetFrames(std::string_view v, CommandLineOptions& o) {
    const auto n = ParseWhole<int64_t>(v);
    if (!n) return "--frames: " + Quoted(v) + " is not a whole number";
    if (*n < 1) return "--frames: N must be at least 1, not " + Quoted(v);
    o.frames = *n;
    return {};
}

std::string SetSeed(std::string_view v, CommandLineOptions& o) {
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
    if (v == "1")
        o.level = 1;
    else if (v == "2")
        o.level = 2;
    else
        return "--level: " + Quoted(v) + " is not 1 or 2";
    return {};
}

std::string SetConsentUrl(std::string_view v, CommandLineOptions& o) {
    if (!v.starts_with("http://") && !v.starts_with("https://"))
        return "--consent-url: " + Quoted(v) + " is not an http:// or https:// address";
    o.consentUrl = v;
    return {};
}

const Option kOptions[] = {
    {"--scene", "NAME", "start in the scene NAME instead of the game's first scene",
     [](std::string_view v, CommandLineOptions& o) {
         o.scene = v;
         return std::string();
     }},
    {"--data-dir", "DIR", "keep saved data (scores, statistics, settings) in DIR",
     [](std::string_view v, CommandLineOptions& o) {
         o.dataDir = v;
         return std::string();
     }},
    {"--assets", "DIR", "read scenes, sounds and textures from DIR",
     [](std::string_view v, CommandLineOptions& o) {
         o.assetsDir = v;
         return std::string();
     }},
    {"--size", "WxH", "window size in pixels (default 540x960, shrunk to fit the screen)", SetSize},
    {"--fullscreen", "", "start in full screen (F11 switches)",
     [](std::string_view, CommandLineOptions& o) {
         o.fullscreen = true;
         return std::string();
     }},
    {"--version", "", "print the version and exit",
     [](std::string_view, CommandLineOptions& o) {
         o.version = true;
         return std::string();
     }},
    {"--help", "", "print this help and exit",
     [](std::string_view, CommandLineOptions& o) {
         o.help = true;
         return std::string();
     }},
    {"--headless", "", "run offscreen: no window, no audio device, links only logged",
     [](std::string_view, CommandLineOptions& o) {
         o.headless = true;
         return std::string();
     }},
    {"--realtime", "", "follow the wall clock even headless (else fixed 1/60 s frames)",
     [](std::string_view, CommandLineOptions& o) {
         o.realtime = true;
         return std::string();
     }},
    {"--draw-all", "", "with --headless: draw every frame (else only those a screenshot reads)",
     [](std::string_view, CommandLineOptions& o) {
         o.drawAll = true;
         return std::string();
     }},
    {"--frames", "N", "quit after N frames", SetFrames},
    {"--seed", "N", "seed the random numbers with N (default: a new seed each launch, logged)",
     SetSeed},
    {"--input", "FILE", "play the scripted input in FILE (one 'FRAME EVENT ARGS' a line)",
     [](std::string_view v, CommandLineOptions& o) {
         o.inputFile = v;
         return std::string();
     }},
    {"--screenshot", "FILE", "write the last frame to FILE on exit",
     [](std::string_view v, CommandLineOptions& o) {
         o.screenshotFile = v;
         return std::string();
     }},
    {"--play", "MODE", "start a game at once: three-lives, in-a-row or ten-shots", SetPlay},
    {"--level", "1|2", "level of --play: 1 one hole, 2 three holes", SetLevel},
    {"--demo", "", "let the game play by itself",
     [](std::string_view, CommandLineOptions& o) {
         o.demo = true;
         return std::string();
     }},
    {"--log-saves", "", "log every saved value once it is safely in the file",
     [](std::string_view, CommandLineOptions& o) {
         o.logSaves = true;
         return std::string();
     }},
    {"--consent-url", "URL",
     "ask the consent provider at URL (default: ours, or $PLOVARN_CONSENT_URL)", SetConsentUrl},
};

const Option* FindOption(std::string_view name) {
    const auto it = std::find_if(std::begin(kOptions), std::end(kOptions),
                                 [&](const Option& op) { return op.name == name; });
    return it == std::end(kOptions) ? nullptr : it;
}

}  // namespace

CommandLineResult ParseArguments(const std::vector<std::string_view>& args) {
    CommandLineResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        const Option* op = FindOption(arg);
        if (!op) {
            r.error = arg.starts_with("-") ? "unknown option " + Quoted(arg) + " (see --help)"
                                           : "unexpected argument " + Quoted(arg) + " (see --help)";
            return r;
        }
        const std::string name(op->name);
        std::string_view value;
        if (op->valueName.empty()) {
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
            r.error = name + " needs a value " + std::string(op->valueName);
            return r;
        }
        if (!op->valueName.empty() && value.empty()) {
            r.error = name + " needs a value " + std::string(op->valueName);
            return r;
        }
        if (std::string e = op->set(value, r.options); !e.empty()) {
            r.error = std::move(e);
            return r;
        }
    }
    return r;
}

CommandLineResult ParseCommandLine(int argc, const char* const argv[]) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return ParseArguments(args);
}

std::string HelpText() {
    std::string text = "Usage: plovarn [options]\n";
    size_t width = 0;
    for (const Option& op : kOptions)
        width =
            std::max(width, op.name.size() + (op.valueName.empty() ? 0 : op.valueName.size() + 1));
    for (const Option& op : kOptions) {
        std::string left(op.name);
        if (!op.valueName.empty()) {
            left += ' ';
            left += op.valueName;
        }
        text += "  " + left + std::string(width - left.size() + 2, ' ');
        text += op.help;
        text += '\n';
    }
    return text;
}

std::string_view VersionText() { return PLOVARN_VERSION; }

}  // namespace app
