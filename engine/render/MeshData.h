// SPDX-License-Identifier: MIT
// A mesh as the CPU holds it: vertices with normal and UV, and a triangle index list. Made once
// at load by the shape and course builders; GpuMesh uploads it, physics reads its triangles.
// Winding: for each triangle (a, b, c), Cross(b - a, c - a) points to the side it is seen from.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    // rgb multiplies the material colour; a is how much of the material's texture shows (1 for
    // most surfaces, 0 where a surface keeps its own colour, like the cup's liner).
    Color color;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    size_t TriangleCount() const { return indices.size() / 3; }
    // Appends a vertex and returns its index.
    uint32_t Add(Vector3 p, Vector3 n, Vector2 uv, Color c = {}) {
        vertices.push_back({p, n, uv, c});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // Two triangles a-b-c, a-c-d of a quad whose corners run a, b, c, d.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Min / max corner of the vertex positions (zero box when empty).
    void Bounds(Vector3& min, Vector3& max) const;
};

}  // namespace engine
