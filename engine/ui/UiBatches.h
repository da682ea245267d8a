// SPDX-License-Identifier: MIT
// Groups a frame's UiMesh into batches, one draw call each, of quads of one kind. Painter's order
// holds wherever it shows: a run moves ahead of runs drawn before it only past runs it does not
// overlap, so any two quads that share a pixel are drawn in the order the widgets emitted them.
// UiRenderer plans each frame and uploads the vertices in batch order; storage is kept between
// frames.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/UiMesh.h"

namespace engine {

struct UiBatch {
    QuadKind kind = QuadKind::Sprite;
    uint32_t firstQuad = 0, quadCount = 0;  // in Vertices()
};

class UiBatches {
public:
    void Plan(const UiMesh& mesh);
    // In draw order.
    const std::vector<UiBatch>& Batches() const { return batches_; }
    // The mesh's vertices regrouped batch after batch.
    const std::vector<UiVertex>& Vertices() const { return vertices_; }

private:
    bool Overlap(const UiMesh& mesh, const UiRun& a, const UiRun& b) const;

    std::vector<UiBatch> batches_;
    std::vector<uint32_t> batchOfRun_;
    std::vector<UiVertex> vertices_;
};

}  // namespace engine
