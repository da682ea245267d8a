// SPDX-License-Identifier: MIT
// Each texture is built from a seeded integer hash, never from the engine's random source, so the
// images stay the same whatever the game has drawn before. Noise is periodic in the image size so
// the textures tile.
#include "engine/render/TextureGen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

// Components are clamped, then rounded to the nearest step: 0.5 is stored as 128, anything above 1
// as 255. x and y are not checked and must lie inside the image.
void PixelImage::Set(int x, int y, Color c) {
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.r) * 255.f));
    p[1] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.g) * 255.f));
    p[2] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.b) * 255.f));
    p[3] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.a) * 255.f));
}

Color PixelImage::Get(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

namespace texgen {
namespace {

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}
float Hash01(int x, int y, uint32_t seed) {
    // Keeps 24 bits, which a float holds exactly, and divides by 2^24 - 1, so both 0 and 1 can
    // occur.
    return (Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) & 0xffffff) / 16777215.f;
}
// The slope is 0 at both ends, so neighbouring noise cells join without a crease.
float Smooth(float t) { return t * t * (3.f - 2.f * t); }

// Value noise on a lattice of `cells` x `cells` that wraps, sampled at u, v in [0, 1).
float PeriodicNoise(float u, float v, int cells, uint32_t seed) {
    float x = u * cells, y = v * cells;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = Smooth(x - x0), fy = Smooth(y - y0);
    auto at = [&](int i, int j) {
        // This wrap makes the noise tile: with 4 cells and u = 0.9, x is 3.6 and the columns read
        // are 3 and 0. Adding cells before the second % turns a negative remainder positive. cells
        // must not be 0.
        return Hash01(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Octaves of periodic noise in [0, 1].
float Fractal(float u, float v, int cells, int octaves, uint32_t seed) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Doubling the cell count keeps it whole, so each octave still repeats over the image.
        // Dividing by the summed weights, 1.75 for three octaves, brings the result back to 0..1.
        sum += amp * PeriodicNoise(u, v, cells << o, seed + o);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

PixelImage Grass(int size) {
    PixelImage img(size, size);
    const Color light{0.50f, 0.82f, 0.30f}, dark{0.40f, 0.71f, 0.25f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            // Stripe weight: 1 on the light half, 0 on the dark, with soft edges that wrap.
            float s = 0.5f + 0.5f * std::cos(2.f * Mathf::PI * v);
            // A steep ramp: s below about 0.417 gives 0 and above about 0.583 gives 1. The light
            // half is centred on v = 0, across the image's edge, and the dark half on v = 0.5.
            float stripe = Mathf::Clamp01((s - 0.5f) * 6.f + 0.5f);
            Color base = Color::Lerp(dark, light, stripe);
            float patches = Fractal(u, v, 4, 3, 11);
            float blades = Hash01(x, y, 7);
            // Blades lie along the mowing direction: stretch the fine noise along v.
            float streak = PeriodicNoise(u, v, size / 2, 23) * 0.5f +
                           PeriodicNoise(u, v * 0.25f + 0.5f, size / 2, 29) * 0.5f;
            // Patches add up to 0.12 and the other two shift by at most 0.03 each way, so k stays
            // within 0.86 to 1.10 and even the light colour is not clipped.
            float k = 0.92f + 0.12f * patches + 0.06f * (blades - 0.5f) + 0.06f * (streak - 0.5f);
            img.Set(x, y, Shade(base, k));
        }
    return img;
}

// Sets no pixel itself; the colour is what the PixelImage constructor fills in.
PixelImage White() { return PixelImage(4, 4); }

PixelImage Blob(int size) {
    PixelImage img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size * 2.f - 1.f, dy = (y + 0.5f) / size * 2.f - 1.f;
            float d2 = Mathf::Clamp01(dx * dx + dy * dy);
            // Reaches 0 at the inscribed circle with a slope of 0, so no edge shows; halfway out
            // it is 0.5625. The colour stays white and alpha alone shapes the blob.
            float a = (1.f - d2) * (1.f - d2);
            img.Set(x, y, {1, 1, 1, a});
        }
    return img;
}

PixelImage Wood(int size) {
    PixelImage img(size, size);
    const Color light{0.86f, 0.62f, 0.38f}, dark{0.66f, 0.42f, 0.23f};
    const int planks = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            int plank = std::min(planks - 1, static_cast<int>(v * planks));
            float local = v * planks - plank;
            // One value per plank shifts its grain and, further down, its brightness, so the
            // planks differ.
            float shift = Hash01(plank, 0, 5);
            float grain =
                0.5f + 0.5f * std::sin((local * 9.f + Fractal(u + shift, v, 4, 2, 3) * 4.f) * 2.f *
                                       Mathf::PI);
            // The weight stays between 0.275 and 0.925, so neither end colour is reached in full.
            Color c = Color::Lerp(dark, light, 0.35f + 0.5f * grain + 0.15f * (shift - 0.5f));
            // Dark seam between planks.
            if (local < 0.04f || local > 0.96f) c = Shade(dark, 0.7f);
            img.Set(x, y, c);
        }
    return img;
}

PixelImage Bark(int size) {
    PixelImage img(size, size);
    const Color light{0.55f, 0.38f, 0.24f}, dark{0.32f, 0.21f, 0.13f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            // Eight whole waves across u meet at the image's sides; the noise, periodic too, bends
            // them by up to 1.5 wavelengths.
            float furrow = 0.5f + 0.5f * std::sin((u * 8.f + Fractal(u, v, 4, 3, 41) * 1.5f) * 2.f *
                                                  Mathf::PI);
            img.Set(x, y, Color::Lerp(dark, light, furrow * 0.8f + 0.2f * Hash01(x, y, 43)));
        }
    return img;
}

PixelImage Leaves(int size) {
    PixelImage img(size, size);
    const Color light{0.45f, 0.78f, 0.28f}, dark{0.20f, 0.50f, 0.18f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            float n = Fractal(u, v, 8, 3, 61);
            // Highlights start where this noise passes 0.6 and are full from 0.8, and even then
            // cover only half of the leaf colour.
            float dapple = Mathf::Clamp01((PeriodicNoise(u, v, 6, 67) - 0.6f) * 5.f);
            Color c = Color::Lerp(dark, light, n);
            img.Set(x, y, Color::Lerp(c, {0.75f, 0.92f, 0.45f}, dapple * 0.5f));
        }
    return img;
}

PixelImage Dimples(int size) {
    // A golf ball's cover on a sphere's longitude-latitude map: rows of shallow round dimples,
    // every other row shifted by half a dimple, a little shade in each so the cover reads as
    // dimpled under any light. Twice as many across as down, as the map is twice as wide on the
    // ball as it is tall.
    PixelImage img(size, size);
    const int across = 24, down = 12;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size * across, v = (y + 0.5f) / size * down;
            int row = static_cast<int>(v);
            float shift = (row % 2) * 0.5f;
            float du = (u + shift) - std::floor(u + shift) - 0.5f, dv = v - row - 0.5f;
            float d = std::sqrt(du * du + dv * dv) / 0.38f;  // 1 at a dimple's rim
            float k = d < 1 ? 0.86f + 0.1f * d * d : 1.f;
            img.Set(x, y, {k, k, k, 1});
        }
    return img;
}

PixelImage Rough(int size) {
    // The rough round the course, as a shade the material's colour is multiplied by: soft
    // patches of darker and lighter grass at a few scales and no bright spots, so a tiling over a
    // wide field shows no repeat the eye picks up.
    PixelImage img(size, size);
    const Color tint{0.85f, 1.f, 0.7f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            float n = 0.6f * Fractal(u, v, 3, 2, 71) + 0.4f * Fractal(u, v, 16, 3, 73);
            float k = 0.55f + 0.2f * Mathf::Clamp01((n - 0.5f) * 1.6f + 0.5f);
            img.Set(x, y, Shade(tint, k * (0.96f + 0.08f * Hash01(x, y, 79))));
        }
    return img;
}

PixelImage Clouds(int size) {
    PixelImage img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            // Puffs where the wrapped noise is high, soft at their edges; clear sky between.
            float n = Fractal(u, v, 3, 4, 71);
            // Noise up to 0.52 is clear sky and from 0.77 on opaque cloud; the smooth curve
            // applied to a below eases both ends.
            float a = Mathf::Clamp01((n - 0.52f) * 4.f);
            img.Set(x, y, {1, 1, 1, a * a * (3.f - 2.f * a)});
        }
    return img;
}

PixelImage Checker(int size) {
    PixelImage img(size, size);
    const int squares = 8;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Multiplying before dividing gives the square's number in whole steps: with size 64,
            // x = 10 gives 80 / 64 = 1. The number of squares is even, so colours still alternate
            // where two tiles meet.
            bool odd = ((x * squares / size) + (y * squares / size)) % 2 != 0;
            img.Set(x, y, odd ? Color{0.25f, 0.25f, 0.3f} : Color{0.95f, 0.95f, 0.95f});
        }
    return img;
}

bool ByName(std::string_view name, PixelImage& out) {
    if (name == "grass")
        out = Grass();
    else if (name == "white")
        out = White();
    else if (name == "blob")
        out = Blob();
    else if (name == "wood")
        out = Wood();
    else if (name == "bark")
        out = Bark();
    else if (name == "leaves")
        out = Leaves();
    else if (name == "checker")
        out = Checker();
    else if (name == "clouds")
        out = Clouds();
    else if (name == "dimples")
        out = Dimples();
    else if (name == "rough")
        out = Rough();
    else
        return false;
    return true;
}

const char* KnownNames() {
    return "grass, white, blob, wood, bark, leaves, checker, clouds, dimples, rough";
}

}  // namespace texgen
}  // namespace engine
