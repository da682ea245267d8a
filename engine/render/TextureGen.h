// SPDX-License-Identifier: MIT
// Procedural textures of the course, made on the CPU at load and the same on every run: the
// mown green, wood, bark, leaves, a soft round blob (ball shadow, particles), white and a checker.
// TextureLibrary uploads them by name; the images tile seamlessly for repeat wrapping.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

// RGBA, 8 bits per channel, rows bottom to top (GL's order).
struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    PixelImage() = default;
    PixelImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 255) {}
    void Set(int x, int y, Color c);
    Color Get(int x, int y) const;
};

namespace texgen {

// Mown grass: one light and one dark stripe per repeat along v (the course's Z), soft blade noise.
PixelImage Grass(int size = 256);
// Plain white (lets a material's colour show as it is).
PixelImage White();
// White with alpha falling smoothly from 1 at the centre to 0 at the edge.
PixelImage Blob(int size = 64);
// Warm planks along u with grain.
PixelImage Wood(int size = 128);
// Brown bark with vertical furrows.
PixelImage Bark(int size = 128);
// Leafy greens with light dapples.
PixelImage Leaves(int size = 128);
// Two-tone checker, 8 x 8 squares; for testing orientation and tiling.
PixelImage Checker(int size = 64);
// Soft white puffs on a clear (transparent) ground, tiling in both directions: a cloud layer.
PixelImage Clouds(int size = 256);
// A golf ball's dimpled cover, for a sphere's map.
PixelImage Dimples(int size = 256);
// Low-contrast shade of grass for a wide field (multiplies its material's colour).
PixelImage Rough(int size = 256);

// The image with the given name; false when the name is unknown.
bool ByName(std::string_view name, PixelImage& out);
// Names ByName knows, for error messages.
const char* KnownNames();

}  // namespace texgen
}  // namespace engine
