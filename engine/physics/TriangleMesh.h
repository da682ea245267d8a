// SPDX-License-Identifier: MIT
// The triangles a MeshCollider is made of: positions in the object's local frame and three indices
// per triangle. Physics keeps its own copy of the numbers so it needs nothing from the renderer;
// TrianglesOf() copies them out of any mesh type that holds `vertices[i].position` and `indices`
// (engine/render's MeshData among them), which is how the program hands a drawn mesh to physics.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

struct TriangleMesh {
    std::vector<Vector3> positions;  // engine units, object-local
    std::vector<uint32_t> indices;   // three per triangle

    size_t TriangleCount() const { return indices.size() / 3; }
    // True when the mesh can be collided with; otherwise `why` says what is wrong.
    bool Check(std::string& why) const {
        if (indices.empty()) {
            why = "the mesh has no triangles";
            return false;
        }
        if (indices.size() % 3 != 0) {
            why = "the index count " + std::to_string(indices.size()) + " is not a multiple of 3";
            return false;
        }
        for (uint32_t i : indices)
            if (i >= positions.size()) {
                why = "index " + std::to_string(i) + " is past the " +
                      std::to_string(positions.size()) + " vertices";
                return false;
            }
        return true;
    }
};

// Copies the positions and indices of a drawn mesh (anything with `vertices[i].position` and an
// `indices` list of integers).
template <class MeshLike>
TriangleMesh TrianglesOf(const MeshLike& mesh) {
    TriangleMesh out;
    out.positions.reserve(mesh.vertices.size());
    for (const auto& v : mesh.vertices) out.positions.push_back(v.position);
    out.indices.assign(mesh.indices.begin(), mesh.indices.end());
    return out;
}

}  // namespace engine
