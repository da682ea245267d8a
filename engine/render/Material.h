// SPDX-License-Identifier: MIT
// How a surface looks: colour, texture with tiling and offset, transparency, lighting. Several
// MeshRenderers may share one Material (changing it changes them all) or each have its own.
#pragma once

#include <string>

#include "engine/core/Vector.h"

namespace engine {

class Texture;

struct Material {
    Color color{1, 1, 1, 1};  // multiplies the texture; alpha is used when transparent
    // Texture name from the procedural set ("grass", "wood", "blob", ...); "" for plain colour.
    std::string textureName;
    const Texture* texture = nullptr;  // resolved from textureName by the renderer at load
    Vector2 tiling{1, 1};              // texture repeats per UV unit (course UVs are engine units)
    Vector2 offset{0, 0};              // added to the tiled UV; scrolled by game code at run time
    bool transparent = false;          // alpha-blended, drawn after opaque surfaces, far to near
    bool unlit = false;                // colour x texture as it is, no sun or ambient
    float specular = 0.f;              // highlight strength 0..1 (the ball uses about 0.5)
    float shininess = 32.f;  // highlight tightness, Blinn-Phong exponent (8 broad .. 128 tight)
};

}  // namespace engine
