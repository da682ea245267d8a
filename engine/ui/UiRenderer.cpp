// SPDX-License-Identifier: MIT
// GL side of the interface: a program per kind of quad, atlases, streamed vertices and a shared
// quad index buffer.
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/gpu/GpuWork.h"
#include "engine/gpu/MipChain.h"
#include "engine/gpu/Rasteriser.h"
#include "engine/platform/GL.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiShaders.h"

namespace engine {

// Only a completed Init sets ready_, and Init creates the names deleted here after its one failing
// step, so an instance that failed or never started makes no GL calls.
UiRenderer::~UiRenderer() {
    if (!ready_) return;
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &spriteTexture_);
    if (glyphTexture_) glDeleteTextures(1, &glyphTexture_);
}

// The programs are built first because that is the only step that returns false; a failed call
// therefore leaves no textures or vertex array behind. A null font is accepted and gets a
// placeholder glyph texture.
bool UiRenderer::Init(const SpriteAtlas& sprites, const Font* font) {
    static constexpr const char* kNames[kQuadKinds] = {"widgets flat", "widgets sprite",
                                                       "widgets glyph"};
    // Indexed by the value of QuadKind, as are kNames and programs_, so the order must stay Flat,
    // Sprite, Glyph.
    static constexpr const char* kFragments[kQuadKinds] = {
        ui_shaders::kFlatFragment, ui_shaders::kSpriteFragment, ui_shaders::kGlyphFragment};
    for (int k = 0; k < kQuadKinds; ++k) {
        ShaderProgram& p = programs_[k];
        if (!p.Build(kNames[k], ui_shaders::kVertex, kFragments[k])) return false;
        viewportLocations_[k] = p.Uniform("uViewport");
        // glUniform1i writes to the program in use, so this must come before the sampler units are
        // set. Units 0 and 1 match the bindings made in Draw.
        p.Use();
        glUniform1i(p.Uniform("uSprites"), 0);
        glUniform1i(p.Uniform("uGlyphs"), 1);
    }
    glUseProgram(0);

    glGenTextures(1, &spriteTexture_);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    // The atlas gutter holds to level 3. Grey and alpha, read by the shader as grey, grey,
    // grey, alpha (.rrrg: WebGL has no texture swizzle): the RGBA picture at half the memory.
    UploadMipmapped(sprites.Width(), sprites.Height(), 2, sprites.Pixels().data(), 3);
    GpuWork::TextureUploaded();
    // A software rasteriser reads one mip level, not two: the atlas is mostly drawn at its own
    // size, and half the texel reads is a saving on every pixel of a panel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    SoftwareRasteriser() ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // The name has to exist before UploadGlyphs, which returns at once while glyphTexture_ is
    // zero.
    glGenTextures(1, &glyphTexture_);
    UploadGlyphs(font);

    vertices_.Create(1024 * 4 * sizeof(UiVertex));
    indices_.Create(1024 * 6 * sizeof(uint32_t), StreamBuffer::Kind::Indices);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.Id());
    // The vertex array records this index binding, and each attribute pointer below records the
    // current vertex buffer, so Draw only has to bind vao_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Id());
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, u)));
    // The byte attributes are normalised: 255 reaches the shader as 1.0.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, outline)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, params)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EnsureIndices(1024);
    ready_ = true;
    return true;
}

void UiRenderer::UploadGlyphs(const Font* font) {
    // A font whose pixels were let go is on the GPU already.
    if (!glyphTexture_ || (font && font->AtlasPixels().empty())) return;
    glBindTexture(GL_TEXTURE_2D, glyphTexture_);
    // Rows hold one byte per texel without padding. Under the default alignment of 4, a row 10
    // texels wide would be read as 12 bytes and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->AtlasWidth(), font->AtlasHeight(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, font->AtlasPixels().data());
        GpuWork::TextureUploaded();
    } else {
        const uint8_t empty = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);
    }
    // Only level 0 is filled, while the default minifying filter expects mipmaps and would leave
    // the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Capacity grows by doubling: with room for 1024, a request for 3000 goes through 2048 to 4096.
// The indices depend only on the quad's number, so they stay valid from frame to frame until more
// are needed.
void UiRenderer::EnsureIndices(size_t quads) {
    if (quads <= indexQuads_) return;
    size_t n = indexQuads_ ? indexQuads_ : 1024;
    while (n < quads) n *= 2;
    indexScratch_.resize(n * 6);
    for (uint32_t q = 0; q < n; ++q) {
        // Quad 2 starts at vertex 8 and gives triangles 8, 9, 10 and 8, 10, 11. When the last two
        // corners coincide, the second triangle has no area.
        uint32_t b = q * 4;
        uint32_t* o = &indexScratch_[q * 6];
        o[0] = b;
        o[1] = b + 1;
        o[2] = b + 2;
        o[3] = b;
        o[4] = b + 2;
        o[5] = b + 3;
    }
    indices_.Write(indexScratch_.data(), indexScratch_.size() * sizeof(uint32_t));
    indexScratch_.clear();
    indexScratch_.shrink_to_fit();
    indexQuads_ = n;
}

void UiRenderer::Draw(const UiMesh& mesh, int viewportWidth, int viewportHeight) {
    lastDrawCalls_ = 0;
    const size_t quads = mesh.QuadCount();
    if (!ready_ || quads == 0 || viewportWidth <= 0 || viewportHeight <= 0) return;

    // The three switches are put back at the end; the viewport, blend function and texture
    // bindings stay as set here.
    GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
              blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that coverage accumulates: 0.5 drawn over 0.5 gives 0.75,
    // where GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, viewportWidth, viewportHeight);

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture_);
    glActiveTexture(GL_TEXTURE0);

    // Batches follow one another in the uploaded vertices, so each is one range of the shared
    // quad indices.
    batches_.Plan(mesh);
    const std::vector<UiVertex>& v = batches_.Vertices();
    vertices_.Write(v.data(), v.size() * sizeof(UiVertex));
    EnsureIndices(quads);
    glBindVertexArray(vao_);
    // No kind equals -1, so the first batch always selects its program. Uniforms belong to a
    // program, hence the viewport is set again at each switch.
    int bound = -1;
    for (const UiBatch& b : batches_.Batches()) {
        const int k = static_cast<int>(b.kind);
        if (k != bound) {
            programs_[k].Use();
            glUniform2f(viewportLocations_[k], float(viewportWidth), float(viewportHeight));
            bound = k;
        }
        // With an index buffer bound, the last argument is a byte offset: firstQuad 10 starts at
        // 10 * 6 * 4 = 240.
        glDrawElements(GL_TRIANGLES, GLsizei(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(b.firstQuad) * 6 * sizeof(uint32_t)));
        ++lastDrawCalls_;
    }
    glBindVertexArray(0);
    glUseProgram(0);

    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
}

}  // namespace engine
