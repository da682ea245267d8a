// SPDX-License-Identifier: MIT
// The device drawing real frames on an offscreen GL context, read back from the window's pixels:
// sky and green where a player expects them, the sky's gradient, left-handed forward, spheres
// round at every size on screen, lighting direction, plain and textured surfaces, blending,
// particles and trails, the blur turning an edge into a ramp, resizing, a device built after the
// driver let its compiler go, and no allocation once a frame is steady.
#include <gtest/gtest.h>

#include "HeadlessGL.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

using testing_gl::kHeight;
using testing_gl::kWidth;

class RenderDeviceTest : public testing_gl::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(device.Init(4));
    }

    // The game's camera: behind and above the tee, pitched 18 degrees down, 60 degree view.
    RenderCamera GameCamera(int w = kWidth, int h = kHeight) {
        RenderCamera c;
        c.position = {0, 10.4f, -11.35f};
        Quaternion q = Quaternion::Euler(18, 0, 0);
        c.view = Matrix4::View(c.position, q);
        c.projection = Matrix4::Perspective(60, static_cast<float>(w) / h, 0.3f, 500);
        c.right = q * Vector3::Right();
        c.up = q * Vector3::Up();
        return c;
    }
    RenderCamera FlatCamera(Color clear) {
        RenderCamera c = GameCamera();
        c.position = {0, 0, -10};
        c.view = Matrix4::View(c.position, Quaternion::Identity());
        c.right = Vector3::Right();
        c.up = Vector3::Up();
        c.skyGradient = false;
        c.clearColor = clear;
        return c;
    }
    void Draw(int w = kWidth, int h = kHeight) { device.DrawFrame(list, w, h); }

    RenderDevice device;
    RenderList list;
};

TEST_F(RenderDeviceTest, SkyAboveAndGreenBelowInTheGameView) {
    RenderCamera cam = GameCamera();
    cam.skyTop = {0.30f, 0.60f, 0.95f, 1};
    cam.skyBottom = {0.85f, 0.93f, 1.0f, 1};
    list.cameras.push_back(cam);
    Material green;
    green.color = {0.25f, 0.75f, 0.30f, 1};
    green.unlit = true;  // exact colour, so the test can name it
    list.opaque.push_back(
        {device.Shape("plane"), &green, Matrix4::TRS({0, 0, 20}, {}, {7, 1, 60})});
    Draw();
    WindowPixels px = Read();
    EXPECT_LT(Distance(At(px, kWidth / 2, 0), cam.skyTop), 0.02f);
    EXPECT_LT(Distance(At(px, 2, 1), cam.skyTop), 0.02f);
    EXPECT_LT(Distance(At(px, kWidth / 2, kHeight * 3 / 4), green.color), 0.01f);
    // Beside the narrow green, near the bottom, the lower sky shows through.
    Color side = At(px, 2, kHeight - 3);
    EXPECT_GT(side.b, 0.9f);
    EXPECT_EQ(device.MsaaSamples(), 4);
}

// Down the middle of an empty view, row by row: the bottom colour up to the horizon, then the top
// colour easing in as t (2 - t) to the top of the view, wherever the pitch puts the horizon (for
// a 60 degree view, at 0.5 + 0.5 tan(pitch) / tan(30 degrees) of the height from the bottom).
TEST_F(RenderDeviceTest, SkyEasesFromItsBottomColourAtTheHorizonToItsTopColour) {
    const Color top{0.29f, 0.61f, 0.92f, 1}, bottom{0.81f, 0.92f, 1.0f, 1};
    for (float pitch : {0.f, 18.f, -10.f, 45.f}) {
        list.Clear();
        RenderCamera cam = GameCamera();
        Quaternion q = Quaternion::Euler(pitch, 0, 0);
        cam.view = Matrix4::View(cam.position, q);
        cam.right = q * Vector3::Right();
        cam.up = q * Vector3::Up();
        cam.skyTop = top;
        cam.skyBottom = bottom;
        list.cameras.push_back(cam);
        Draw();
        WindowPixels px = Read();
        const float horizon =
            0.5f + 0.5f * std::tan(pitch * Mathf::Deg2Rad) / std::tan(30 * Mathf::Deg2Rad);
        float worst = 0;
        int worstRow = 0;
        for (int y = 0; y < kHeight; ++y) {
            const float height = 1.f - (y + 0.5f) / kHeight;
            const float t =
                std::clamp((height - horizon) / std::max(1.f - horizon, 0.05f), 0.f, 1.f);
            const Color expected = Color::Lerp(bottom, top, t * (2.f - t));
            const float d = Distance(At(px, kWidth / 2, y), expected);
            if (d > worst) {
                worst = d;
                worstRow = y;
            }
        }
        EXPECT_LT(worst, 3.f / 255.f) << "pitch " << pitch << ", worst at row " << worstRow;
    }
}

