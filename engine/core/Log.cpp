// SPDX-License-Identifier: MIT
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
// Built on the first call, so a line logged while other static objects are still being constructed
// finds a ready mutex.
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

void WriteLine(std::string_view line, std::FILE* stream) {
    // The background scene loader may log from its worker thread.
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        // The sink runs with the mutex held, so it must not log or call SetSink itself: the mutex
        // is not recursive.
        CurrentSink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}
}  // namespace

void Log::Line(std::string_view line) { WriteLine(line, stderr); }

void Log::Result(std::string_view text) {
    std::string line = "KS Debug: ";
    line += text;
    WriteLine(line, stdout);
}

void Log::Error(std::string_view text) {
    std::string line = "KS Error: ";
    line += text;
    Line(line);
}

void Log::Info(std::string_view text) {
    std::string line = "KS Debug: ";
    line += text;
    Line(line);
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    // Swapped under the same lock as writing, so once this returns the old sink is no longer
    // running.
    CurrentSink() = std::move(sink);
}

LogCapture::LogCapture() {
    Log::SetSink([this](std::string_view line) { lines_.emplace_back(line); });
}

// Must run before lines_ goes, as the sink holds this. It restores the streams, not an earlier
// sink, so captures do not nest.
LogCapture::~LogCapture() { Log::SetSink(nullptr); }

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
