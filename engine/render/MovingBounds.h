// SPDX-License-Identifier: MIT
// The rectangles of the view that a frame's moving parts can touch, so that what the kept still
// view holds under them can be set aside before they are drawn and put back once the frame is
// shown (StillView.h). Each part adds a box, in the world or in a mesh's own space with its
// place; the box's eight corners, projected, bound every pixel its triangles can cover, and the
// rectangle is padded a little each way for the rasteriser's rounding. A large box is bounded
// band by band of rows instead, as a slanted one covers much less than its rectangle.
// Rectangles that one rectangle holds with few pixels more are merged (a ball, its shadow and
// its trail make one), and there are never more than kMaxRects: past that, a new one is merged
// into the one it grows least. A box that
// reaches behind the camera could cover anything, so the frame then counts as covering the whole
// view. Only opaque meshes write depth, so only their rectangles need their depth kept. Pack lays
// the rectangles out in rows of a strip as wide as the view, where StillView keeps them while the
// frame shows: those whose depth is kept first, so the strip's depth need only be as tall as they. Coordinates are the framebuffer's (rows from the bottom), as the
// view-projection the parts are drawn with gives them. Arithmetic only: no GL, no allocation.
#pragma once

#include <array>

#include "engine/core/Matrix4.h"
#include "engine/core/Vector.h"

namespace engine {

// Half-open: columns x0..x1-1, rows y0..y1-1; stripX, stripY: where Pack put it.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int stripX = 0, stripY = 0;
    bool depth = false;  // a part drawn in it writes depth
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    long Area() const { return static_cast<long>(Width()) * Height(); }
};

class MovingBounds {
public:
    static constexpr int kMaxRects = 16;
    // Beyond the half pixel a triangle's edge may round to, and the sub-pixel snapping of its
    // corners.
    static constexpr int kPadPixels = 2;
    // Two rectangles are merged when the one that holds both has at most this many pixels more
    // than they have: a copy costs more than a few pixels.
    static constexpr long kMergeSlackPixels = 32 * 32;
    // A box whose rectangle takes at least 1/kBandedShare of the view is bounded band by band
    // of rows, kBands of them.
    static constexpr long kBandedShare = 16;
    static constexpr int kBands = 8;

    // Starts a frame's rectangles for a view of width x height drawn with `viewProj`.
    void Begin(const Matrix4& viewProj, int width, int height);
    // The box min..max of a mesh's own space, placed by `model`; `writesDepth`: an opaque mesh.
    void AddBox(const Matrix4& model, const Vector3& min, const Vector3& max,
                bool writesDepth = false);
    // A box in the world (by default drawn without writing depth).
    void AddWorldBox(const Vector3& min, const Vector3& max, bool writesDepth = false);

    // A part may cover anything: nothing can be set aside for it.
    bool CoversAll() const { return coversAll_; }
    int Count() const { return count_; }
    const PixelRect& operator[](int i) const { return rects_[static_cast<size_t>(i)]; }
    // Pixels the rectangles hold together.
    long Area() const;

    // Places every rectangle in a strip as wide as the view, in rows, those that keep depth in
    // the first rows; each kind tallest first, each into the first row of its kind with room
    // left. Where that leaves many rows empty (large motion: the whole course tilting), the
    // rectangles are cut instead into bands of kCutRows rows laid end to end, row after row of
    // the strip, each band cut again where a row of the strip ends. Returns the rows the strip
    // needs (0 with no rectangles).
    int Pack();
    // After Pack: the rows of the strip that hold the rectangles that keep depth.
    int DepthRows() const { return depthRows_; }
    // After Pack: the pieces to copy, each a part of one rectangle with its place in the strip.
    int PieceCount() const { return pieceCount_; }
    const PixelRect& Piece(int i) const { return pieces_[static_cast<size_t>(i)]; }

    static constexpr int kCutRows = 16;
    // Cut only when it saves this many rows of the strip (colour and depth together): each
    // piece is a copy of its own, two ways, each frame.
    static constexpr int kLeastCutSaving = 64;
    static constexpr int kMaxPieces = 128;

private:
    enum class Seen { No, In, Everywhere };
    // The padded rectangle of a box under `m` (view-projection times placing), and its eight
    // corners in pixels (set when it is In).
    Seen Reach(const Matrix4& m, const Vector3& min, const Vector3& max, PixelRect& r,
               float cornerX[8], float cornerY[8]) const;
    void Add(PixelRect r);
    // The cut packing into pieces_; false when it needs more than kMaxPieces.
    bool PackCut(int& rows, int& depthRows);

    Matrix4 viewProj_;
    int width_ = 0, height_ = 0;
    bool coversAll_ = false;
    int count_ = 0;
    int depthRows_ = 0;
    std::array<PixelRect, kMaxRects> rects_{};
    int pieceCount_ = 0;
    std::array<PixelRect, kMaxPieces> pieces_{};
};

}  // namespace engine
