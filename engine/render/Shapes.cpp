// SPDX-License-Identifier: MIT
#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Mathf.h"

namespace engine::shapes {
namespace {

// One ring of a surface of revolution: radius and height, the normal's radial and vertical parts,
// and the texture's v there.
struct ProfilePoint {
    // The normal need not have unit length, since Lathe normalises it. It is kept apart from the
    // radius so that a row of radius 0 can still lean outwards, as the cone's apex does.
    float radius, y, normalRadial, normalY, v;
};

// Sweeps a profile (ordered top to bottom) around the Y axis. Rows of radius 0 (poles, apex) skip
// the triangle that would have no area there.
void Lathe(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    // Taken before any vertex is added, so the indices below stay right when the mesh already
    // holds other parts.
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    const int cols = segments + 1;  // the seam column is duplicated for its own u
    for (const ProfilePoint& p : profile) {
        for (int j = 0; j <= segments; ++j) {
            float u = static_cast<float>(j) / segments;
            float t = u * 2.f * Mathf::PI;
            float c = std::cos(t), s = std::sin(t);
            mesh.Add({p.radius * c, p.y, p.radius * s},
                     Vector3{p.normalRadial * c, p.normalY, p.normalRadial * s}.Normalized(),
                     {u, p.v});
        }
    }
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        for (int j = 0; j < segments; ++j) {
            // a and b lie on the upper row, d and c right below them, so both triangles run
            // counter-clockwise seen from outside. With 32 segments a row has 33 vertices: k = 2,
            // j = 5 gives a = base + 71, b = base + 72, d = base + 104, c = base + 105.
            uint32_t a = base + static_cast<uint32_t>(k * cols + j);
            uint32_t b = a + 1;
            uint32_t d = a + static_cast<uint32_t>(cols);
            uint32_t c = d + 1;
            // On an upper row of radius 0 a and b coincide, on a lower one c and d do. The tests
            // compare with exactly 0, so a profile must give its poles that value and not a
            // rounded sine.
            if (profile[k].radius > 0.f) mesh.Triangle(a, b, c);
            if (profile[k + 1].radius > 0.f) mesh.Triangle(a, c, d);
        }
    }
}

// Flat disc at height y, facing up or down.
void Disc(MeshData& mesh, float y, float radius, bool up, int segments) {
    Vector3 n{0, up ? 1.f : -1.f, 0};
    uint32_t centre = mesh.Add({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (int j = 0; j <= segments; ++j) {
        float t = static_cast<float>(j) / segments * 2.f * Mathf::PI;
        float c = std::cos(t), s = std::sin(t);
        // The texture's inscribed circle covers the disc whatever its radius. The rim has its own
        // vertices, apart from the side's, so the edge between cap and side stays sharp.
        mesh.Add({radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int j = 0; j < segments; ++j) {
        uint32_t p0 = first + j, p1 = first + j + 1;
        // Growing angles turn from +X towards +Z, which is clockwise seen from above, so the
        // upward disc swaps its rim vertices to face up.
        if (up)
            mesh.Triangle(centre, p1, p0);
        else
            mesh.Triangle(centre, p0, p1);
    }
}

}  // namespace

MeshData Box() {
    MeshData mesh;
    struct Face {
        Vector3 n, u, v;  // Cross(u, v) == n
    };
    // Corners are not shared between faces, as each face needs its own normal and UVs: 24 vertices
    // in all. Because Cross(u, v) is n, the corner order a, b, cc, d is counter-clockwise from
    // outside.
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        Vector3 c = f.n * 0.5f, hu = f.u * 0.5f, hv = f.v * 0.5f;
        uint32_t a = mesh.Add(c - hu - hv, f.n, {0, 0});
        uint32_t b = mesh.Add(c + hu - hv, f.n, {1, 0});
        uint32_t cc = mesh.Add(c + hu + hv, f.n, {1, 1});
        uint32_t d = mesh.Add(c - hu + hv, f.n, {0, 1});
        mesh.Quad(a, b, cc, d);
    }
    return mesh;
}

MeshData Sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        float phi = static_cast<float>(i) / rings * Mathf::PI;
        // The float sine of pi is not exactly 0, so the last row is set to 0 for Lathe's pole
        // test; the first row's sine is 0 already.
        float s = i == rings ? 0.f : std::sin(phi), c = std::cos(phi);
        profile.push_back({0.5f * s, 0.5f * c, s, c, 1.f - static_cast<float>(i) / rings});
    }
    MeshData mesh;
    Lathe(mesh, profile, segments);
    return mesh;
}

MeshData Dome(float base, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // Keeps the cut off both poles, so the closing disc has a radius above 0 and the side at least
    // two rows.
    base = std::clamp(base, -0.49f, 0.49f);
    // A point at polar angle phi has height 0.5 cos(phi), so the height base lies at acos(2 base):
    // base 0.25 gives 60 degrees.
    const float cut = std::acos(2.f * base);  // polar angle of the cut
    std::vector<ProfilePoint> profile;
    auto ring = [&](float phi) {
        float s = std::sin(phi), c = std::cos(phi);
        profile.push_back({0.5f * s, 0.5f * c, s, c, 1.f - phi / Mathf::PI});
    };
    // Takes the full sphere's rings that lie above the cut. With 16 rings they are 11.25 degrees
    // apart, so a cut at 60 degrees keeps those from 0 to 56.25. The small margin drops a ring
    // that would all but coincide with the cut's own and leave a sliver band.
    for (int i = 0; i < rings && static_cast<float>(i) / rings * Mathf::PI < cut - 1e-4f; ++i)
        ring(static_cast<float>(i) / rings * Mathf::PI);
    ring(cut);
    MeshData mesh;
    Lathe(mesh, profile, segments);
    // The cut's ring was pushed last, so back() gives the radius at which the disc meets the side.
    Disc(mesh, base, profile.back().radius, false, segments);
    return mesh;
}

MeshData Cylinder(int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    Lathe(mesh, {{0.5f, 0.5f, 1, 0, 1}, {0.5f, -0.5f, 1, 0, 0}}, segments);
    Disc(mesh, 0.5f, 0.5f, true, segments);
    Disc(mesh, -0.5f, 0.5f, false, segments);
    return mesh;
}

MeshData Capsule(int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    std::vector<ProfilePoint> profile;
    // v follows the arc length over the whole outline (pi/2 * r per cap, 1 for the middle).
    const float capLen = 0.25f * Mathf::PI, total = 2.f * capLen + 1.f;
    // The upper cap runs from the pole to its equator at y = 0.5, where v = 1 - 0.785 / 2.571,
    // about 0.69.
    for (int i = 0; i <= capRings; ++i) {
        float phi = static_cast<float>(i) / capRings * 0.5f * Mathf::PI;
        float s = std::sin(phi), c = std::cos(phi);
        if (i == 0) s = 0.f;
        profile.push_back({0.5f * s, 0.5f + 0.5f * c, s, c, 1.f - (capLen * i / capRings) / total});
    }
    // The lower cap starts with its own equator row at y = -0.5, v about 0.31. No loop makes the
    // straight wall: it is the band Lathe spans between the two equator rows.
    for (int i = 0; i <= capRings; ++i) {
        float phi = (0.5f + 0.5f * static_cast<float>(i) / capRings) * Mathf::PI;
        float s = std::sin(phi), c = std::cos(phi);
        if (i == capRings) s = 0.f;
        profile.push_back({0.5f * s, -0.5f + 0.5f * c, s, c,
                           1.f - (capLen + 1.f + capLen * i / capRings) / total});
    }
    MeshData mesh;
    Lathe(mesh, profile, segments);
    return mesh;
}

MeshData Plane(int cells) {
    cells = std::max(cells, 1);
    MeshData mesh;
    const int n = cells + 1;
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i) {
            float u = static_cast<float>(i) / cells, v = static_cast<float>(k) / cells;
            mesh.Add({u - 0.5f, 0, v - 0.5f}, {0, 1, 0}, {u, v});
        }
    for (int k = 0; k < cells; ++k)
        for (int i = 0; i < cells; ++i) {
            uint32_t a = static_cast<uint32_t>(k * n + i);
            // Going first along +Z (a + n), then along +X, makes the quad counter-clockwise seen
            // from above, matching the +Y normal.
            mesh.Quad(a, a + n, a + n + 1, a + 1);
        }
    return mesh;
}

