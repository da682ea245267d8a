// SPDX-License-Identifier: MIT
// Triangle mesh colliders: a ball rolls level and straight over a finely split green, drops into
// a cup named through the mesh source, follows the object's scale and turn; unusable meshes are
// logged once, naming the object, and left out.
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// A flat square green of side `size` in the XZ plane at height `y`, split into square cells of
// `cell`, facing up; the cells whose centres are within `holeHalf` of (holeX, holeZ) on both
// axes are left out, which cuts a square cup.
std::shared_ptr<TriangleMesh> Green(float size, float cell, float y = 0, float holeX = 0,
                                    float holeZ = 0, float holeHalf = 0) {
    auto m = std::make_shared<TriangleMesh>();
    int n = static_cast<int>(std::lround(size / cell));
    float start = -size / 2;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            m->positions.push_back({start + i * cell, y, start + j * cell});
    auto at = [n](int i, int j) { return static_cast<uint32_t>(i * (n + 1) + j); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            float cx = start + (i + 0.5f) * cell, cz = start + (j + 0.5f) * cell;
            if (std::fabs(cx - holeX) < holeHalf && std::fabs(cz - holeZ) < holeHalf) continue;
            uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            m->indices.insert(m->indices.end(), {a, b, c, a, c, d});
        }
    return m;
}

GameObject* MeshGreen(Playground& p, std::shared_ptr<const TriangleMesh> mesh,
                      GameObject* parent = nullptr) {
    GameObject* g = p.Object("green", {}, parent);
    g->AddComponent<MeshCollider>()->SetMesh(std::move(mesh));
    return g;
}

// Rolls a ball across the floor made by `make`, rolling without slip, for 2.5 s; returns where it
// got to and the largest height error on the way.
struct Roll {
    Vector3 end;
    float worstHeight;
};
Roll RollAcross(const std::function<void(Playground&)>& make) {
    Playground p;
    make(p);
    GameObject* ball = p.Ball("Ball", {-5, 0.5f, -5});
    p.Start();
    p.RunSeconds(0.3f);
    const float r = 0.5f;
    Vector3 v{2.4f, 0, 1.3f};
    Body(ball).SetVelocity(v);
    Body(ball).SetAngularVelocity({v.z / r, 0, -v.x / r});
    Roll roll{{}, 0};
    for (int i = 0; i < 150; ++i) {
        p.RunFrames(1);
        roll.worstHeight = std::max(roll.worstHeight, std::fabs(Body(ball).position().y - r));
    }
    roll.end = Body(ball).position();
    return roll;
}

// Rolling across hundreds of inner edges, the ball neither hops, veers nor slows: it rolls as it
// does on one flat box.
TEST(MeshColliders, BallRollsOverAFinelySplitGreenAsOverAFlatBox) {
    Roll flat = RollAcross([](Playground& p) { p.Floor(); });
    for (float cell : {1.f, 0.25f}) {
        SCOPED_TRACE(testing::Message() << "cells of " << cell);
        Roll mesh = RollAcross([cell](Playground& p) { MeshGreen(p, Green(16, cell)); });
        EXPECT_LT(mesh.worstHeight, 0.002f);
        EXPECT_NEAR(mesh.end.x, flat.end.x, 0.01f);
        EXPECT_NEAR(mesh.end.z, flat.end.z, 0.01f);
    }
}

// A square cup 2 wide with walls, cut into a green of half-unit cells, its rim at z = 3.
void CupGreen(Playground& p, std::shared_ptr<const TriangleMesh> green) {
    GameObject* g = p.Object("green", {});
    if (green)
        g->AddComponent<MeshCollider>()->SetMesh(std::move(green));
    else
        g->AddComponent<MeshCollider>()->SetMeshName("course");
    p.Box("cupBottom", {0, -1.5f, 4}, {2.4f, 1, 2.4f});
    p.Box("wallN", {0, -0.5f, 2.9f}, {2.4f, 1, 0.2f});
    p.Box("wallS", {0, -0.5f, 5.1f}, {2.4f, 1, 0.2f});
    p.Box("wallW", {-1.1f, -0.5f, 4}, {0.2f, 1, 2.4f});
    p.Box("wallE", {1.1f, -0.5f, 4}, {0.2f, 1, 2.4f});
    p.Trigger("holeTrigger1", {0, -0.6f, 4}, {1.8f, 0.6f, 1.8f});
}

TEST(MeshColliders, BallDropsIntoACupOfAMeshNamedThroughTheSource) {
    Playground p;
    int asked = 0;
    p.physics_->SetMeshSource(
        [&asked](const GameObject& object, std::string_view name, TriangleMesh& out) {
            ++asked;
            if (name != "course" || object.name() != "green") return false;
            out = *Green(12, 0.5f, 0, 0, 4, 1.f);
            return true;
        });
    CupGreen(p, nullptr);
    GameObject* ball = p.Ball("Ball", {0.1f, 0.5f, 0});
    p.Recorder(ball, "b");
    p.Start();
    Body(ball).SetVelocity({0, 0, 2});
    Body(ball).SetAngularVelocity({4, 0, 0});
    p.RunSeconds(4);
    EXPECT_EQ(p.log_.lines, (std::vector<std::string>{"b:holeTrigger1"}));
    EXPECT_NEAR(Body(ball).position().z, 4.f, 0.6f);
    EXPECT_NEAR(Body(ball).position().y, -0.5f, 0.03f) << "it rests on the cup's bottom";
    EXPECT_EQ(asked, 1) << "the triangles are asked for once";
}

