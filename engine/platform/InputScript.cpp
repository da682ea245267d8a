// SPDX-License-Identifier: MIT
// Parsing input scripts line by line with exact messages, and playing them into InputState.
#include "engine/platform/InputScript.h"

#include "engine/core/DecimalText.h"
#include "engine/core/Excerpt.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace engine {
namespace {

// Turns script text into sorted events and plays them into an InputState, one call per frame.
// ParseInputScript cuts the text into lines and words as views into the caller's buffer, sends
// header lines to ParseHeader and frame lines to ParseEvent, and gives up at the first bad line.
// ScriptedInput then walks the events with cursors that only move forward, so frames must be asked
// for in rising order. Taps, clicks and keys leave their second half in a follow-up list, which
// Apply merges with the events by frame.
constexpr std::string_view kSpace = " \t";
constexpr std::string_view kKeyNames =
    "escape, back, return, kp_enter, backspace, left, right, a, d";
// Every key by its script name, in Key order.
constexpr std::string_view kKeyWords[] = {"escape", "back",  "return", "kp_enter", "backspace",
                                          "left",   "right", "a",      "d"};
// Checks only the count. The order matters as much, since ParseKeyName and ScriptKeyName convert
// between index and Key, and the kKeyNames text for messages has to be kept in step by hand.
static_assert(std::size(kKeyWords) == kKeyCount);
// A frame's length must be a frame's: more than nothing and at most this many seconds.
constexpr double kLongestFrame = 1.0;
// A script of a long soak run is a few hundred KiB; this leaves room without letting a device
// or a runaway file fill memory.
constexpr std::size_t kMaxScriptBytes = 16u << 20;

std::string_view TrimLeft(std::string_view s) {
    const size_t i = s.find_first_not_of(kSpace);
    return i == std::string_view::npos ? std::string_view{} : s.substr(i);
}

std::string_view TrimRight(std::string_view s) {
    const size_t i = s.find_last_not_of(kSpace);
    return i == std::string_view::npos ? std::string_view{} : s.substr(0, i + 1);
}

// Splits off the first word; `rest` keeps what follows it, leading blanks removed.
std::string_view NextWord(std::string_view& rest) {
    rest = TrimLeft(rest);
    // With no blank left, find_first_of gives npos; the clamp makes the word run to the end, so
    // "quit" gives end = 4 and an empty rest.
    const size_t end = std::min(rest.find_first_of(kSpace), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest = TrimLeft(rest.substr(end));
    return word;
}

// The words are views into the buffer behind `s`, which must outlive them. Runs of blanks count as
// one separator and blanks at either end add no empty word: " 10  20 " gives "10" and "20".
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    while (!(s = TrimLeft(s)).empty()) out.push_back(NextWord(s));
    return out;
}

std::optional<float> ParseFloat(std::string_view s) {
    const std::optional<float> v = ParseDecimal(s);
    // Infinity and NaN are refused here because later range checks would miss them: NaN < 0 is
    // false, so a NaN coordinate would pass as not negative.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

// A frame's length as the recording wrote it, to the last bit (17 digits): a stream in the
// classic locale reads it correctly rounded, and every standard library has one.
std::optional<double> ParseExactDouble(std::string_view s) {
    // Only the characters of a decimal number get through, so hexadecimal forms, "inf", "nan" and
    // blanks, which a stream would skip, never reach it.
    if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return std::nullopt;
    std::istringstream in{std::string(s)};
    // A new stream takes the global locale, where the decimal point may be a comma.
    in.imbue(std::locale::classic());
    double v = 0;
    in >> v;
    // fail() has to be asked before peek(): reading the last digit already sets the end bit, and
    // peek() on such a stream sets the fail bit too. The peek itself demands that the whole word
    // was used, so "1.5-2" is refused.
    if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<Key> ParseKeyName(std::string_view s) {
    for (int i = 0; i < kKeyCount; ++i)
        if (kKeyWords[i] == s) return static_cast<Key>(i);
    return std::nullopt;
}

struct Keyword {
    std::string_view name;
    ScriptEventKind kind;
};
// Names match exactly, case included. "option" and "saved" are absent because they stand where a
// frame number would and are handled before an event is looked up.
constexpr Keyword kKeywords[] = {
    {"press", ScriptEventKind::Press},     {"release", ScriptEventKind::Release},
    {"move", ScriptEventKind::Move},       {"touchdown", ScriptEventKind::TouchDown},
    {"touchup", ScriptEventKind::TouchUp}, {"touchmove", ScriptEventKind::TouchMove},
    {"dt", ScriptEventKind::FrameLength},  {"live", ScriptEventKind::SceneLive},
    {"tap", ScriptEventKind::Tap},         {"click", ScriptEventKind::Click},
    {"tilt", ScriptEventKind::Tilt},       {"key", ScriptEventKind::Key},
    {"keydown", ScriptEventKind::KeyDown}, {"keyup", ScriptEventKind::KeyUp},
    {"text", ScriptEventKind::Text},       {"screenshot", ScriptEventKind::Screenshot},
    {"quit", ScriptEventKind::Quit},
};

// Script words are quoted short and escaped: a line may hold anything.
std::string Quoted(std::string_view s) { return Excerpt(s); }

// Parses everything after the frame number into `e`; returns the reason on failure.
std::string ParseEvent(std::string_view name, std::string_view rest, ScriptEvent& e) {
    const Keyword* kw = std::find_if(std::begin(kKeywords), std::end(kKeywords),
                                     [&](const Keyword& k) { return k.name == name; });
    if (kw == std::end(kKeywords)) return "unknown event " + Quoted(name);
    // The kind is set before the arguments are checked, so a failed parse leaves `e` half filled;
    // the caller drops it.
    e.kind = kw->kind;
    const std::string n(name);

    switch (e.kind) {
        case ScriptEventKind::Press:
        case ScriptEventKind::Release:
        case ScriptEventKind::Move:
        case ScriptEventKind::TouchDown:
        case ScriptEventKind::TouchUp:
        case ScriptEventKind::TouchMove:
        case ScriptEventKind::Tap: {
            const auto args = Words(rest);
            // The count is checked before args[0] and args[1] are touched. "tap 10" stops here,
            // "tap 10 20 30" on the next line, which quotes "30".
            if (args.size() < 2) return n + " needs X and Y";
            if (args.size() > 2) return n + " takes only X and Y, not " + Quoted(args[2]);
            const auto x = ParseFloat(args[0]);
            const auto y = ParseFloat(args[1]);
            if (!x) return n + ": X " + Quoted(args[0]) + " is not a number";
            if (!y) return n + ": Y " + Quoted(args[1]) + " is not a number";
            // Zero is allowed, as the first pixel. There is no upper limit here, since the
            // window's size is not known while parsing.
            if (*x < 0 || *y < 0) return n + ": X and Y are window pixels and cannot be negative";
            e.point = {*x, *y};
            return {};
        }
        case ScriptEventKind::Tilt: {
            const auto args = Words(rest);
            if (args.empty()) return "tilt needs G";
            if (args.size() > 1) return "tilt takes only G, not " + Quoted(args[1]);
            const auto g = ParseFloat(args[0]);
            if (!g) return "tilt: G " + Quoted(args[0]) + " is not a number";
            // Any finite value is kept, negative ones included.
            e.tilt = *g;
            return {};
        }
        case ScriptEventKind::Key:
        case ScriptEventKind::KeyDown:
        case ScriptEventKind::KeyUp: {
            const auto args = Words(rest);
            if (args.empty()) return n + " needs a NAME (" + std::string(kKeyNames) + ")";
            if (args.size() > 1) return n + " takes only a NAME, not " + Quoted(args[1]);
            const auto key = ParseKeyName(args[0]);
            if (!key)
                return n + ": unknown key " + Quoted(args[0]) + " (" + std::string(kKeyNames) + ")";
            e.key = *key;
            return {};
        }
        case ScriptEventKind::Click:
        case ScriptEventKind::Screenshot: {
            // Scene paths and file names may contain spaces: the rest of the line, trimmed.
            const std::string_view arg = TrimRight(rest);
            if (arg.empty())
                return n + (e.kind == ScriptEventKind::Click ? " needs a PATH" : " needs a FILE");
            e.text = arg;
            return {};
        }
        case ScriptEventKind::Text:
            // Typed text keeps its inner and trailing spaces; only the separator is dropped.
            if (rest.empty()) return "text needs a STRING";
            // "5 text   hi " types "hi " with its trailing space. A string of blanks alone counts
            // as missing, because the separator takes them all.
            e.text = rest;
            return {};
        case ScriptEventKind::FrameLength: {
            const auto args = Words(rest);
            if (args.empty()) return "dt needs SECONDS";
            if (args.size() > 1) return "dt takes only SECONDS, not " + Quoted(args[1]);
            const std::optional<double> seconds = ParseExactDouble(args[0]);
            if (!seconds) return "dt: SECONDS " + Quoted(args[0]) + " is not a number";
            const double s = *seconds;
            // Both ends matter: 0 is refused and exactly 1 is accepted. The message quotes the
            // script's own spelling, not the number printed back.
            if (s <= 0 || s > kLongestFrame)
                return "dt: " + Quoted(args[0]) +
                       " is not a frame's length (more than 0, at most 1 s)";
            e.seconds = s;
            return {};
        }
        case ScriptEventKind::SceneLive:
        case ScriptEventKind::Quit:
            // Trailing blanks are no argument, so "9 quit  " passes.
            if (!TrimRight(rest).empty()) return n + " takes no arguments";
            return {};
    }
    // Each kind in the enum returns from its own case above, so this line only covers a kind added
    // without one.
    return "unknown event " + Quoted(name);
}

// A line that sets the run up: "option ARG" or "saved KEY int|float V".
std::string ParseHeader(std::string_view word, std::string_view rest, int lineNo,
                        ScriptParseResult& out) {
    // The caller passes only "option" or "saved", so whatever is not "option" below is treated as
    // "saved". Splitting on blanks means neither an option nor a saved key can contain one.
    const auto args = Words(rest);
    if (word == "option") {
        if (args.size() != 1 || !args[0].starts_with("--"))
            return "option takes one command-line option, such as --seed=5";
        out.options.push_back({lineNo, std::string(args[0])});
        return {};
    }
    if (args.size() != 3 || (args[1] != "int" && args[1] != "float"))
        return "saved takes KEY int VALUE or KEY float VALUE";
    ScriptSavedValue v;
    v.line = lineNo;
    v.key = args[0];
    v.isFloat = args[1] == "float";
    const std::string_view t = args[2];
    if (v.isFloat) {
        const auto f = ParseFloat(t);
        if (!f) return "saved " + Quoted(args[0]) + ": " + Quoted(t) + " is not a number";
        v.floatValue = *f;
    } else {
        // from_chars stops at the first character it can't use and still reports success, hence
        // the end check: "12x" reads 12 and stops at "x". It takes no plus sign, and a value
        // outside int's range sets `ec`.
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v.intValue);
        if (ec != std::errc() || end != t.data() + t.size())
            return "saved " + Quoted(args[0]) + ": " + Quoted(t) + " is not a whole number";
    }
    // Reached only with a complete value. A key given twice is stored twice, in file order.
    out.saved.push_back(std::move(v));
    return {};
}

// The text after the event word: the separating blanks go, the rest stays as written.
std::string_view AfterWord(std::string_view line, std::string_view word) {
    // `word` must be a view into `line`, as the offset comes from subtracting their pointers. In
    // "12 tap 5 6" the word "tap" starts at 3 and is 3 long, so the rest starts at 6.
    std::string_view rest = line.substr(word.data() + word.size() - line.data());
    const size_t i = rest.find_first_not_of(kSpace);
    return i == std::string_view::npos ? std::string_view{} : rest.substr(i);
}

}  // namespace

std::string_view ScriptKeyName(Key key) {
    // The unsigned cast lets one comparison reject values on both sides of the table; a negative
    // one becomes huge. Such a key gets an empty name.
    const auto i = static_cast<size_t>(key);
    return i < std::size(kKeyWords) ? kKeyWords[i] : std::string_view{};
}

ScriptParseResult ParseInputScript(std::string_view text, std::string_view sourceName) {
    ScriptParseResult result;
    int lineNo = 0;
    // The lineNo test lets empty text through the loop once; it then counts as one blank line and
    // gives a successful, empty result.
    while (!text.empty() || lineNo == 0) {
        ++lineNo;
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Files with Windows line ends would otherwise carry the '\r' into typed text, file names
        // and the last argument.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::string_view content = TrimLeft(line);
        // Skipped lines have already been counted, so messages show the line an editor shows. A
        // '#' further along a line is ordinary text.
        if (content.empty() || content.front() == '#') continue;

        // Clears whatever earlier lines produced, so a result with an error never carries part of
        // a script.
        auto fail = [&](const std::string& reason) {
            result.events.clear();
            result.options.clear();
            result.saved.clear();
            result.error = std::string(sourceName) + ":" + std::to_string(lineNo) + ": " + reason;
            return result;
        };

        std::string_view rest = content;
        const std::string_view frameWord = NextWord(rest);
        if (frameWord == "option" || frameWord == "saved") {
            const std::string reason = ParseHeader(frameWord, rest, lineNo, result);
            if (!reason.empty()) return fail(reason);
            continue;
        }
        int64_t frame = 0;
        const auto [end, ec] =
            std::from_chars(frameWord.data(), frameWord.data() + frameWord.size(), frame);
        // Tested before the general failure, which would otherwise claim that a long row of digits
        // is no frame number.
        if (ec == std::errc::result_out_of_range)
            return fail("frame " + Quoted(frameWord) + " is too large");
        // "12a" reads as 12 and stops at "a", so the end has to be checked too.
        if (ec != std::errc() || end != frameWord.data() + frameWord.size())
            return fail("line must start with a frame number, not " + Quoted(frameWord));
        if (frame < 0) return fail("frame " + Quoted(frameWord) + " is negative");

        // Only digits can be left in frameWord by now, so it needs no escaping.
        if (rest.empty()) return fail("missing event after frame " + std::string(frameWord));
        const std::string_view name = NextWord(rest);
        ScriptEvent e;
        e.frame = frame;
        e.line = lineNo;
        const std::string reason = ParseEvent(name, AfterWord(line, name), e);
        if (!reason.empty()) return fail(reason);
        result.events.push_back(std::move(e));
    }
    // The sort must be stable: events of one frame play in file order, so a "move" written before
    // a "press" still comes first.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return result;
}

ScriptParseResult LoadInputScript(const std::string& path) {
    std::string text, why;
    if (!ReadFileBytes(path, kMaxScriptBytes, text, why)) {
        ScriptParseResult r;
        r.error = Printable(path) + ": the input script " + why;
        return r;
    }
    // The parser's views point into the local `text`, but the result holds its own strings and may
    // outlive it.
    return ParseInputScript(text, Printable(path));
}

std::string ScreenshotPastLastFrame(const std::vector<ScriptEvent>& events, int64_t frameCount,
                                    std::string_view sourceName) {
    for (const ScriptEvent& e : events)
        if (e.kind == ScriptEventKind::Screenshot && e.frame >= frameCount)
            return std::string(sourceName) + ":" + std::to_string(e.line) +
                   ": screenshot at frame " + std::to_string(e.frame) +
                   " comes after the run's last frame, " + std::to_string(frameCount - 1);
    return {};
}

std::vector<std::string> ScriptedInput::ScreenshotsNotTaken() const {
    std::vector<std::string> out;
    // next_ is the first event not yet played, so everything before it, screenshots included, has
    // been through Play.
    for (size_t i = next_; i < events_.size(); ++i)
        if (events_[i].kind == ScriptEventKind::Screenshot)
            out.push_back(source_ + ":" + std::to_string(events_[i].line) +
                          ": screenshot at frame " + std::to_string(events_[i].frame) +
                          " was not taken: the run ended first");
    return out;
}

ScriptedInput::ScriptedInput(std::vector<ScriptEvent> events, std::string sourceName)
    : events_(std::move(events)), source_(std::move(sourceName)) {
    // Parsed scripts come sorted; events built by hand may not.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    // Frame lengths are wanted before their frame begins, marks of scenes going live at its end:
    // both are kept apart from what a frame's input plays.
    for (const ScriptEvent& e : events_) {
        // Copied in sorted order, which the forward-only cursor in FrameLength relies on. These
        // events also stay in events_, where Play passes over them.
        if (e.kind == ScriptEventKind::FrameLength) lengths_.emplace_back(e.frame, e.seconds);
        if (e.kind == ScriptEventKind::SceneLive) liveFrames_.push_back(e.frame);
    }
}

std::optional<double> ScriptedInput::FrameLength(int64_t frameIndex) {
    while (nextLength_ < lengths_.size() && lengths_[nextLength_].first < frameIndex) ++nextLength_;
    // The cursor stays on a match, so asking again for the same frame gives the same length, and
    // of two "dt" lines for one frame the first wins. An earlier frame asked for after a later one
    // gets nothing.
    if (nextLength_ < lengths_.size() && lengths_[nextLength_].first == frameIndex)
        return lengths_[nextLength_].second;
    return std::nullopt;
}

bool ScriptedInput::SceneMayGoLive(int64_t frameIndex) const {
    if (liveFrames_.empty()) return true;
    // Marks are used up one per scene. With marks at 10 and 40, the first scene may go live from
    // frame 10 on and, after SceneWentLive, the next from frame 40. Once the marks run out, the
    // answer stays false.
    return liveUsed_ < liveFrames_.size() && liveFrames_[liveUsed_] <= frameIndex;
}

ScriptFrameRequests ScriptedInput::Apply(int64_t frameIndex, InputState& state, float windowHeight,
                                         const ClickResolver& resolveClick) {
    ScriptFrameRequests out;
    // One follow-up or event is played per pass, and the earliest is looked up afresh each time
    // because Play may add follow-ups that are already due. If frame 6 is the first call after a
    // tap on 4, the press and its release on 5 both happen in this call.
    for (;;) {
        // The earliest due follow-up and event; follow-ups of a frame go before its events, so
        // "tap" on two frames in a row gives a release and a fresh press on the second.
        auto fu = std::min_element(
            followUps_.begin(), followUps_.end(),
            [](const FollowUp& a, const FollowUp& b) { return a.frame < b.frame; });
        const bool hasEvent = next_ < events_.size() && events_[next_].frame <= frameIndex;
        const bool hasFollowUp = fu != followUps_.end() && fu->frame <= frameIndex;
        if (!hasEvent && !hasFollowUp) break;
        if (hasFollowUp && (!hasEvent || fu->frame <= events_[next_].frame)) {
            // Copied first, since erase leaves `fu` invalid.
            const FollowUp f = *fu;
            followUps_.erase(fu);
            if (f.isKey) {
                state.ReleaseKey(f.key);
            } else {
                state.ReleasePointer(f.point, windowHeight, PointerKind::Touch);
            }
        } else {
            Play(events_[next_++], state, windowHeight, resolveClick, out);
        }
    }
    // Requests of all frames caught up in this call arrive together. A quit only sets its flag;
    // events due after it are still played.
    return out;
}

void ScriptedInput::Play(const ScriptEvent& e, InputState& state, float windowHeight,
                         const ClickResolver& resolveClick, ScriptFrameRequests& out) {
    switch (e.kind) {
        case ScriptEventKind::Press: state.PressPointer(e.point, windowHeight); break;
        case ScriptEventKind::Release: state.ReleasePointer(e.point, windowHeight); break;
        case ScriptEventKind::Move: state.MovePointer(e.point, windowHeight); break;
        case ScriptEventKind::TouchDown:
            state.PressPointer(e.point, windowHeight, PointerKind::Touch);
            break;
        case ScriptEventKind::TouchUp:
            state.ReleasePointer(e.point, windowHeight, PointerKind::Touch);
            break;
        case ScriptEventKind::TouchMove:
            state.MovePointer(e.point, windowHeight, PointerKind::Touch);
            break;
        case ScriptEventKind::FrameLength:
        case ScriptEventKind::SceneLive: break;  // read before and after the frame
        case ScriptEventKind::Tap:
            state.PressPointer(e.point, windowHeight, PointerKind::Touch);
            // Counted from the event's own frame, not the frame being applied, so releases keep
            // their place when frames were skipped. The key is only a filler here, as isKey is
            // false.
            followUps_.push_back({e.frame + 1, false, Key::Escape, e.point});
            break;
        case ScriptEventKind::Click: {
            // An empty resolver is treated like a path without a widget.
            const std::optional<Vector2> centre =
                resolveClick ? resolveClick(e.text) : std::optional<Vector2>{};
            if (!centre) {
                out.error = source_ + ":" + std::to_string(e.line) +
                            ": click: no shown widget at " + Quoted(e.text);
                Log::Error(out.error);
                break;
            }
            state.PressPointer(*centre, windowHeight, PointerKind::Touch);
            // The release uses the centre found at the press, even if the widget moves in between.
            followUps_.push_back({e.frame + 1, false, Key::Escape, *centre});
            break;
        }
        case ScriptEventKind::Tilt: state.tilt.scripted = e.tilt; break;
        case ScriptEventKind::Key:
            state.PressKey(e.key);
            followUps_.push_back({e.frame + 1, true, e.key, {}});
            break;
        // No follow-up is queued, so the key stays down until a "keyup" line releases it.
        case ScriptEventKind::KeyDown: state.PressKey(e.key); break;
        case ScriptEventKind::KeyUp: state.ReleaseKey(e.key); break;
        case ScriptEventKind::Text: state.AddText(e.text); break;
        case ScriptEventKind::Screenshot: out.screenshots.push_back(e.text); break;
        case ScriptEventKind::Quit: out.quit = true; break;
    }
}

}  // namespace engine
