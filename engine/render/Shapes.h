// SPDX-License-Identifier: MIT
// The built-in shapes a scene can name in a MeshRenderer: box, sphere, cylinder, capsule, plane and
// cone, all unit-sized and centred on the origin so the object's scale gives their size.
// Built once at load on the CPU; the renderer uploads them, physics may read them.
#pragma once

#include <string_view>

#include "engine/render/MeshData.h"

namespace engine::shapes {

// Cube of edge 1, one UV square per face.
MeshData Box();
// Sphere of diameter 1. segments around (>= 3, typically 32), rings from pole to pole (>= 2, 16).
MeshData Sphere(int segments = 32, int rings = 16);
// Cylinder of diameter 1 and height 1 along Y, with flat caps.
MeshData Cylinder(int segments = 32);
// Capsule of diameter 1 and total height 2 along Y (hemispheres of radius 0.5 at y = +-0.5).
MeshData Capsule(int segments = 32, int capRings = 8);
// The part of the sphere of diameter 1 above the height `base` (-0.5 .. 0.5), closed below by a
// flat disc: a hill whose buried part is left out. Its rings lie where Sphere(segments, rings)
// has them, with one more at the cut.
MeshData Dome(float base, int segments = 32, int rings = 16);
// Square of edge 1 in the XZ plane facing +Y, split into `cells` x `cells` quads; UV 0..1.
MeshData Plane(int cells = 1);
// Cone of base diameter 1 and height 1 along Y: base at y = -0.5 with a cap, apex at y = +0.5.
MeshData Cone(int segments = 32);

// The shape with the given name ("box", "sphere", ...); false when the name is unknown.
bool ByName(std::string_view name, MeshData& out);
// A round shape (sphere, cylinder, capsule, cone) with `segments` around it and rings in
// proportion, as ByName makes it with 32; false for the other names, whose detail does not
// depend on their size on screen.
bool RoundByName(std::string_view name, int segments, MeshData& out);

}  // namespace engine::shapes
