// SPDX-License-Identifier: MIT
// Draws a frame's UiMesh over whatever is on screen: the quads regrouped by UiBatches into a few
// draw calls, one program for each kind of quad (flat, sprite, glyph), the sprite atlas and the
// glyph atlas bound together, one streamed vertex buffer. The 3D renderer
// (or a test) calls Draw after the 3D view; it needs the GL context to be current. Textures are
// uploaded at Init (the glyphs again when a font loaded in the background arrives); nothing is
// compiled or allocated while drawing a steady screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gpu/ShaderProgram.h"
#include "engine/gpu/StreamBuffer.h"
#include "engine/ui/UiBatches.h"

namespace engine {

class Font;
class SpriteAtlas;
class UiMesh;

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Compiles the programs and uploads both atlases. `font` may be null (no text). Logs and
    // returns false when the GL context cannot do it.
    bool Init(const SpriteAtlas& sprites, const Font* font);
    bool Ready() const { return ready_; }
    // Replaces the glyph atlas with `font`'s (null: none), for a font that arrives after Init.
    void UploadGlyphs(const Font* font);

    // Draws `mesh` into the current framebuffer's `viewportWidth` x `viewportHeight` pixels,
    // alpha-blended, without depth. Leaves depth test, culling and blending as it found them.
    void Draw(const UiMesh& mesh, int viewportWidth, int viewportHeight);

    // Draw calls the last Draw made: one per batch, a handful for a full screen of widgets.
    int LastDrawCalls() const { return lastDrawCalls_; }

private:
    void EnsureIndices(size_t quads);

    ShaderProgram programs_[kQuadKinds];
    int viewportLocations_[kQuadKinds] = {-1, -1, -1};
    UiBatches batches_;
    StreamBuffer vertices_, indices_;
    std::vector<uint32_t> indexScratch_;  // only while the index buffer grows
    unsigned vao_ = 0;
    unsigned spriteTexture_ = 0, glyphTexture_ = 0;
    size_t indexQuads_ = 0;  // quads the index buffer covers
    int lastDrawCalls_ = 0;
    bool ready_ = false;
};

}  // namespace engine
