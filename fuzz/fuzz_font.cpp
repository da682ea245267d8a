// SPDX-License-Identifier: MIT
// Font files: loaded, rasterised into a small atlas, and asked for glyphs and kerning as text
// layout asks for them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::SetSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    engine::FontSettings small;  // a quarter of the game's resolution keeps each run quick
    small.rasterEmPixels = 12;
    small.spreadPixels = 3;
    small.atlasWidth = 256;
    small.atlasHeight = 256;
    auto font = engine::Font::FromBytes(std::string(reinterpret_cast<const char*>(data), size),
                                        "fuzz.ttf", small);
    if (!font) return 0;
    volatile float sum = 0;  // kept, so the lookups are not optimised away
    for (char32_t left : U"AVTo?\u00e9\u2026")
        for (char32_t right : U"AVTo?\u00e9\u2026")
            sum = sum + font->Kerning(font->Find(left), font->Find(right));
    return 0;
}
