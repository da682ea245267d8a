// SPDX-License-Identifier: MIT
// The interface's sprite atlas and font, made on worker threads from the moment the program
// starts, so that drawing the atlas's shapes (tens of milliseconds) and rasterising the font's
// glyphs (a few hundred) run beside the window's and the GL's start instead of before the first
// frame. A UiSystem given one takes the atlas at once (waiting for it if need be: widgets find
// their sprites in it when they wake) and the font on the first layout that finds it loaded, or
// on its first layout at all when told to wait (runs on the fixed clock draw the same text from
// their first frame on). What is made, and how, is Font::Load's and SpriteAtlas::BuildDefault's.
#pragma once

#include <future>
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

class UiAssetLoad {
public:
    // Starts both workers. `fontPath` empty: no font (texts are laid out without glyphs).
    explicit UiAssetLoad(std::string fontPath);
    ~UiAssetLoad();
    UiAssetLoad(const UiAssetLoad&) = delete;
    UiAssetLoad& operator=(const UiAssetLoad&) = delete;

    // The atlas, once; waits for it.
    SpriteAtlas TakeAtlas();
    // True once the font is loaded (or has failed, logged by the loader).
    bool FontReady() const;
    // The font, once; waits for it. nullptr when it could not be loaded.
    std::unique_ptr<Font> TakeFont();
    const std::string& fontPath() const { return fontPath_; }

private:
    std::string fontPath_;
    std::future<SpriteAtlas> atlas_;
    std::future<std::unique_ptr<Font>> font_;
};

}  // namespace engine
