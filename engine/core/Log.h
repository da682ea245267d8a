// The one log sink of the program. Every line, the game's and the engine's, goes through here
// to standard output, one line each, flushed at once so a crash loses nothing already logged.
// Errors are written "KS Error: <text>", information "KS Debug: <text>"; tests can capture lines.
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

    // Replaces standard output with a capture function (nullptr restores standard output).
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
