// SPDX-License-Identifier: MIT
// The green is a regular grid of square-ish cells. Around each cup the cells of a small block are
// left out, and the ring between the block's outline (made of the grid's own vertices, so no seam
// opens) and the cup's circle is filled by walking both loops by angle around the cup's centre.
// Drawn, the cells outside the blocks are merged: each stretch of rows between blocks is one strip
// from the row of vertices below it to the row above, and the cells beside a block are one strip
// on each side; a row of vertices keeps just the green's two corners and the blocks' own
// vertices on it, so every edge is still shared by the two triangles beside it.
#include "game/CourseMesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Mathf.h"
#include "engine/render/MeshBuilders.h"

using namespace engine;

namespace {

constexpr Vector3 kUp{0, 1, 0};
// The block around a cup reaches at least this many radii from its centre, so the filled ring is
// never thinner than a quarter of the radius.
constexpr float kBlockReach = 1.25f;

struct Block {
    int i0, i1, k0, k1;  // cell range [i0, i1) x [k0, k1)
};

// The grid's vertices, each added to the mesh the first time it is asked for.
class GridVertices {
public:
    GridVertices(MeshData& mesh, int nx, int nz, float sizeX, float sizeZ)
        : mesh_(mesh),
          nx_(nx),
          nz_(nz),
          minX_(-0.5f * sizeX),
          minZ_(-0.5f * sizeZ),
          dx_(sizeX / nx),
          dz_(sizeZ / nz),
          index_(static_cast<size_t>(nx + 1) * (nz + 1), kNone) {}
    uint32_t At(int i, int k) {
        uint32_t& slot = index_[static_cast<size_t>(k) * (nx_ + 1) + i];
        if (slot == kNone) {
            float x = i == nx_ ? -minX_ : minX_ + i * dx_;
            float z = k == nz_ ? -minZ_ : minZ_ + k * dz_;
            slot = mesh_.Add({x, 0, z}, kUp, {x, z});
        }
        return slot;
    }

private:
    static constexpr uint32_t kNone = ~0u;
    MeshData& mesh_;
    int nx_, nz_;
    float minX_, minZ_, dx_, dz_;
    std::vector<uint32_t> index_;
};

// Fills the strip between two chains of vertices that run the same way, from a shared first edge
// to a shared last one, a triangle a step, each step taking the chain whose next vertex comes
// first along the way. The chains run along x (rows: `first` the lower in z) or along z
// (columns: `first` the lower in x); either way the triangles face up, as the grid's cells do.
void Zip(MeshData& mesh, const std::vector<uint32_t>& first, const std::vector<uint32_t>& second,
         bool alongX) {
    auto along = [&](uint32_t v) {
        const Vector3& p = mesh.vertices[v].position;
        return alongX ? p.x : p.z;
    };
    auto emit = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (alongX)
            mesh.Triangle(a, b, c);
        else
            mesh.Triangle(a, c, b);
    };
    size_t f = 0, s = 0;
    while (f + 1 < first.size() || s + 1 < second.size()) {
        const bool stepFirst =
            s + 1 >= second.size() ||
            (f + 1 < first.size() && along(first[f + 1]) <= along(second[s + 1]));
        if (stepFirst) {
            emit(first[f], second[s], first[f + 1]);
            ++f;
        } else {
            emit(first[f], second[s], second[s + 1]);
            ++s;
        }
    }
}

