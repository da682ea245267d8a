// SPDX-License-Identifier: MIT
#include "engine/render/Texture.h"

#include <chrono>

#include "engine/core/Beside.h"
#include "engine/core/Log.h"
#include "engine/gpu/GpuWork.h"
#include "engine/gpu/MipChain.h"

namespace engine {

// Turns RGBA pixels into GL textures and caches them by name. Prefetch leaves a future in making_
// whose worker fills in pixels only; Get takes that result, or generates the pixels itself, and
// passes them to Add, which uploads them and stores the texture in textures_. All GL calls
// therefore happen in the caller of Get or Add, which needs a current context. Returned pointers
// are borrowed, and dropping or replacing an entry deletes its GL texture.
Texture::~Texture() {
    if (id_) glDeleteTextures(1, &id_);
}

bool Texture::Upload(const PixelImage& image, bool mipmaps, bool repeat, MipFilter mipFilter) {
    // Checked before any GL call, so a refused image leaves an earlier upload intact. A 2x2 image
    // must hold exactly 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        return false;
    if (!id_) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    if (mipmaps) {
        UploadRgbaMipmapped(image.width, image.height, image.rgba.data());
    } else {
        // Rows are tightly packed: at an alignment of 8, a 3-pixel row of 12 bytes would be read
        // as 16 and skew the image.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.rgba.data());
    }
    GpuWork::TextureUploaded();
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glTexParameteri(
            GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
            mipFilter == MipFilter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    } else {
        // GL's default minifying filter reads mip levels, and without them the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    width_ = image.width;
    height_ = image.height;
    return true;
}

void Texture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, id_);
}

void TextureLibrary::Prefetch(std::string_view name) {
    if (textures_.count(name) || making_.count(name)) return;
    // The worker gets its own copy of the name, as the caller's view may not outlive this call.
    making_.emplace(std::string(name), RunBeside([n = std::string(name)] {
                        Made m;
                        m.known = texgen::ByName(n, m.image);
                        return m;
                    }));
}

bool TextureLibrary::Making(std::string_view name) const {
    auto it = making_.find(name);
    // A zero wait only polls the future, so this never blocks.
    return it != making_.end() &&
           it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

const Texture* TextureLibrary::Get(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    PixelImage image;
    bool known = false;
    if (auto it = making_.find(name); it != making_.end()) {
        Made m = it->second.get();
        // A future gives its result only once, so the spent entry must go.
        making_.erase(it);
        known = m.known;
        image = std::move(m.image);
    } else {
        known = texgen::ByName(name, image);
    }
    if (!known) {
        if (!reportedUnknown_.count(name)) {
            reportedUnknown_.emplace(std::string(name), true);
            Log::Error("Renderer: unknown texture \"" + std::string(name) +
                       "\" (known: " + texgen::KnownNames() + ")");
        }
        return nullptr;
    }
    // Small helper textures (blob) are not tiled; the surface textures are.
    bool tiled = name != "blob";
    // Prefetched textures count here too, not when their worker starts.
    ++generated_;
    return Add(std::string(name), image, true, tiled);
}

const Texture* TextureLibrary::White() { return Get("white"); }

void TextureLibrary::KeepOnly(const std::set<std::string, std::less<>>& keep) {
    std::erase_if(textures_, [&](const auto& entry) {
        return entry.first != "white" && entry.first != "blob" && !keep.count(entry.first);
    });
    std::erase_if(making_, [&](const auto& entry) { return !keep.count(entry.first); });
}

const Texture* TextureLibrary::Add(std::string name, const PixelImage& image, bool mipmaps,
                                   bool repeat) {
    auto tex = std::make_unique<Texture>();
    if (!tex->Upload(image, mipmaps, repeat, mipFilter_)) {
        Log::Error("Renderer: texture \"" + name + "\" has no pixels");
        return nullptr;
    }
    // Taken before the move below empties tex.
    const Texture* raw = tex.get();
    textures_[std::move(name)] = std::move(tex);
    return raw;
}

}  // namespace engine
