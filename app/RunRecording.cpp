// SPDX-License-Identifier: MIT
#include "app/RunRecording.h"

#include <climits>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputScript.h"
#include "engine/store/KeyValueStore.h"

namespace app {
namespace {
// The options a script may set: those that make a run what it is, not how it is watched.
constexpr std::string_view kScriptOptions[] = {"--seed", "--size",        "--play",  "--level",
                                               "--demo", "--consent-url", "--frames"};

// With no '=' find returns npos and substr keeps the whole argument, so --demo stays --demo while
// --seed=7 becomes --seed.
std::string_view OptionName(std::string_view arg) { return arg.substr(0, arg.find('=')); }

// A replayed header passes through ParseArguments again, so these must be spellings it accepts for
// --play.
const char* PlayName(PlayMode m) {
    switch (m) {
        case PlayMode::ThreeLives: return "three-lives";
        case PlayMode::InARow: return "in-a-row";
        case PlayMode::TenShots: return "ten-shots";
    }
    return "";
}
}  // namespace

// Nothing is written to options until every script option has parsed, alone and together, so a
// failure leaves the caller's options as they were.
std::string TakeScriptOptions(const engine::ScriptParseResult& script,
                              const std::string& scriptName, CommandLineOptions& options) {
    if (script.options.empty()) return {};
    std::vector<std::string_view> args;
    for (const engine::ScriptOption& o : script.options) {
        bool known = false;
        for (std::string_view k : kScriptOptions) known |= OptionName(o.arg) == k;
        if (!known)
            return scriptName + ":" + std::to_string(o.line) + ": option " +
                   std::string(OptionName(o.arg)) +
                   " is not one a script sets (--seed, --size, --play, --level, --demo, "
                   "--consent-url, --frames)";
        // Each alone first, so that a bad value is told with its line.
        if (CommandLineResult one = ParseArguments({o.arg}); !one.ok())
            return scriptName + ":" + std::to_string(o.line) + ": " + one.error;
        // The views point into the strings held by script, which outlives args.
        args.push_back(o.arg);
    }
    // The second parse gathers the options into one result and can still fail on the combination;
    // no single line is then to blame, so the message names only the script.
    CommandLineResult parsed = ParseArguments(args);
    if (!parsed.ok()) return scriptName + ": " + parsed.error;
    const CommandLineOptions& s = parsed.options;
    if (!options.seed) options.seed = s.seed;
    // Width and height carry no sign of being unset, so sizeGiven tells whether the command line
    // chose them, and the two are taken as a pair.
    if (!options.sizeGiven && s.sizeGiven) {
        options.width = s.width;
        options.height = s.height;
        options.sizeGiven = true;
    }
    if (!options.play) options.play = s.play;
    if (!options.level) options.level = s.level;
    // A switch has no value to compare, so either source turns the demo on and a script cannot
    // turn it off.
    options.demo = options.demo || s.demo;
    if (options.consentUrl.empty()) options.consentUrl = s.consentUrl;
    if (!options.frames) options.frames = s.frames;
    return {};
}

void TakeScriptSavedValues(const std::vector<engine::ScriptSavedValue>& saved,
                           engine::KeyValueStore& store) {
    for (const engine::ScriptSavedValue& v : saved) {
        // The kind has to survive the trip, since WriteRecordingHeader tells ints from floats by
        // how the store answers.
        if (v.isFloat)
            store.SetFloat(v.key, v.floatValue);
        else
            store.SetInt(v.key, v.intValue);
    }
}

// Seed and size come as arguments because options may hold no seed, and the recording needs the
// values in use. Call this before the run changes the store, or the replay would start from later
// values.
void WriteRecordingHeader(engine::InputRecorder& recorder, const CommandLineOptions& options,
                          uint32_t seed, int width, int height,
                          const engine::KeyValueStore& store) {
    recorder.Header("option --seed=" + std::to_string(seed));
    recorder.Header("option --size=" + std::to_string(width) + "x" + std::to_string(height));
    if (options.play) recorder.Header(std::string("option --play=") + PlayName(*options.play));
    if (options.level) recorder.Header("option --level=" + std::to_string(*options.level));
    if (options.demo) recorder.Header("option --demo");
    if (!options.consentUrl.empty()) recorder.Header("option --consent-url=" + options.consentUrl);
    for (const std::string& key : store.Keys()) {
        // A key another tool wrote with a blank in it would not read back as one word.
        if (key.empty() || key.find_first_of(" \t\r\n") != std::string::npos) continue;
        // A key holds an int or a float: an int reads back whatever default is asked for.
        const int a = store.GetInt(key, INT_MIN), b = store.GetInt(key, INT_MAX);
        // A stored 7 answers 7 to both calls, while a float key gives back the two differing
        // defaults. Even a stored INT_MIN passes, as both calls then return INT_MIN.
        if (a == b) {
            recorder.Header("saved " + key + " int " + std::to_string(a));
        } else {
            char v[32];
            // Nine significant digits are enough for a 32-bit float to read back exactly: 0.1f is
            // written as 0.100000001. The longest such text, with sign and exponent, fits well
            // within the buffer.
            std::snprintf(v, sizeof v, "%.9g", static_cast<double>(store.GetFloat(key)));
            recorder.Header("saved " + key + " float " + v);
        }
    }
}

}  // namespace app