// The rim of a cup cut along cell edges is met the same way on a line of vertices, on a line of
// edges and between: no line holds the ball up over the cup for longer.
TEST(MeshColliders, CupRimIsTheSameAlongVertexAndEdgeLines) {
    int firstDropFrame[3];
    float lines[3] = {0.f, 0.13f, 0.25f};  // a vertex line, between, an edge line (diagonals)
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << "x " << lines[k]);
        Playground p;
        CupGreen(p, Green(12, 0.5f, 0, 0, 4, 1.f));
        GameObject* ball = p.Ball("Ball", {lines[k], 0.5f, 0});
        p.Start();
        Body(ball).SetVelocity({0, 0, 2});
        Body(ball).SetAngularVelocity({4, 0, 0});
        firstDropFrame[k] = -1;
        for (int f = 0; f < 240 && firstDropFrame[k] < 0; ++f) {
            p.RunFrames(1);
            if (Body(ball).position().y < 0.45f) firstDropFrame[k] = f;
        }
        EXPECT_GT(firstDropFrame[k], 0);
        p.RunSeconds(2);
        EXPECT_LT(Body(ball).position().y, 0.f);
    }
    EXPECT_LE(std::abs(firstDropFrame[0] - firstDropFrame[1]), 1);
    EXPECT_LE(std::abs(firstDropFrame[2] - firstDropFrame[1]), 1);
}

TEST(MeshColliders, MeshTakesItsObjectsScaleAndTurn) {
    Playground p;
    GameObject* root = p.Object("LevelParent", {0, 1, 0});
    GameObject* green = MeshGreen(p, Green(4, 0.5f, 0.25f), root);  // surface 0.25 above its origin
    green->transform().SetLocalScale({3, 2, 3});                    // ...0.5 above, 12 wide
    p.Start();
    p.RunFrames(1);
    root->transform().SetEulerAngles({0, 0, 4});
    GameObject* ball = p.scene_->CreateObject("Ball");
    ball->transform().SetPosition({0, 3, 0});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<RigidBody>();
    p.RunSeconds(2);
    // On the turned, raised surface and rolling downhill towards -X.
    Vector3 up = root->transform().rotation() * Vector3::Up();
    Vector3 rel = Body(ball).position() - Vector3{0, 1, 0};
    EXPECT_NEAR(Vector3::Dot(rel, up), 0.5f + 0.5f, 0.02f);
    EXPECT_LT(Body(ball).position().x, -0.1f);
}

TEST(MeshColliders, UnusableMeshesAreLoggedOnceAndLeftOut) {
    struct Case {
        const char* what;
        std::shared_ptr<TriangleMesh> mesh;  // null: asked of the source by name
        const char* name;
        const char* message;
    } cases[] = {
        {"no triangles", std::make_shared<TriangleMesh>(), "", "the mesh has no triangles"},
        {"index past the vertices",
         std::make_shared<TriangleMesh>(TriangleMesh{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}}),
         "", "index 3 is past the 3 vertices"},
        {"indices not in threes",
         std::make_shared<TriangleMesh>(TriangleMesh{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}}),
         "", "the index count 2 is not a multiple of 3"},
        {"unknown name", nullptr, "lawn", "the mesh source has no mesh 'lawn'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture logs;
        Playground p;
        p.physics_->SetMeshSource(
            [](const GameObject&, std::string_view, TriangleMesh&) { return false; });
        GameObject* green = p.Object("green", {});
        auto* mc = green->AddComponent<MeshCollider>();
        mc->SetMeshName(c.name);
        if (c.mesh) mc->SetMesh(c.mesh);
        GameObject* ball = p.Ball("Ball", {0, 1, 0});
        p.Start();
        p.RunSeconds(1);
        EXPECT_EQ(logs.Count(std::string("KS Error: MeshCollider on 'green': ") + c.message +
                             "; the collider is left out"),
                  1);
        EXPECT_LT(Body(ball).position().y, -1.f) << "nothing holds the ball";
        EXPECT_EQ(p.physics_->stats().staticColliders, 0);
    }
}

TEST(MeshColliders, MeshUnderARigidBodyIsLeftOutWithAMessage) {
    LogCapture logs;
    Playground p;
    p.Floor(-5);
    GameObject* cart = p.Object("cart", {0, 2, 0});
    cart->AddComponent<RigidBody>();
    cart->AddComponent<SphereCollider>();
    GameObject* shell = p.Object("shell", {}, cart);
    shell->AddComponent<MeshCollider>()->SetMesh(Green(2, 1));
    p.Start();
    p.RunSeconds(2);
    EXPECT_EQ(logs.Count("KS Error: MeshCollider on 'cart/shell': a triangle mesh cannot move with "
                         "the RigidBody on 'cart'; the collider is left out"),
              1);
    EXPECT_NEAR(Body(cart).position().y, -4.5f, 0.03f) << "the body still falls on its sphere";
}

}  // namespace
}  // namespace physics_test
