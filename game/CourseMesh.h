// SPDX-License-Identifier: MIT
// The putting green as one mesh: a flat rectangle in its object's XZ plane (surface at y = 0,
// centred on the object's origin) with round cups cut into it, each cup a wall going down and a
// bottom. UVs are in engine units (u = x, v = z) so a tiled texture has the same scale everywhere.
// Registered as the mesh "course" in the engine's table of mesh builders, so a MeshRenderer draws
// it and a mesh collider on the same object takes the same triangles; the scene sets its size and
// cups as MeshRenderer fields (courseSize, courseSubdivisions, courseHoles, holeRadius, holeDepth,
// holeSegments).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/MeshData.h"

namespace engine {
class MeshBuilders;
}

struct CourseParams {
    // Extent of the green along X and Z, engine units (the game's green is about 7 x 50).
    float sizeX = 7.f;
    float sizeZ = 50.f;
    // Grid cells along the longer side (>= 1); the shorter side gets as many as keep cells square.
    int subdivisions = 48;
    // Cup centres (x, z) in the object's local frame, engine units.
    std::vector<engine::Vector2> holes;
    // Cup radius and depth, engine units (typically 0.6 and 0.8 for a ball of radius 0.5).
    float holeRadius = 0.6f;
    float holeDepth = 0.8f;
    // Edges around each cup's circle (>= 8, typically 32).
    int holeSegments = 32;
};

// How the green's flat surface around the cups is cut into triangles. Grid: every cell of the
// grid, what the collider takes, so a rolling ball meets the same small triangles everywhere.
// Fewest: the rows between cups as long strips and the cells beside each cup as one strip a
// side, every edge still shared by the two triangles beside it (no seam can open), for drawing:
// a software rasteriser pays for every triangle and for each block of pixels an edge crosses.
// Both cover exactly the same surface with the same cups.
enum class GreenTriangles { Grid, Fewest };

// Builds the green. A cup that does not fit inside the green, or that would overlap another cup,
// is left out and described in `problems` (one line each), so the caller can log it.
engine::MeshData BuildCourseMesh(const CourseParams& params,
                                 std::vector<std::string>* problems = nullptr,
                                 GreenTriangles surface = GreenTriangles::Grid);

// Vertex colours of the cup: a white liner near the rim, darker further down (looks like depth).
// Alpha 0: the green's texture does not show on the cup.
inline constexpr engine::Color kCupLinerColor{0.97f, 0.97f, 0.95f, 0.f};
inline constexpr engine::Color kCupDeepColor{0.04f, 0.05f, 0.04f, 0.f};

// Adds the mesh "course" to `builders`: the grid for colliders, the fewest triangles for drawing.
void RegisterCourseMesh(engine::MeshBuilders& builders);
