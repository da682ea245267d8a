// SPDX-License-Identifier: MIT
// Input scripts: parsed, then played frame by frame into an input state as a run would.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::SetSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ScriptParseResult parsed = engine::ParseInputScript(text, "fuzz.input");
    if (!parsed.ok()) return 0;
    int64_t last = parsed.events.empty() ? 0 : parsed.events.back().frame;
    engine::ScriptedInput script(std::move(parsed.events), "fuzz.input");
    engine::InputState state;
    state.screenHeight = 960;
    const engine::ClickResolver clicks =
        [](std::string_view path) -> std::optional<engine::Vector2> {
        if (path.size() % 2) return std::nullopt;
        return engine::Vector2{static_cast<float>(path.size()), 10.f};
    };
    // A few frames at the start and the frame after the last event, which plays the rest.
    for (int64_t frame :
         {int64_t{0}, int64_t{1}, int64_t{2}, last, last == INT64_MAX ? last : last + 1})
        script.Apply(frame, state, 960.f, clicks);
    return 0;
}