// A sphere small on screen is drawn with fewer segments; at every size its outline stays where
// the true sphere's is: every pixel more than a pixel inside it is covered, none more than a
// pixel outside it.
TEST_F(RenderDeviceTest, SpheresStayRoundAtEverySizeOnScreen) {
    Material matte, shiny;
    matte.color = shiny.color = {1, 0, 0, 1};
    matte.unlit = true;
    shiny.specular = 0.5f;
    const float distance = 10.f, pixelsPerUnit = (kHeight / 2.f) / std::tan(30 * Mathf::Deg2Rad);
    for (const Material* m : {&matte, &shiny})
        for (float radiusPixels : {5.f, 12.f, 20.f, 40.f, 80.f}) {
            list.Clear();
            list.cameras.push_back(FlatCamera({0, 0, 0, 1}));
            list.light.towardSun = {0, 0, -1};  // from behind the camera: lit all over
            // The outline of a sphere seen from `distance` spans asin(r / distance) from its
            // centre.
            const float angle = std::atan(radiusPixels / pixelsPerUnit);
            const float radius = distance * std::sin(angle);
            list.opaque.push_back({device.Shape("sphere"), m,
                                   Matrix4::TRS({0, 0, 0}, Quaternion::Euler(0, 0, 7),
                                                Vector3::One() * (2 * radius))});
            Draw();
            WindowPixels px = Read();
            int wrong = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const float r = std::hypot(x + 0.5f - kWidth / 2.f, y + 0.5f - kHeight / 2.f);
                    const bool covered = At(px, x, y).r > 0.5f;
                    if ((r < radiusPixels - 1 && !covered) || (r > radiusPixels + 1 && covered))
                        ++wrong;
                }
            EXPECT_EQ(wrong, 0) << (m == &matte ? "matte" : "shiny") << " sphere of "
                                << radiusPixels << " pixels' radius";
        }
}

TEST_F(RenderDeviceTest, WhatIsAheadOnPlusZIsSeenAndWhatIsBehindIsNot) {
    const Color clear{0, 0, 0, 1};
    Material red;
    red.color = {1, 0, 0, 1};
    red.unlit = true;
    struct Case {
        float z;
        bool seen;
    } cases[] = {{0.f, true}, {-20.f, false}};
    for (const Case& c : cases) {
        list.Clear();
        list.cameras.push_back(FlatCamera(clear));
        list.opaque.push_back(
            {device.Shape("box"), &red, Matrix4::TRS({0, 0, c.z}, {}, {2, 2, 2})});
        Draw();
        WindowPixels px = Read();
        Color mid = At(px, kWidth / 2, kHeight / 2);
        EXPECT_EQ(mid.r > 0.9f, c.seen) << "box at z " << c.z;
    }
    // +X is to the right on screen, +Y up.
    list.Clear();
    list.cameras.push_back(FlatCamera(clear));
    list.opaque.push_back({device.Shape("box"), &red, Matrix4::TRS({2, 3, 0}, {}, {1, 1, 1})});
    Draw();
    WindowPixels px = Read();
    int sumX = 0, sumY = 0, n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (At(px, x, y).r > 0.5f) {
                sumX += x;
                sumY += y;
                ++n;
            }
    ASSERT_GT(n, 0);
    EXPECT_GT(sumX / n, kWidth / 2);
    EXPECT_LT(sumY / n, kHeight / 2);  // top rows come first
}