MeshData Cone(int segments) {
    segments = std::max(segments, 3);
    // The side leans out by 0.5 over a height of 1: its normal is (1, 0.5) normalised.
    MeshData mesh;
    // The apex row keeps the side's slanted normal in each column, so shading does not pinch to a
    // single upward normal at the tip.
    Lathe(mesh, {{0.f, 0.5f, 1.f, 0.5f, 1}, {0.5f, -0.5f, 1.f, 0.5f, 0}}, segments);
    Disc(mesh, -0.5f, 0.5f, false, segments);
    return mesh;
}

bool ByName(std::string_view name, MeshData& out) {
    // Each shape comes with its default detail. Dome has no name here, as it needs a base height;
    // an unknown name leaves out untouched.
    if (name == "box")
        out = Box();
    else if (name == "sphere")
        out = Sphere();
    else if (name == "cylinder")
        out = Cylinder();
    else if (name == "capsule")
        out = Capsule();
    else if (name == "plane")
        out = Plane();
    else if (name == "cone")
        out = Cone();
    else
        return false;
    return true;
}

bool RoundByName(std::string_view name, int segments, MeshData& out) {
    // The ratios repeat the default detail at 32 segments: 16 sphere rings and 8 per capsule cap.
    // With 12 they give 6 and 3; counts too small for a shape are raised by the shape itself.
    if (name == "sphere")
        out = Sphere(segments, segments / 2);
    else if (name == "cylinder")
        out = Cylinder(segments);
    else if (name == "capsule")
        out = Capsule(segments, std::max(segments / 4, 1));
    else if (name == "cone")
        out = Cone(segments);
    else
        return false;
    return true;
}

}  // namespace engine::shapes