// The green's surface outside the blocks in as few triangles as keep every edge shared. False,
// with nothing added, when two blocks share a row or meet at one (then the grid's cells are used:
// the strips beside one block would end on the other's vertices).
bool AddFewestTriangles(MeshData& mesh, GridVertices& grid, int nx, int nz,
                        std::vector<Block> blocks) {
    std::sort(blocks.begin(), blocks.end(),
              [](const Block& a, const Block& b) { return a.k0 < b.k0; });
    for (size_t n = 1; n < blocks.size(); ++n)
        if (blocks[n].k0 <= blocks[n - 1].k1) return false;
    // A row of vertices: the green's two ends and the vertices of the blocks' edges on it.
    auto row = [&](int k) {
        std::vector<int> columns = {0, nx};
        for (const Block& b : blocks)
            if (b.k0 == k || b.k1 == k)
                for (int i = b.i0; i <= b.i1; ++i) columns.push_back(i);
        std::sort(columns.begin(), columns.end());
        columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
        std::vector<uint32_t> chain;
        for (int i : columns) chain.push_back(grid.At(i, k));
        return chain;
    };
    // A column of vertices beside a block: every one on the block's side, the ends elsewhere.
    auto column = [&](int i, int k0, int k1, bool every) {
        if (!every) return std::vector<uint32_t>{grid.At(i, k0), grid.At(i, k1)};
        std::vector<uint32_t> chain;
        for (int k = k0; k <= k1; ++k) chain.push_back(grid.At(i, k));
        return chain;
    };
    int k = 0;
    for (const Block& b : blocks) {
        if (b.k0 > k) Zip(mesh, row(k), row(b.k0), true);
        if (b.i0 > 0)
            Zip(mesh, column(0, b.k0, b.k1, false), column(b.i0, b.k0, b.k1, true), false);
        if (b.i1 < nx)
            Zip(mesh, column(b.i1, b.k0, b.k1, true), column(nx, b.k0, b.k1, false), false);
        k = b.k1;
    }
    if (nz > k) Zip(mesh, row(k), row(nz), true);
    return true;
}

std::string Describe(Vector2 h) {
    return std::string("(") + std::to_string(h.x) + ", " + std::to_string(h.y) + ")";
}

float AngleAround(Vector2 centre, Vector3 p) {
    float a = std::atan2(p.z - centre.y, p.x - centre.x);
    return a < 0 ? a + 2.f * Mathf::PI : a;
}

}  // namespace