TEST_F(RenderDeviceTest, SurfacesFacingTheSunAreBrighter) {
    Material grass;
    grass.color = {0.5f, 0.8f, 0.4f, 1};
    float brightness[2];
    const Vector3 sun[2] = {{0, 1, 0}, {0, -1, 0}};
    for (int i = 0; i < 2; ++i) {
        list.Clear();
        list.cameras.push_back(GameCamera());
        list.light.towardSun = sun[i];
        list.opaque.push_back(
            {device.Shape("plane"), &grass, Matrix4::TRS({0, 0, 10}, {}, {40, 1, 60})});
        Draw();
        Color c = At(Read(), kWidth / 2, kHeight * 3 / 4);
        brightness[i] = c.r + c.g + c.b;
        EXPECT_GT(c.g, c.r);
        EXPECT_GT(c.g, c.b);
    }
    EXPECT_GT(brightness[0], brightness[1] + 0.5f);
}

// However a ball turns (and however a body is stretched), the side lit is the side facing the
// sun: normals follow the surface, for the matte (per-vertex) and the shiny (per-pixel) program.
TEST_F(RenderDeviceTest, ASphereIsLitOnItsSunSideAtEveryRotation) {
    Material matte, shiny;
    matte.color = shiny.color = {0.9f, 0.9f, 0.9f, 1};
    shiny.specular = 0.6f;
    shiny.shininess = 48;
    struct Case {
        Vector3 euler, scale;
    } cases[] = {{{0, 0, 0}, {4, 4, 4}},   {{0, 90, 0}, {4, 4, 4}}, {{0, 180, 0}, {4, 4, 4}},
                 {{90, 0, 0}, {4, 4, 4}},  {{0, 0, 90}, {4, 4, 4}}, {{30, 60, 45}, {4, 4, 4}},
                 {{0, -90, 0}, {3, 6, 3}}, {{0, 0, 45}, {3, 6, 3}}};
    for (const Material* m : {&matte, &shiny}) {
        for (const Case& c : cases) {
            list.Clear();
            list.cameras.push_back(FlatCamera({0, 0, 0, 1}));
            list.light.towardSun =
                Vector3{1, 0, -0.3f}.Normalized();  // from the right, a little ahead
            list.opaque.push_back(
                {device.Shape("sphere"), m,
                 Matrix4::TRS({0, 0, 0}, Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z),
                              c.scale)});
            Draw();
            WindowPixels px = Read();
            float side[2] = {0, 0};
            int count[2] = {0, 0};
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    Color p = At(px, x, y);
                    float l = p.r + p.g + p.b;
                    if (l < 0.02f) continue;  // the black backdrop
                    int right = x >= kWidth / 2;
                    side[right] += l;
                    ++count[right];
                }
            ASSERT_GT(count[0], 100);
            ASSERT_GT(count[1], 100);
            float left = side[0] / count[0], right = side[1] / count[1];
            EXPECT_GT(right, left * 1.4f)
                << (m == &shiny ? "shiny" : "matte") << " turned " << c.euler.x << ", " << c.euler.y
                << ", " << c.euler.z << ": right " << right << ", left " << left;
        }
    }
}

