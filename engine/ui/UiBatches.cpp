// SPDX-License-Identifier: MIT
// Each run joins the first batch of its kind from the last batch holding a run it overlaps on,
// or opens a new batch at the end: the batches it is then drawn ahead of hold no run it touches.
// Runs are tested box against box; where the boxes meet and both runs are small (a nine-slice's
// cells, an icon), quad against quad, so a label over a button's middle passes its corners.
#include "engine/ui/UiBatches.h"

#include <algorithm>

namespace engine {

namespace {

// Beyond this many quads a run's box stands for all of them (a long text over a panel).
constexpr uint32_t kQuadTestLimit = 16;

struct Box {
    float x0, y0, x1, y1;
};

Box QuadBox(const UiVertex* v) {
    Box b{v[0].x, v[0].y, v[0].x, v[0].y};
    for (int i = 1; i < 4; ++i) {
        b.x0 = std::min(b.x0, v[i].x);
        b.y0 = std::min(b.y0, v[i].y);
        b.x1 = std::max(b.x1, v[i].x);
        b.y1 = std::max(b.y1, v[i].y);
    }
    return b;
}

// Boxes that only touch share no pixel: the rasteriser gives an edge's pixels to one side. Boxes
// a hair apart are taken to meet, since the GL's own arithmetic may move either edge by as much.
constexpr float kHair = 1.f / 64;
bool Meet(const Box& a, const Box& b) {
    return a.x0 < b.x1 + kHair && b.x0 < a.x1 + kHair && a.y0 < b.y1 + kHair && b.y0 < a.y1 + kHair;
}

}  // namespace

bool UiBatches::Overlap(const UiMesh& mesh, const UiRun& a, const UiRun& b) const {
    if (!Meet({a.x0, a.y0, a.x1, a.y1}, {b.x0, b.y0, b.x1, b.y1})) return false;
    if (a.quadCount > kQuadTestLimit || b.quadCount > kQuadTestLimit) return true;
    const UiVertex* v = mesh.Vertices().data();
    for (uint32_t i = 0; i < a.quadCount; ++i) {
        const Box qa = QuadBox(v + (a.firstQuad + i) * 4);
        for (uint32_t j = 0; j < b.quadCount; ++j)
            if (Meet(qa, QuadBox(v + (b.firstQuad + j) * 4))) return true;
    }
    return false;
}

void UiBatches::Plan(const UiMesh& mesh) {
    const std::vector<UiRun>& runs = mesh.Runs();
    batches_.clear();
    batchOfRun_.resize(runs.size());
    for (size_t r = 0; r < runs.size(); ++r) {
        // The last batch holding an earlier run this one overlaps.
        size_t after = 0;
        for (size_t p = r; p-- > 0;)
            if (batchOfRun_[p] > after && Overlap(mesh, runs[p], runs[r])) after = batchOfRun_[p];
        size_t b = after;
        while (b < batches_.size() && batches_[b].kind != runs[r].kind) ++b;
        if (b == batches_.size()) batches_.push_back({runs[r].kind, 0, 0});
        batchOfRun_[r] = static_cast<uint32_t>(b);
        batches_[b].quadCount += runs[r].quadCount;
    }

    uint32_t first = 0;
    for (UiBatch& b : batches_) {
        b.firstQuad = first;
        first += b.quadCount;
        b.quadCount = 0;  // counts up again as the runs are copied in
    }
    vertices_.resize(mesh.Vertices().size());
    const UiVertex* from = mesh.Vertices().data();
    for (size_t r = 0; r < runs.size(); ++r) {
        UiBatch& b = batches_[batchOfRun_[r]];
        std::copy_n(from + runs[r].firstQuad * 4, runs[r].quadCount * 4,
                    vertices_.data() + (b.firstQuad + b.quadCount) * 4);
        b.quadCount += runs[r].quadCount;
    }
}

}  // namespace engine