MeshData BuildCourseMesh(const CourseParams& in, std::vector<std::string>* problems,
                         GreenTriangles surface) {
    auto report = [&](std::string text) {
        if (problems) problems->push_back(std::move(text));
    };
    CourseParams p = in;
    if (!(p.sizeX > 0) || !(p.sizeZ > 0)) {
        report("course size must be positive, got " + std::to_string(p.sizeX) + " x " +
               std::to_string(p.sizeZ) + "; using 1 x 1");
        p.sizeX = p.sizeX > 0 ? p.sizeX : 1.f;
        p.sizeZ = p.sizeZ > 0 ? p.sizeZ : 1.f;
    }
    p.subdivisions = std::clamp(p.subdivisions, 1, 1024);
    p.holeSegments = std::clamp(p.holeSegments, 8, 256);
    const float longSide = std::max(p.sizeX, p.sizeZ);
    const int nx = std::max(1, static_cast<int>(std::lround(p.subdivisions * p.sizeX / longSide)));
    const int nz = std::max(1, static_cast<int>(std::lround(p.subdivisions * p.sizeZ / longSide)));
    const float minX = -0.5f * p.sizeX, minZ = -0.5f * p.sizeZ;
    const float dx = p.sizeX / nx, dz = p.sizeZ / nz;

    MeshData mesh;
    GridVertices grid(mesh, nx, nz, p.sizeX, p.sizeZ);
    // The collider's grid has had every vertex, row by row, from the start.
    if (surface == GreenTriangles::Grid)
        for (int k = 0; k <= nz; ++k)
            for (int i = 0; i <= nx; ++i) grid.At(i, k);

    // Which cells each cup takes; a cup that cannot have its block is left out.
    std::vector<char> taken(static_cast<size_t>(nx) * nz, 0);
    std::vector<std::pair<Vector2, Block>> cups;
    const float r = p.holeRadius;
    if (!p.holes.empty() && !(r > 0 && p.holeDepth > 0)) {
        report("cup radius and depth must be positive, got " + std::to_string(r) + " and " +
               std::to_string(p.holeDepth) + "; no cups cut");
    } else {
        for (Vector2 h : p.holes) {
            float reach = r * kBlockReach;
            // Cell bounds as floats first: a cup far off the green (or not a number) has bounds
            // no int can hold, and the comparisons below are false for NaN.
            const float i0 = std::floor((h.x - reach - minX) / dx);
            const float i1 = std::ceil((h.x + reach - minX) / dx);
            const float k0 = std::floor((h.y - reach - minZ) / dz);
            const float k1 = std::ceil((h.y + reach - minZ) / dz);
            if (!(i0 >= 0 && k0 >= 0 && i1 <= static_cast<float>(nx) &&
                  k1 <= static_cast<float>(nz))) {
                report("cup at " + Describe(h) + " is too close to the green's edge; left out");
                continue;
            }
            const Block b{static_cast<int>(i0), static_cast<int>(i1), static_cast<int>(k0),
                          static_cast<int>(k1)};
            bool clash = false;
            for (int k = b.k0; k < b.k1 && !clash; ++k)
                for (int i = b.i0; i < b.i1 && !clash; ++i) clash = taken[k * nx + i] != 0;
            if (clash) {
                report("cup at " + Describe(h) + " is too close to another cup; left out");
                continue;
            }
            for (int k = b.k0; k < b.k1; ++k)
                for (int i = b.i0; i < b.i1; ++i) taken[k * nx + i] = 1;
            cups.push_back({h, b});
        }
    }

    std::vector<Block> blocks;
    for (const auto& cup : cups) blocks.push_back(cup.second);
    if (surface == GreenTriangles::Grid || !AddFewestTriangles(mesh, grid, nx, nz, blocks))
        for (int k = 0; k < nz; ++k)
            for (int i = 0; i < nx; ++i)
                if (!taken[k * nx + i])
                    mesh.Quad(grid.At(i, k), grid.At(i, k + 1), grid.At(i + 1, k + 1),
                              grid.At(i + 1, k));

    const int segs = p.holeSegments;
    const float depth = p.holeDepth;
    // A deep white liner: from the tee the far wall is what shows of a cup, and its white band
    // over a near-black bottom is what makes a hole read as a hole at a distance.
    const float linerDepth = 0.22f * depth;
    std::vector<uint32_t> outline;
    std::vector<float> angles;
    for (const auto& [h, b] : cups) {
        // The block's outline in increasing angle around the cup: bottom edge left to right,
        // right edge up, top edge right to left, left edge down.
        outline.clear();
        for (int i = b.i0; i < b.i1; ++i) outline.push_back(grid.At(i, b.k0));
        for (int k = b.k0; k < b.k1; ++k) outline.push_back(grid.At(b.i1, k));
        for (int i = b.i1; i > b.i0; --i) outline.push_back(grid.At(i, b.k1));
        for (int k = b.k1; k > b.k0; --k) outline.push_back(grid.At(b.i0, k));
        // Start the outline at its first vertex at or past angle 0, where the circle starts.
        size_t start = 0;
        float best = 1e9f;
        for (size_t n = 0; n < outline.size(); ++n) {
            float a = AngleAround(h, mesh.vertices[outline[n]].position);
            if (a < best) {
                best = a;
                start = n;
            }
        }
        std::rotate(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(start),
                    outline.end());

        // Rim of the green around the cup.
        uint32_t rim = static_cast<uint32_t>(mesh.vertices.size());
        for (int j = 0; j < segs; ++j) {
            float t = 2.f * Mathf::PI * j / segs;
            float x = h.x + r * std::cos(t), z = h.y + r * std::sin(t);
            mesh.Add({x, 0, z}, kUp, {x, z});
        }
        // Zip the outline and the rim together by angle: each step closes one triangle. Both
        // loops start near angle 0 and go once round; the angles are unwrapped to increase.
        const size_t no = outline.size();
        angles.resize(no + 1);
        for (size_t n = 0; n < no; ++n) {
            float a = AngleAround(h, mesh.vertices[outline[n]].position);
            while (n > 0 && a < angles[n - 1]) a += 2.f * Mathf::PI;
            angles[n] = a;
        }
        angles[no] = angles[0] + 2.f * Mathf::PI;
        auto rimAngle = [&](size_t n) { return 2.f * Mathf::PI * n / segs; };
        const size_t ns = static_cast<size_t>(segs);
        size_t oi = 0, ci = 0;
        auto facesUp = [&](uint32_t a, uint32_t b, uint32_t c) {
            const Vector3 pa = mesh.vertices[a].position;
            return Vector3::Cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa)
                       .y > 0;
        };
        while (oi < no || ci < ns) {
            bool advanceOutline = ci >= ns || (oi < no && angles[oi + 1] <= rimAngle(ci + 1));
            uint32_t o = outline[oi % no], c = rim + static_cast<uint32_t>(ci % ns);
            // Where the ring is thin (a cup near its block's edge) the step by angle can fold a
            // triangle over; the other step then closes it the right way round.
            if (oi < no && ci < ns) {
                const bool outlineFits = facesUp(o, c, outline[(oi + 1) % no]);
                const bool rimFits = facesUp(o, c, rim + static_cast<uint32_t>((ci + 1) % ns));
                if (outlineFits != rimFits) advanceOutline = outlineFits;
            }
            if (advanceOutline) {
                mesh.Triangle(o, c, outline[(oi + 1) % no]);
                ++oi;
            } else {
                mesh.Triangle(o, c, rim + static_cast<uint32_t>((ci + 1) % ns));
                ++ci;
            }
        }

        // Wall, seen from inside: a white liner band, then a darker band down to the bottom.
        const float ys[4] = {0.f, -linerDepth, -linerDepth, -depth};
        const Color cols[4] = {kCupLinerColor, kCupLinerColor,
                               Color::Lerp(kCupLinerColor, kCupDeepColor, 0.55f), kCupDeepColor};
        uint32_t wall = static_cast<uint32_t>(mesh.vertices.size());
        for (int row = 0; row < 4; ++row)
            for (int j = 0; j <= segs; ++j) {
                float t = 2.f * Mathf::PI * j / segs;
                float c = std::cos(t), s = std::sin(t);
                mesh.Add({h.x + r * c, ys[row], h.y + r * s}, {-c, 0, -s}, {r * t, ys[row]},
                         cols[row]);
            }
        for (int row = 0; row < 3; row += 2)
            for (int j = 0; j < segs; ++j) {
                uint32_t top = wall + row * (segs + 1) + j;
                uint32_t down = top + (segs + 1);
                mesh.Quad(top, down, down + 1, top + 1);
            }
        // Bottom of the cup.
        uint32_t centre = mesh.Add({h.x, -depth, h.y}, kUp, {h.x, h.y}, kCupDeepColor);
        uint32_t ring = static_cast<uint32_t>(mesh.vertices.size());
        for (int j = 0; j < segs; ++j) {
            float t = 2.f * Mathf::PI * j / segs;
            float x = h.x + r * std::cos(t), z = h.y + r * std::sin(t);
            mesh.Add({x, -depth, z}, kUp, {x, z}, kCupDeepColor);
        }
        for (int j = 0; j < segs; ++j)
            mesh.Triangle(centre, ring + static_cast<uint32_t>((j + 1) % segs),
                          ring + static_cast<uint32_t>(j));
    }
    return mesh;
}