// Plain matte surfaces draw with a program of their own that reads no texture, plain shiny ones
// through the textured program showing none of the texture bound: each kind (matte, shiny,
// see-through) plain looks exactly as the same surface textured in white, a textured one drawn
// among plain ones shows its own texture, and the plain one drawn next to it none of it.
TEST_F(RenderDeviceTest, PlainSurfacesLookAsIfTexturedWhiteAndTexturedOnesShowTheirTexture) {
    const Texture* checker = device.Textures().Get("checker");
    ASSERT_NE(checker, nullptr);
    struct Kind {
        const char* name;
        float specular;
        bool transparent;
    } kinds[] = {{"matte", 0, false}, {"shiny", 0.6f, false}, {"see-through", 0, true}};
    for (const Kind& kind : kinds) {
        const Texture* looks[] = {nullptr, device.Textures().White(), checker};
        WindowPixels pictures[3];
        for (int i = 0; i < 3; ++i) {
            Material plainNeighbour, subject;
            plainNeighbour.color = subject.color = {0.8f, 0.5f, 0.3f, kind.transparent ? 0.6f : 1};
            plainNeighbour.specular = subject.specular = kind.specular;
            plainNeighbour.transparent = subject.transparent = kind.transparent;
            subject.texture = looks[i];
            subject.tiling = {2, 2};
            list.Clear();
            list.cameras.push_back(FlatCamera({0, 0, 0, 1}));
            list.light.towardSun = Vector3{0.3f, 0.5f, -1}.Normalized();
            auto& pass = kind.transparent ? list.transparent : list.opaque;
            pass.push_back(
                {device.Shape("box"), &plainNeighbour, Matrix4::TRS({-3, 0, 1}, {}, {2, 2, 2})});
            pass.push_back(
                {device.Shape("sphere"), &subject, Matrix4::TRS({1.5f, 0, 0}, {}, {4, 4, 4})});
            Draw();
            pictures[i] = Read();
        }
        int differing = 0;
        for (size_t b = 0; b < pictures[0].rgba.size(); ++b)
            differing += std::abs(pictures[0].rgba[b] - pictures[1].rgba[b]) > 1;
        EXPECT_EQ(differing, 0) << kind.name << ": plain and textured in white differ";
        // Against white, the checker's dark squares darken the sphere and its light ones hardly.
        int darker = 0, alike = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = kWidth / 2; x < kWidth; ++x) {
                Color white = At(pictures[1], x, y), checked = At(pictures[2], x, y);
                const float w = white.r + white.g + white.b, c = checked.r + checked.g + checked.b;
                if (w < 0.1f) continue;
                darker += c < 0.5f * w;
                alike += c > 0.85f * w;
            }
        EXPECT_GT(darker, 500) << kind.name << ": the checker's dark squares do not show";
        EXPECT_GT(alike, 500) << kind.name << ": the checker's light squares do not show";
        // The plain neighbour is untouched by the checker: opaque, it is drawn after the subject
        // (near to far), see-through before it (far to near).
        EXPECT_LT(Distance(At(pictures[2], kWidth / 8, kHeight / 2),
                           At(pictures[0], kWidth / 8, kHeight / 2)),
                  1.f / 255)
            << kind.name;
    }
}

// A device lets the driver's shader compiler go once it has built its programs; a device built
// after it on the same context compiles every kind again and draws the same picture, byte for
// byte (sky, matte, shiny and textured surfaces, a see-through one and a shadow).
TEST_F(RenderDeviceTest, ADeviceBuiltAfterAnotherHasLetTheCompilerGoDrawsTheSame) {
    auto drawWith = [&](RenderDevice& d) {
        Material matte, shiny, glass;
        matte.color = {0.8f, 0.5f, 0.3f, 1};
        matte.texture = d.Textures().Get("checker");
        shiny.color = {0.3f, 0.6f, 0.9f, 1};
        shiny.specular = 0.6f;
        glass.color = {1, 1, 1, 0.4f};
        glass.transparent = true;
        list.Clear();
        list.cameras.push_back(GameCamera());
        list.light.towardSun = Vector3{0.3f, 0.5f, -1}.Normalized();
        list.opaque.push_back({d.Shape("plane"), &matte, Matrix4::TRS({0, 0, 20}, {}, {7, 1, 60})});
        list.opaque.push_back({d.Shape("sphere"), &shiny, Matrix4::TRS({0, 1, 4}, {}, {2, 2, 2})});
        list.transparent.push_back(
            {d.Shape("box"), &glass, Matrix4::TRS({1, 1, 2}, {}, {1, 1, 1})});
        list.shadows.push_back({Matrix4::TRS({0, 0.01f, 4}, {}, {2, 1, 2}), 0.5f});
        d.DrawFrame(list, kWidth, kHeight);
        return Read();
    };
    const WindowPixels first = drawWith(device);
    RenderDevice later;
    ASSERT_TRUE(later.Init(4));
    const WindowPixels second = drawWith(later);
    ASSERT_EQ(first.rgba.size(), second.rgba.size());
    EXPECT_TRUE(first.rgba == second.rgba);
}

