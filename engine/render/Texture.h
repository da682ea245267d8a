// Textures on the GPU, and the library that makes the named procedural ones on first request
// (at load, when a renderer registers) and keeps them for the renderer's lifetime.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/GL.h"
#include "engine/render/TextureGen.h"

namespace engine {

class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Uploads an RGBA image; `mipmaps` builds the chain and filters trilinearly, `repeat` tiles.
    bool Upload(const PixelImage& image, bool mipmaps, bool repeat);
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
    // The plain white texture, always there once the library has a GL context.
    const Texture* White();
    // Adds (or replaces) a texture made from an image, e.g. one read from a file by the caller.
    const Texture* Add(std::string name, const PixelImage& image, bool mipmaps, bool repeat);
    void Clear() { textures_.clear(); }
    // Textures generated from a name so far (tests check when that work happens).
    int GeneratedCount() const { return generated_; }

private:
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, bool, std::less<>> reportedUnknown_;
    int generated_ = 0;
};

}  // namespace engine