void RegisterCourseMesh(MeshBuilders& builders) {
    MeshBuilder b;
    b.fields = {"courseSize", "courseSubdivisions", "courseHoles",
                "holeRadius", "holeDepth",          "holeSegments"};
    auto params = [](const MeshParams& m, std::vector<std::string>& problems) {
        CourseParams p;
        Vector2 size = m.Pair("courseSize", {p.sizeX, p.sizeZ});
        p.sizeX = size.x;
        p.sizeZ = size.y;
        p.subdivisions = m.Integer("courseSubdivisions", p.subdivisions);
        const std::vector<float>& holes = m.List("courseHoles");
        if (holes.size() % 2 != 0)
            problems.push_back("courseHoles needs x, z pairs; the last value is ignored");
        for (size_t i = 0; i + 1 < holes.size(); i += 2)
            p.holes.push_back({holes[i], holes[i + 1]});
        p.holeRadius = m.Number("holeRadius", p.holeRadius);
        p.holeDepth = m.Number("holeDepth", p.holeDepth);
        p.holeSegments = m.Integer("holeSegments", p.holeSegments);
        return p;
    };
    b.build = [params](const MeshParams& m, std::vector<std::string>& problems) {
        CourseParams p = params(m, problems);
        return BuildCourseMesh(p, &problems, GreenTriangles::Grid);
    };
    b.drawn = [params](const MeshParams& m, std::vector<std::string>& problems) {
        CourseParams p = params(m, problems);
        return BuildCourseMesh(p, &problems, GreenTriangles::Fewest);
    };
    builders.Add("course", std::move(b));
}