TEST_F(RenderDeviceTest, TransparentSurfacesBlendOverWhatIsBehind) {
    Material blue, red;
    blue.color = {0, 0, 1, 1};
    blue.unlit = true;
    red.color = {1, 0, 0, 0.5f};
    red.unlit = true;
    red.transparent = true;
    list.cameras.push_back(FlatCamera({0, 0, 0, 1}));
    list.opaque.push_back({device.Shape("box"), &blue, Matrix4::TRS({0, 0, 5}, {}, {20, 20, 1})});
    list.transparent.push_back(
        {device.Shape("box"), &red, Matrix4::TRS({0, 0, 2}, {}, {20, 20, 0.1f})});
    Draw();
    Color c = At(Read(), kWidth / 2, kHeight / 2);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.b, 0.5f, 0.02f);
}

TEST_F(RenderDeviceTest, ParticlesAndTrailsShowWhereTheyAre) {
    list.cameras.push_back(FlatCamera({0, 0, 0, 1}));
    // Additive white particles on the left, an orange trail ribbon across the right.
    for (int i = 0; i < 3; ++i) list.particles.push_back({{-2.f, 0, 0}, 1.5f, {1, 1, 1, 1}});
    list.particleBatches.push_back({0, 3, true, nullptr});
    const Color orange{1, 0.5f, 0, 1};
    for (int i = 0; i < 4; ++i) {
        float y = -3.f + 2.f * i;
        list.trailVertices.push_back({{2.5f, y, 0}, 0.f, orange});
        list.trailVertices.push_back({{3.5f, y, 0}, 1.f, orange});
    }
    list.trails.push_back({0, 8, false});
    Draw();
    WindowPixels px = Read();
    // Project the particle's centre: x = -2 at depth 10.
    Matrix4 vp = list.cameras[0].projection * list.cameras[0].view;
    auto toPixel = [&](Vector3 p) {
        Vector3 n = vp.ProjectPoint(p);
        return std::pair<int, int>{static_cast<int>((n.x * 0.5f + 0.5f) * kWidth),
                                   static_cast<int>((0.5f - n.y * 0.5f) * kHeight)};
    };
    auto [px0, py0] = toPixel({-2, 0, 0});
    Color glow = At(px, px0, py0);
    EXPECT_GT(glow.r, 0.9f) << "three additive particles saturate their centre";
    auto [tx, ty] = toPixel({3, 0, 0});
    Color trail = At(px, tx, ty);
    EXPECT_GT(trail.r, 0.8f);
    EXPECT_NEAR(trail.g, 0.5f, 0.1f);
    EXPECT_LT(trail.b, 0.05f);
    auto [ex, ey] = toPixel({0.5f, 0, 0});
    EXPECT_LT(At(px, ex, ey).r, 0.05f) << "nothing between them";
}

// A white half-screen on black, read along a row across the edge.
std::vector<float> EdgeRow(RenderDevice& device, RenderList& list, bool blur) {
    list.Clear();
    RenderCamera cam;
    cam.view = Matrix4::Identity();
    cam.projection = Matrix4::Ortho(-1, 1, -1, 1, -1, 1);
    cam.skyGradient = false;
    cam.clearColor = {0, 0, 0, 1};
    list.cameras.push_back(cam);
    static Material white;
    white.unlit = true;
    list.opaque.push_back(
        {device.Shape("box"), &white, Matrix4::TRS({-1, 0, 0}, {}, {2, 4, 0.5f})});
    list.blur.enabled = blur;
    list.blur.strength = 10;
    device.DrawFrame(list, kWidth, kHeight);
    WindowPixels px;
    ReadWindowPixels(kWidth, kHeight, px);
    std::vector<float> row;
    for (int x = 0; x < kWidth; ++x) row.push_back(px.rgba[(kHeight / 2 * kWidth + x) * 4] / 255.f);
    return row;
}

