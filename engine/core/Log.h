// SPDX-License-Identifier: MIT
// The one log sink of the program. Every diagnostic line, the game's and the engine's, goes
// through here to standard error, one line each, flushed at once so a crash loses nothing
// already logged. Errors are written "KS Error: <text>", information "KS Debug: <text>".
// Results a caller asked for (a demo's scores) go to standard output, so a script can read them
// apart from the diagnostics. Tests can capture every line, results included.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    // Writes "KS Error: " + text.
    static void Error(std::string_view text);
    // Writes "KS Debug: " + text.
    static void Info(std::string_view text);
    // Writes the line as it is.
    static void Line(std::string_view line);
    // Writes "KS Debug: " + text to standard output: a result of the run, not a diagnostic.
    static void Result(std::string_view text);

    // Replaces both streams with a capture function (nullptr restores them).
    using Sink = std::function<void(std::string_view line)>;
    static void SetSink(Sink sink);
};

// Captures every log line for as long as it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    // How many captured lines contain the given text.
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace engine
