// SPDX-License-Identifier: MIT
#include "engine/render/MovingBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// Clip-space w below this is at or behind the camera's plane: the box may reach anywhere.
constexpr float kBehindCamera = 1e-4f;

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    PixelRect u;
    u.x0 = std::min(a.x0, b.x0);
    u.y0 = std::min(a.y0, b.y0);
    u.x1 = std::max(a.x1, b.x1);
    u.y1 = std::max(a.y1, b.y1);
    u.depth = a.depth || b.depth;
    return u;
}

// Two rectangles are better copied as one when the one holds few pixels more than the two.
bool BetterAsOne(const PixelRect& a, const PixelRect& b) {
    return Union(a, b).Area() <= a.Area() + b.Area() + MovingBounds::kMergeSlackPixels;
}

}  // namespace

void MovingBounds::Begin(const Matrix4& viewProj, int width, int height) {
    viewProj_ = viewProj;
    width_ = width;
    height_ = height;
    coversAll_ = false;
    count_ = pieceCount_ = 0;
}

void MovingBounds::AddWorldBox(const Vector3& min, const Vector3& max, bool writesDepth) {
    AddBox(Matrix4::Identity(), min, max, writesDepth);
}

MovingBounds::Seen MovingBounds::Reach(const Matrix4& m, const Vector3& min, const Vector3& max,
                                       PixelRect& r, float cornerX[8], float cornerY[8]) const {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    float lowX = INFINITY, lowY = INFINITY, highX = -INFINITY, highY = -INFINITY;
    // How many corners are beyond each plane of the view (all beyond one: unseen).
    int beyond[6] = {0, 0, 0, 0, 0, 0};
    bool behind = false;
    for (int corner = 0; corner < 8; ++corner) {
        const float x = corner & 1 ? max.x : min.x;
        const float y = corner & 2 ? max.y : min.y;
        const float z = corner & 4 ? max.z : min.z;
        const float cx = m(0, 0) * x + m(0, 1) * y + m(0, 2) * z + m(0, 3);
        const float cy = m(1, 0) * x + m(1, 1) * y + m(1, 2) * z + m(1, 3);
        const float cz = m(2, 0) * x + m(2, 1) * y + m(2, 2) * z + m(2, 3);
        const float cw = m(3, 0) * x + m(3, 1) * y + m(3, 2) * z + m(3, 3);
        beyond[0] += cx < -cw;
        beyond[1] += cx > cw;
        beyond[2] += cy < -cw;
        beyond[3] += cy > cw;
        beyond[4] += cz < -cw;
        beyond[5] += cz > cw;
        if (!(cw > kBehindCamera)) {
            behind = true;
            continue;
        }
        cornerX[corner] = (cx / cw * 0.5f + 0.5f) * w;
        cornerY[corner] = (cy / cw * 0.5f + 0.5f) * h;
        lowX = std::min(lowX, cornerX[corner]);
        highX = std::max(highX, cornerX[corner]);
        lowY = std::min(lowY, cornerY[corner]);
        highY = std::max(highY, cornerY[corner]);
    }
    for (int side : beyond)
        if (side == 8) return Seen::No;
    if (behind) return Seen::Everywhere;
    r = PixelRect{};
    r.x0 = std::max(0, static_cast<int>(std::floor(lowX)) - kPadPixels);
    r.y0 = std::max(0, static_cast<int>(std::floor(lowY)) - kPadPixels);
    r.x1 = std::min(width_, static_cast<int>(std::ceil(highX)) + kPadPixels);
    r.y1 = std::min(height_, static_cast<int>(std::ceil(highY)) + kPadPixels);
    return r.x1 > r.x0 && r.y1 > r.y0 ? Seen::In : Seen::No;
}