TEST_F(RenderDeviceTest, BlurTurnsASharpEdgeIntoAGradient) {
    auto countRamp = [](const std::vector<float>& row) {
        int n = 0;
        for (float v : row) n += v > 0.05f && v < 0.95f;
        return n;
    };
    std::vector<float> sharp = EdgeRow(device, list, false);
    EXPECT_LE(countRamp(sharp), 1);
    EXPECT_GT(sharp[kWidth / 4], 0.99f);
    EXPECT_LT(sharp[kWidth * 3 / 4], 0.01f);

    std::vector<float> soft = EdgeRow(device, list, true);
    EXPECT_GE(countRamp(soft), 6) << "the edge spreads over several pixels";
    for (int x = 1; x < kWidth; ++x) EXPECT_LE(soft[x], soft[x - 1] + 0.02f) << x;
    EXPECT_NEAR(soft[kWidth / 2], 0.5f, 0.15f);
    EXPECT_GT(soft[2], 0.95f) << "far from the edge the picture keeps its brightness";

    // Switched off again: sharp again.
    EXPECT_LE(countRamp(EdgeRow(device, list, false)), 1);
}

TEST_F(RenderDeviceTest, KernelWeightsSumToOne) {
    for (float sigma : {0.f, 0.5f, 2.f, 5.f, 40.f}) {
        BlurKernel k = MakeBlurKernel(sigma);
        float total = k.weights[0];
        for (int i = 1; i < k.taps; ++i) total += 2 * k.weights[i];
        EXPECT_NEAR(total, 1.f, 1e-4f) << sigma;
        EXPECT_LE(k.taps, shaders::kMaxBlurTaps);
    }
}

TEST_F(RenderDeviceTest, FollowsTheWindowSizeAndDrawsWithNoCamera) {
    list.cameras.push_back(FlatCamera({1, 0, 0, 1}));
    Draw(kWidth / 2, kHeight / 2);
    WindowPixels small = Read(kWidth / 2, kHeight / 2);
    EXPECT_GT(At(small, kWidth / 4, kHeight / 4).r, 0.99f);
    list.Clear();
    Draw();
    Color empty = At(Read(), kWidth / 2, kHeight / 2);
    EXPECT_LT(empty.r, 0.2f);
}

TEST_F(RenderDeviceTest, SteadyFramesAllocateNothing) {
    Material grass, glass;
    grass.texture = device.Textures().Get("grass");
    glass.transparent = true;
    glass.color = {1, 1, 1, 0.4f};
    auto fill = [&] {
        list.Clear();
        list.cameras.push_back(GameCamera());
        for (int i = 0; i < 20; ++i)
            list.opaque.push_back({device.Shape(i % 2 ? "sphere" : "box"), &grass,
                                   Matrix4::TRS({0, 0, float(i)}, {}, {1, 1, 1})});
        for (int i = 0; i < 5; ++i)
            list.transparent.push_back(
                {device.Shape("sphere"), &glass, Matrix4::TRS({1, 1, float(i)}, {}, {1, 1, 1})});
        list.shadows.push_back({Matrix4::TRS({0, 0.01f, 0}, {}, {1, 1, 1}), 0.4f});
        for (int i = 0; i < 100; ++i) list.particles.push_back({{0, 1, 5}, 0.3f, {1, 1, 1, 1}});
        list.particleBatches.push_back({0, 100, true, nullptr});
        for (int i = 0; i < 40; ++i)
            list.trailVertices.push_back({{0, 0.5f, i * 0.1f}, float(i % 2), {}});
        list.trails.push_back({0, 40, false});
        list.blur.enabled = true;
    };
    fill();
    Draw();
    Draw();
    alloc_count::Start();
    for (int f = 0; f < 3; ++f) {
        fill();
        Draw();
    }
    EXPECT_EQ(alloc_count::Stop(), 0);
}

TEST_F(RenderDeviceTest, UnknownTextureIsReportedOnceAndDrawsWhite) {
    LogCapture log;
    EXPECT_EQ(device.Textures().Get("marble"), nullptr);
    EXPECT_EQ(device.Textures().Get("marble"), nullptr);
    EXPECT_EQ(log.Count("unknown texture \"marble\""), 1);
    EXPECT_NE(device.Textures().Get("grass"), nullptr);
}

}  // namespace
}  // namespace engine
