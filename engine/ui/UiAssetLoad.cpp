// SPDX-License-Identifier: MIT
#include "engine/ui/UiAssetLoad.h"

#include <chrono>

#include "engine/core/Beside.h"

namespace engine {

UiAssetLoad::UiAssetLoad(std::string fontPath) : fontPath_(std::move(fontPath)) {
    // The font first: it is the longer of the two.
    font_ = RunBeside([path = fontPath_]() -> std::unique_ptr<Font> {
        return path.empty() ? nullptr : Font::Load(path);
    });
    atlas_ = RunBeside([] { return SpriteAtlas::BuildDefault(); });
}

UiAssetLoad::~UiAssetLoad() {
    // A future from std::async waits for its worker when it goes; nothing is left running.
    if (atlas_.valid()) atlas_.wait();
    if (font_.valid()) font_.wait();
}

SpriteAtlas UiAssetLoad::TakeAtlas() { return atlas_.get(); }

bool UiAssetLoad::FontReady() const {
    return font_.valid() && font_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::unique_ptr<Font> UiAssetLoad::TakeFont() { return font_.valid() ? font_.get() : nullptr; }

}  // namespace engine
