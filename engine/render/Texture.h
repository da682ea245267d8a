// SPDX-License-Identifier: MIT
// Textures on the GPU, and the library that makes the named procedural ones on first request
// (at load, when a renderer registers; or their pixels on a worker thread ahead of it, while a
// scene loads) and keeps them for the renderer's lifetime.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/GL.h"
#include "engine/render/TextureGen.h"

namespace engine {

// How a mipmapped texture is read where it is shrunk: blending the two nearest levels
// (trilinear), or from the nearest level alone, half the texel reads. A software rasteriser pays
// for those reads on every pixel; at this game's texture scales the step between two levels
// does not show.
enum class MipFilter { Trilinear, NearestLevel };

class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Uploads an RGBA image; `mipmaps` builds the chain, read as `mipFilter` says; `repeat` tiles.
    bool Upload(const PixelImage& image, bool mipmaps, bool repeat,
                MipFilter mipFilter = MipFilter::Trilinear);
    void Bind(int unit) const;
    GLuint Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    GLuint id_ = 0;
    int width_ = 0, height_ = 0;
};

class TextureLibrary {
public:
    // The texture of that name, made on first request; nullptr (and an error logged once per
    // name) when the name is unknown.
    const Texture* Get(std::string_view name);
    // Starts making the pixels of the texture of that name on a worker thread; Get uploads them
    // (waiting for the worker if it has not finished). Nothing happens for one already made.
    void Prefetch(std::string_view name);
    // True when Get(name) would wait for a worker still making its pixels.
    bool Making(std::string_view name) const;
    // The plain white texture, always there once the library has a GL context.
    const Texture* White();
    // Adds (or replaces) a texture made from an image, e.g. one read from a file by the caller.
    const Texture* Add(std::string name, const PixelImage& image, bool mipmaps, bool repeat);
    void Clear() { textures_.clear(); }
    // Drops every texture made by name but those named in `keep` (and white and blob, which the
    // drawing itself uses).
    void KeepOnly(const std::set<std::string, std::less<>>& keep);
    bool Has(std::string_view name) const { return textures_.count(name) != 0; }
    size_t Count() const { return textures_.size(); }
    // How the textures made from now on read their mip levels.
    void SetMipFilter(MipFilter filter) { mipFilter_ = filter; }
    MipFilter GetMipFilter() const { return mipFilter_; }
    // Textures generated from a name so far (tests check when that work happens).
    int GeneratedCount() const { return generated_; }

private:
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, bool, std::less<>> reportedUnknown_;
    struct Made {
        bool known = false;
        PixelImage image;
    };
    std::map<std::string, std::future<Made>, std::less<>> making_;
    int generated_ = 0;
    MipFilter mipFilter_ = MipFilter::Trilinear;
};

}  // namespace engine
