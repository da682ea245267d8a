// SPDX-License-Identifier: MIT
#include "engine/render/MeshData.h"

#include <algorithm>

namespace engine {

// Grows one axis-aligned box over the vertex positions, component by component.
void MeshData::Bounds(Vector3& min, Vector3& max) const {
    if (vertices.empty()) {
        min = max = Vector3::Zero();
        return;
    }
    // Starting from a vertex keeps the origin out: x values 2 and 5 give 2 to 5.
    min = max = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        min = {std::min(min.x, v.position.x), std::min(min.y, v.position.y),
               std::min(min.z, v.position.z)};
        max = {std::max(max.x, v.position.x), std::max(max.y, v.position.y),
               std::max(max.z, v.position.z)};
    }
}

}  // namespace engine