void MovingBounds::AddBox(const Matrix4& model, const Vector3& min, const Vector3& max,
                          bool writesDepth) {
    if (coversAll_) return;
    PixelRect r;
    float px[8], py[8];
    switch (Reach(viewProj_ * model, min, max, r, px, py)) {
        case Seen::No: return;
        case Seen::Everywhere: coversAll_ = true; return;
        case Seen::In: break;
    }
    r.depth = writesDepth;
    if (r.Area() * kBandedShare < static_cast<long>(width_) * height_) {
        Add(r);
        return;
    }
    // A large box seen at a slant (a long green from behind its tee) covers far less than its
    // rectangle: each band of rows takes only the columns the projected box reaches in it. At
    // any row the box's outline lies on a segment between two of its corners, so the segments'
    // reach within a band is the box's.
    for (int band = 0; band < kBands; ++band) {
        PixelRect b = r;
        b.y0 = r.y0 + r.Height() * band / kBands;
        b.y1 = r.y0 + r.Height() * (band + 1) / kBands;
        if (b.y1 <= b.y0) continue;
        const float bandLow = static_cast<float>(b.y0 - kPadPixels);
        const float bandHigh = static_cast<float>(b.y1 + kPadPixels);
        float left = INFINITY, right = -INFINITY;
        for (int i = 0; i < 8; ++i)
            for (int j = i; j < 8; ++j) {
                // The part of segment i-j within the band's rows, by its two ends.
                float ya = py[i], yb = py[j], xa = px[i], xb = px[j];
                if (ya > yb) {
                    std::swap(ya, yb);
                    std::swap(xa, xb);
                }
                if (yb < bandLow || ya > bandHigh) continue;
                const float span = yb - ya;
                if (span <= 1e-6f) {  // level: both ends lie in the band
                    left = std::min({left, xa, xb});
                    right = std::max({right, xa, xb});
                    continue;
                }
                for (float y : {std::max(ya, bandLow), std::min(yb, bandHigh)}) {
                    const float x = xa + (xb - xa) * (y - ya) / span;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        if (left > right) continue;
        b.x0 = std::max(r.x0, static_cast<int>(std::floor(left)) - kPadPixels);
        b.x1 = std::min(r.x1, static_cast<int>(std::ceil(right)) + kPadPixels);
        if (b.x1 > b.x0) Add(b);
    }
}

void MovingBounds::Add(PixelRect r) {
    // Merged with every rectangle it is better copied with, and each merge may reach another.
    for (int i = 0; i < count_;) {
        if (BetterAsOne(r, rects_[i])) {
            r = Union(r, rects_[i]);
            rects_[i] = rects_[--count_];
            i = 0;
        } else {
            ++i;
        }
    }
    if (count_ < kMaxRects) {
        rects_[count_++] = r;
        return;
    }
    int best = 0;
    long bestGrowth = -1;
    for (int i = 0; i < count_; ++i) {
        const long growth = Union(r, rects_[i]).Area() - rects_[i].Area();
        if (bestGrowth < 0 || growth < bestGrowth) {
            best = i;
            bestGrowth = growth;
        }
    }
    const PixelRect merged = Union(r, rects_[best]);
    rects_[best] = rects_[--count_];
    Add(merged);
}

long MovingBounds::Area() const {
    long area = 0;
    for (int i = 0; i < count_; ++i) area += rects_[i].Area();
    return area;
}

int MovingBounds::Pack() {
    // Those that keep depth first, so they sit in the strip's first rows; each kind tallest
    // first. Each goes where its top would be lowest on the skyline of those placed before it
    // (leftmost of equals), so a short one fills the room beside a tall one.
    auto before = [](const PixelRect& a, const PixelRect& b) {
        return a.depth != b.depth ? a.depth : a.Height() > b.Height();
    };
    for (int i = 1; i < count_; ++i)
        for (int j = i; j > 0 && before(rects_[j], rects_[j - 1]); --j)
            std::swap(rects_[j], rects_[j - 1]);
    // The skyline: runs of columns, left to right, each with the row its filling reaches.
    struct Run {
        int x, width, top;
    };
    std::array<Run, 2 * kMaxRects + 2> runs{};
    int runCount = 1, bottom = 0;
    runs[0] = {0, width_, 0};
    depthRows_ = 0;
    for (int i = 0; i < count_; ++i) {
        PixelRect& r = rects_[i];
        int bestX = 0, bestTop = INT32_MAX;
        for (int k = 0; k < runCount; ++k) {
            const int x = runs[k].x;
            if (x + r.Width() > width_) break;
            int top = 0;
            for (int j = k; j < runCount && runs[j].x < x + r.Width(); ++j)
                top = std::max(top, runs[j].top);
            if (top < bestTop) {
                bestTop = top;
                bestX = x;
            }
        }
        r.stripX = bestX;
        r.stripY = bestTop;
        const int end = bestX + r.Width(), newTop = bestTop + r.Height();
        bottom = std::max(bottom, newTop);
        if (r.depth) depthRows_ = std::max(depthRows_, newTop);
        // The runs under it become one at its top; a run it covers in part keeps the rest.
        std::array<Run, 2 * kMaxRects + 2> next{};
        int nextCount = 0;
        for (int k = 0; k < runCount; ++k) {
            const Run& run = runs[k];
            const int runEnd = run.x + run.width;
            if (runEnd <= bestX || run.x >= end) {
                next[nextCount++] = run;
                continue;
            }
            if (run.x < bestX) next[nextCount++] = {run.x, bestX - run.x, run.top};
            if (run.x <= bestX) next[nextCount++] = {bestX, r.Width(), newTop};
            if (runEnd > end) next[nextCount++] = {end, runEnd - end, run.top};
        }
        runs = next;
        runCount = nextCount;
    }
    int cutRows = 0, cutDepthRows = 0;
    if (bottom + depthRows_ >= kLeastCutSaving && PackCut(cutRows, cutDepthRows) &&
        cutRows + cutDepthRows + kLeastCutSaving <= bottom + depthRows_) {
        depthRows_ = cutDepthRows;
        return cutRows;
    }
    pieceCount_ = count_;
    std::copy(rects_.begin(), rects_.begin() + count_, pieces_.begin());
    return bottom;
}

bool MovingBounds::PackCut(int& rows, int& depthRows) {
    // In the order of the rows packing (those with depth first), so the pieces that keep depth
    // fill the strip's first rows.
    int x = 0, rowY = 0;
    rows = depthRows = pieceCount_ = 0;
    for (int i = 0; i < count_; ++i) {
        const PixelRect& r = rects_[i];
        for (int y = r.y0; y < r.y1; y += kCutRows) {
            const int h = std::min(kCutRows, r.y1 - y);
            for (int from = r.x0; from < r.x1;) {
                if (x == width_) {
                    x = 0;
                    rowY += kCutRows;
                }
                if (pieceCount_ == kMaxPieces) return false;
                const int w = std::min(r.x1 - from, width_ - x);
                PixelRect& p = pieces_[pieceCount_++];
                p = {from, y, from + w, y + h, x, rowY, r.depth};
                rows = std::max(rows, rowY + h);
                if (r.depth) depthRows = std::max(depthRows, rowY + h);
                x += w;
                from += w;
            }
        }
    }
    return true;
}

}  // namespace engine
