// SPDX-License-Identifier: MIT
// The built-in shapes and the course mesh as physics and drawing rely on them: every triangle
// faces the way its normals say, shapes (their coarser levels and the dome too) have their
// documented size, and the green (as collided with and as drawn, in fewer triangles) is covered
// exactly once everywhere except inside its cups, which have walls and a bottom, with every
// inner edge shared.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "engine/render/Shapes.h"
#include "game/CourseMesh.h"

namespace engine {
namespace {

Vector3 Pos(const MeshData& m, size_t tri, int corner) {
    return m.vertices[m.indices[tri * 3 + corner]].position;
}
Vector3 FaceCross(const MeshData& m, size_t t) {
    Vector3 a = Pos(m, t, 0), b = Pos(m, t, 1), c = Pos(m, t, 2);
    return Vector3::Cross(b - a, c - a);
}

// Every triangle with area winds so that Cross(b - a, c - a) agrees with its vertex normals.
void ExpectWindingFollowsNormals(const MeshData& m, const std::string& what) {
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    int wrong = 0;
    for (size_t t = 0; t < m.TriangleCount(); ++t) {
        Vector3 cr = FaceCross(m, t);
        if (cr.Length() < 1e-7f) continue;
        Vector3 n = m.vertices[m.indices[t * 3]].normal + m.vertices[m.indices[t * 3 + 1]].normal +
                    m.vertices[m.indices[t * 3 + 2]].normal;
        if (Vector3::Dot(cr, n) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << what << ": triangles wound against their normals";
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << what;
}

struct ShapeCase {
    const char* name;
    Vector3 min, max;
};

TEST(Shapes, EachShapeHasItsSizeAndFacesOutward) {
    const ShapeCase cases[] = {
        {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule", {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
        {"plane", {-0.5f, 0.f, -0.5f}, {0.5f, 0.f, 0.5f}},
        {"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    };
    for (const ShapeCase& c : cases) {
        MeshData m;
        ASSERT_TRUE(shapes::ByName(c.name, m)) << c.name;
        Vector3 lo, hi;
        m.Bounds(lo, hi);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR((&lo.x)[k], (&c.min.x)[k], 1e-3f) << c.name << " axis " << k;
            EXPECT_NEAR((&hi.x)[k], (&c.max.x)[k], 1e-3f) << c.name << " axis " << k;
        }
        ExpectWindingFollowsNormals(m, c.name);
        // Closed shapes: outward faces, so the signed volume is positive.
        if (std::string(c.name) != "plane") {
            float vol = 0;
            for (size_t t = 0; t < m.TriangleCount(); ++t)
                vol += Vector3::Dot(Pos(m, t, 0), Vector3::Cross(Pos(m, t, 1), Pos(m, t, 2))) / 6;
            EXPECT_GT(vol, 0.1f) << c.name;
        }
    }
    MeshData none;
    EXPECT_FALSE(shapes::ByName("teapot", none));
}

TEST(Shapes, SphereVolumeApproachesTheBall) {
    MeshData m = shapes::Sphere(48, 24);
    float vol = 0;
    for (size_t t = 0; t < m.TriangleCount(); ++t)
        vol += Vector3::Dot(Pos(m, t, 0), Vector3::Cross(Pos(m, t, 1), Pos(m, t, 2))) / 6;
    EXPECT_NEAR(vol, 4.f / 3.f * 3.14159265f * 0.125f, 0.01f);
}

float SignedVolume(const MeshData& m) {
    float vol = 0;
    for (size_t t = 0; t < m.TriangleCount(); ++t)
        vol += Vector3::Dot(Pos(m, t, 0), Vector3::Cross(Pos(m, t, 1), Pos(m, t, 2))) / 6;
    return vol;
}

// The coarser levels the renderer draws small round shapes with keep the shape's size and face
// outward, as the full ones do.
TEST(Shapes, CoarserRoundShapesKeepTheirSizeAndFaceOutward) {
    for (const char* name : {"sphere", "cylinder", "capsule", "cone"})
        for (int segments : {8, 12, 16, 24}) {
            MeshData full, coarse;
            ASSERT_TRUE(shapes::ByName(name, full));
            ASSERT_TRUE(shapes::RoundByName(name, segments, coarse)) << name;
            const std::string what = std::string(name) + " at " + std::to_string(segments);
            EXPECT_LT(coarse.TriangleCount(), full.TriangleCount()) << what;
            Vector3 lo, hi, fullLo, fullHi;
            coarse.Bounds(lo, hi);
            full.Bounds(fullLo, fullHi);
            EXPECT_NEAR(lo.y, fullLo.y, 1e-3f) << what;
            EXPECT_NEAR(hi.y, fullHi.y, 1e-3f) << what;
            EXPECT_NEAR(hi.x, 0.5f, 1e-3f) << what;
            ExpectWindingFollowsNormals(coarse, what);
            EXPECT_GT(SignedVolume(coarse), 0.f) << what;
        }
    MeshData none;
    EXPECT_FALSE(shapes::RoundByName("box", 12, none));
}

// A dome is the sphere above its cut: its curved surface lies on the sphere, it is closed below
// at the cut, and it holds the volume of that spherical cap.
TEST(Shapes, DomeIsTheSphereAboveItsCut) {
    for (float base : {-0.3f, 0.f, 0.3f}) {
        MeshData m = shapes::Dome(base, 96, 48);
        Vector3 lo, hi;
        m.Bounds(lo, hi);
        EXPECT_NEAR(lo.y, base, 1e-4f) << base;
        EXPECT_NEAR(hi.y, 0.5f, 1e-4f) << base;
        const float widest = base < 0 ? 0.5f : std::sqrt(0.25f - base * base);
        EXPECT_NEAR(hi.x, widest, 2e-3f) << base;
        int offSphere = 0;
        for (const auto& v : m.vertices)
            if (v.position.y > base + 1e-4f && std::fabs(v.position.Length() - 0.5f) > 1e-4f)
                ++offSphere;
        EXPECT_EQ(offSphere, 0) << base;
        ExpectWindingFollowsNormals(m, "dome");
        const float h = 0.5f - base;
        EXPECT_NEAR(SignedVolume(m), 3.14159265f * h * h * (1.5f - h) / 3.f, 0.01f) << base;
    }
}

// How many triangles of the surface at height y cover the point (x, z).
int Coverage(const MeshData& m, float x, float z, float y) {
    int n = 0;
    for (size_t t = 0; t < m.TriangleCount(); ++t) {
        Vector3 a = Pos(m, t, 0), b = Pos(m, t, 1), c = Pos(m, t, 2);
        if (std::fabs(a.y - y) > 1e-4f || std::fabs(b.y - y) > 1e-4f || std::fabs(c.y - y) > 1e-4f)
            continue;
        auto side = [&](Vector3 p, Vector3 q) {
            return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
        };
        float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
        if (inside && FaceCross(m, t).Length() > 1e-9f) ++n;
    }
    return n;
}

CourseParams ThreeHoleCourse() {
    CourseParams p;
    p.sizeX = 7;
    p.sizeZ = 50;
    p.subdivisions = 50;
    p.holes = {{0, -5}, {-1.5f, 7}, {1.7f, 15}};  // local frame: the green spans z -25..25
    p.holeRadius = 0.6f;
    p.holeDepth = 0.8f;
    p.holeSegments = 32;
    return p;
}

bool OnTopSurface(const MeshData& m, size_t t) {
    for (int k = 0; k < 3; ++k)
        if (std::fabs(Pos(m, t, k).y) > 1e-5f) return false;
    return true;
}

// The green's layouts: the three cups off the grid lines, a cup against the green's side and one
// at its end, and cups whose blocks meet at a row or share rows (the drawn surface then keeps
// the grid's cells). Each cup's test points keep off the grid's lines.
struct GreenLayout {
    const char* what;
    std::vector<Vector2> holes;
    bool merged;  // whether the drawn surface merges cells
};
const GreenLayout kGreenLayouts[] = {
    {"three cups", {{0.3f, 5.2f}, {-1.5f, 12}, {1.7f, 20.4f}}, true},
    {"a cup at the side and one at the end", {{-2.72f, -3.15f}, {0.4f, 23.95f}}, true},
    {"cups in neighbouring rows", {{-1.5f, 0.2f}, {1.6f, 1.95f}, {0.1f, 3.8f}}, false},
    {"two cups in the same rows", {{-1.6f, 10.1f}, {1.5f, 10.3f}}, false},
};
constexpr GreenTriangles kSurfaces[] = {GreenTriangles::Grid, GreenTriangles::Fewest};
const char* Name(GreenTriangles s) { return s == GreenTriangles::Grid ? "grid" : "fewest"; }

TEST(CourseMesh, GreenIsCoveredOnceOutsideTheCupsAndNeverInside) {
    for (const GreenLayout& layout : kGreenLayouts)
        for (GreenTriangles surface : kSurfaces) {
            SCOPED_TRACE(std::string(layout.what) + ", " + Name(surface));
            CourseParams p = ThreeHoleCourse();
            p.holes = layout.holes;
            std::vector<std::string> problems;
            MeshData m = BuildCourseMesh(p, &problems, surface);
            EXPECT_TRUE(problems.empty());
            ExpectWindingFollowsNormals(m, "course");

            for (Vector2 h : p.holes) {
                EXPECT_EQ(Coverage(m, h.x, h.y, 0), 0) << "surface over cup centre";
                EXPECT_EQ(Coverage(m, h.x + 0.5f, h.y, 0), 0) << "surface inside cup";
                EXPECT_EQ(Coverage(m, h.x + 0.13f, h.y + 0.07f, -p.holeDepth), 1) << "cup bottom";
                // Just outside the rim and in the block's corners the green is there, once.
                EXPECT_EQ(Coverage(m, h.x + 0.65f, h.y + 0.01f, 0), 1);
                EXPECT_EQ(Coverage(m, h.x - 0.74f, h.y - 0.74f, 0), 1);
                EXPECT_EQ(Coverage(m, h.x + 0.2f, h.y - 0.9f, 0), 1);
            }
            // A sweep of points over the whole green: never a gap or a double cover away from
            // cups.
            int bad = 0;
            for (float z = -24.9f; z < 25; z += 0.37f)
                for (float x = -3.45f; x < 3.5f; x += 0.29f) {
                    bool inCup = false;
                    for (Vector2 h : p.holes)
                        inCup |= std::hypot(x - h.x, z - h.y) < p.holeRadius + 0.02f;
                    if (inCup) continue;
                    bad += Coverage(m, x, z, 0) != 1;
                }
            EXPECT_EQ(bad, 0);

            // Surface area = rectangle minus the cups' polygons: no overlaps, no holes elsewhere.
            double area = 0;
            for (size_t t = 0; t < m.TriangleCount(); ++t)
                if (OnTopSurface(m, t)) area += 0.5 * FaceCross(m, t).Length();
            double cup = 0.5 * p.holeSegments * p.holeRadius * p.holeRadius *
                         std::sin(2 * 3.14159265358979 / p.holeSegments);
            EXPECT_NEAR(area, p.sizeX * p.sizeZ - p.holes.size() * cup, 1e-2);
        }
}

// No seam can open in the drawn green: every edge of its surface inside the green is an edge of
// exactly two of its triangles (a vertex in the middle of another triangle's edge would leave
// pixels uncovered along it), on both surfaces; the drawn one has a fraction of the triangles.
TEST(CourseMesh, EveryInnerEdgeIsSharedAndTheDrawnGreenHasFewTriangles) {
    for (const GreenLayout& layout : kGreenLayouts) {
        size_t triangles[2] = {0, 0};
        for (GreenTriangles surface : kSurfaces) {
            SCOPED_TRACE(std::string(layout.what) + ", " + Name(surface));
            CourseParams p = ThreeHoleCourse();
            p.holes = layout.holes;
            MeshData m = BuildCourseMesh(p, nullptr, surface);
            // Edges by their ends' positions, as the rasteriser sees them.
            std::map<std::pair<std::array<float, 2>, std::array<float, 2>>, int> uses;
            size_t top = 0;
            for (size_t t = 0; t < m.TriangleCount(); ++t) {
                if (!OnTopSurface(m, t)) continue;
                ++top;
                for (int k = 0; k < 3; ++k) {
                    Vector3 a = Pos(m, t, k), b = Pos(m, t, (k + 1) % 3);
                    std::array<float, 2> ea{a.x, a.z}, eb{b.x, b.z};
                    ++uses[std::minmax(ea, eb)];
                }
            }
            triangles[surface == GreenTriangles::Fewest] = top;
            auto onBorder = [&](const std::array<float, 2>& a, const std::array<float, 2>& b) {
                for (int axis = 0; axis < 2; ++axis) {
                    const float half = 0.5f * (axis == 0 ? p.sizeX : p.sizeZ);
                    if (std::fabs(std::fabs(a[axis]) - half) < 1e-4f &&
                        std::fabs(a[axis] - b[axis]) < 1e-4f)
                        return true;
                }
                for (Vector2 h : p.holes)
                    if (std::fabs(std::hypot(a[0] - h.x, a[1] - h.y) - p.holeRadius) < 1e-4f &&
                        std::fabs(std::hypot(b[0] - h.x, b[1] - h.y) - p.holeRadius) < 1e-4f)
                        return true;
                return false;
            };
            int unshared = 0;
            for (const auto& [edge, n] : uses)
                unshared += n != (onBorder(edge.first, edge.second) ? 1 : 2);
            EXPECT_EQ(unshared, 0) << "edges not shared by exactly two triangles";
        }
        if (layout.merged)
            EXPECT_LT(triangles[1] * 4, triangles[0]) << layout.what;
        else
            EXPECT_EQ(triangles[1], triangles[0]) << layout.what;
    }
}

TEST(CourseMesh, CupsHaveWallsDownToTheBottom) {
    CourseParams p = ThreeHoleCourse();
    for (GreenTriangles surface : kSurfaces) {
        SCOPED_TRACE(Name(surface));
        MeshData m = BuildCourseMesh(p, nullptr, surface);
        for (Vector2 h : p.holes) {
            int wall = 0;
            float lowest = 0;
            for (size_t t = 0; t < m.TriangleCount(); ++t) {
                Vector3 n = FaceCross(m, t).Normalized();
                Vector3 c = (Pos(m, t, 0) + Pos(m, t, 1) + Pos(m, t, 2)) / 3.f;
                float d = std::hypot(c.x - h.x, c.z - h.y);
                if (std::fabs(n.y) > 1e-3f || d > p.holeRadius + 0.01f || d < p.holeRadius - 0.05f)
                    continue;
                // The wall faces the cup's centre, where it is seen from.
                EXPECT_LT(n.x * (c.x - h.x) + n.z * (c.z - h.y), 0.f);
                ++wall;
                for (int k = 0; k < 3; ++k) lowest = std::min(lowest, Pos(m, t, k).y);
            }
            EXPECT_EQ(wall, 2 * 2 * p.holeSegments) << "two bands of quads around the cup";
            EXPECT_FLOAT_EQ(lowest, -p.holeDepth);
        }
        // UVs are engine units on the green: a vertex at x, z carries u = x, v = z.
        for (const MeshVertex& v : m.vertices)
            if (v.position.y == 0 && v.normal.y == 1) {
                ASSERT_FLOAT_EQ(v.uv.x, v.position.x);
                ASSERT_FLOAT_EQ(v.uv.y, v.position.z);
            }
    }
}

TEST(CourseMesh, BadCupsAreLeftOutAndReported) {
    struct Case {
        const char* what;
        std::vector<Vector2> holes;
        float radius, depth;
        size_t cut;
        const char* message;
    };
    const Case cases[] = {
        {"past the edge", {{3.4f, 0}, {0, 10}}, 0.6f, 0.8f, 1, "too close to the green's edge"},
        {"outside", {{0, 40}}, 0.6f, 0.8f, 0, "too close to the green's edge"},
        {"overlap", {{0, 10}, {0.5f, 10.4f}}, 0.6f, 0.8f, 1, "too close to another cup"},
        {"not a number", {{NAN, 3}}, 0.6f, 0.8f, 0, "too close to the green's edge"},
        {"beyond any cell", {{0, 3e9f}}, 0.6f, 0.8f, 0, "too close to the green's edge"},
        {"zero radius", {{0, 10}}, 0.f, 0.8f, 0, "must be positive"},
        {"negative depth", {{0, 10}}, 0.6f, -1.f, 0, "must be positive"},
    };
    for (const Case& c : cases) {
        CourseParams p = ThreeHoleCourse();
        p.holes = c.holes;
        p.holeRadius = c.radius;
        p.holeDepth = c.depth;
        std::vector<std::string> problems;
        MeshData m = BuildCourseMesh(p, &problems);
        ASSERT_FALSE(problems.empty()) << c.what;
        EXPECT_NE(problems[0].find(c.message), std::string::npos) << c.what << ": " << problems[0];
        size_t cut = 0;
        for (Vector2 h : c.holes)
            if (std::isfinite(h.x) && std::fabs(h.y) < 25 && Coverage(m, h.x, h.y, 0) == 0) ++cut;
        EXPECT_EQ(cut, c.cut) << c.what;
    }
    // A degenerate size still gives a usable green, and says so.
    CourseParams flat;
    flat.sizeX = 0;
    std::vector<std::string> problems;
    MeshData m = BuildCourseMesh(flat, &problems);
    EXPECT_FALSE(problems.empty());
    EXPECT_GT(m.TriangleCount(), 0u);
}

TEST(CourseMesh, CoarseGridStillCutsRoundCups) {
    // Cells wider than the cup: the block is a single cell or two, the ring still closes.
    CourseParams p;
    p.sizeX = 4;
    p.sizeZ = 4;
    p.subdivisions = 2;
    p.holes = {{0.2f, -0.3f}};
    for (GreenTriangles surface : kSurfaces) {
        MeshData m = BuildCourseMesh(p, nullptr, surface);
        ExpectWindingFollowsNormals(m, std::string("coarse course, ") + Name(surface));
        EXPECT_EQ(Coverage(m, 0.2f, -0.3f, 0), 0) << Name(surface);
        EXPECT_EQ(Coverage(m, 1.9f, 1.9f, 0), 1) << Name(surface);
        EXPECT_EQ(Coverage(m, 0.2f + 0.7f, -0.3f, 0), 1) << Name(surface);
    }
}

}  // namespace
}  // namespace engine
