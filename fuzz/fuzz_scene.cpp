// SPDX-License-Identifier: MIT
// Scene files, read with the game's full table of component types, as the game reads them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Modules.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::ComponentRegistry* registry = [] {
        engine::Log::SetSink([](std::string_view) {});
        auto* r = new engine::ComponentRegistry();
        app::RegisterComponents(*r);
        return r;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::SceneLoadResult result = engine::ParseScene(text, "fuzz", "fuzz.json", *registry);
    if (!result.scene && result.error.empty()) __builtin_trap();  // a failure must say why
    return 0;
}
