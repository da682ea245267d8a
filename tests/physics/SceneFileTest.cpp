// SPDX-License-Identifier: MIT
// Physics components from scene files: every field a designer sets arrives, the scene plays, and
// values that cannot work are logged once, naming the object, without stopping the rest.
#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Component types are looked up in the global registry, so the physics types must be registered
// before this is called. A Playground's constructor does that; a test without one has to call
// RegisterPhysicsComponents itself.
SceneLoadResult Parse(const std::string& text) {
    return ParseScene(text, "physics", "scenes/physics.json", ComponentRegistry::Global());
}

// Works in two stages: the parsed scene is checked field by field while it is not yet live, then
// the same objects are handed to the engine and played, so a field that arrives but has no effect
// also shows up.
TEST(PhysicsSceneFiles, FieldsArriveAndTheScenePlays) {
    Playground p;
    auto r = Parse(R"({
      "objects": [
        { "name": "LevelParent", "children": [
          { "name": "green", "position": [0, -0.5, 10],
            "components": [ { "type": "BoxCollider", "size": [7, 1, 30], "center": [0, 0, 0],
                              "friction": 0.35, "rollingFriction": 0.01, "bounciness": 0.1 } ] },
          { "name": "Ball", "position": [0, 0.5, 0],
            "components": [
              { "type": "RigidBody", "mass": 2, "drag": 0.28, "angularDrag": 0.6, "useGravity": true,
                "isKinematic": true, "continuousCollision": true },
              { "type": "SphereCollider", "radius": 0.5, "friction": 0.35 } ] },
          { "name": "pillar", "position": [3, 1, 5],
            "components": [ { "type": "CapsuleCollider", "radius": 0.3, "height": 2, "direction": 2 } ] },
          { "name": "post", "position": [-3, 1, 5],
            "components": [ { "type": "CylinderCollider", "radius": 0.4, "height": 2 } ] },
          { "name": "surface", "components": [ { "type": "MeshCollider", "mesh": "course" } ] },
          { "name": "holeTrigger1", "position": [0, 0.5, 6],
            "components": [ { "type": "BoxCollider", "size": [2, 1, 1], "isTrigger": true } ] }
        ] }
      ]
    })");
    ASSERT_TRUE(r.scene) << r.error;
    // This reference, and the component pointers found through it, stay good after r.scene is
    // moved into the engine: the move hands over ownership of the Scene, not its objects. r.scene
    // itself is empty from then on.
    Scene& s = *r.scene;
    auto* rb = s.Find("LevelParent/Ball")->GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(rb->mass(), 2);
    EXPECT_FLOAT_EQ(rb->drag(), 0.28f);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 0.6f);
    EXPECT_TRUE(rb->useGravity());
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_TRUE(rb->continuousCollision());
    auto* green = s.Find("LevelParent/green")->GetComponent<BoxCollider>();
    // Compared exactly, since 7, 1 and 30 have exact float values; decimals such as 0.35 go
    // through EXPECT_FLOAT_EQ.
    EXPECT_EQ(green->size(), (Vector3{7, 1, 30}));
    EXPECT_FLOAT_EQ(green->friction(), 0.35f);
    EXPECT_FLOAT_EQ(green->rollingFriction(), 0.01f);
    EXPECT_FLOAT_EQ(green->bounciness(), 0.1f);
    auto* pillar = s.Find("LevelParent/pillar")->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(pillar->radius(), 0.3f);
    EXPECT_FLOAT_EQ(pillar->height(), 2);
    EXPECT_EQ(pillar->direction(), 2);
    EXPECT_FLOAT_EQ(s.Find("LevelParent/post")->GetComponent<CylinderCollider>()->radius(), 0.4f);
    EXPECT_EQ(s.Find("LevelParent/surface")->GetComponent<MeshCollider>()->meshName(), "course");
    EXPECT_TRUE(s.Find("LevelParent/holeTrigger1")->GetComponent<BoxCollider>()->isTrigger());
    EXPECT_EQ(s.Find("LevelParent/Ball")->GetComponent("RigidBody"), rb) << "found by type name";

    int asked = 0;
    // Set before the scene goes live, so the source is there when the collider on 'surface' needs
    // its triangles. It succeeds only for "course", the name given in the scene text.
    p.physics_->SetMeshSource(
        [&asked](const GameObject&, std::string_view name, TriangleMesh& out) {
            ++asked;
            out = {{{-1, -5, -1}, {-1, -5, 1}, {1, -5, 1}}, {0, 1, 2}};  // out of the way
            return name == "course";
        });
    GameObject* ball = s.Find("LevelParent/Ball");
    p.Recorder(ball, "b");
    p.engine_.SetScene(std::move(r.scene));
    p.RunSeconds(0.5f);
    EXPECT_NEAR(rb->position().y, 0.5f, 1e-5f) << "kinematic as the file says";
    EXPECT_EQ(asked, 1);
    auto st = p.physics_->stats();
    // The one body is the Ball, and its sphere is not counted as static. The four static colliders
    // are green, pillar, post and the mesh on surface; holeTrigger1 counts only as a trigger.
    EXPECT_EQ(st.bodies, 1);
    EXPECT_EQ(st.staticColliders, 4);
    EXPECT_EQ(st.triggers, 1);
    rb->SetKinematic(false);
    // The ball's centre starts at z 0 and the trigger's near face is at 6 - 0.5 = 5.5, so a ball
    // of radius 0.5 touches it at z 5. At 6 units/s, 1.5 s allows at most 9 units, which leaves
    // room for drag and friction.
    rb->SetVelocity({0, 0, 6});
    p.RunSeconds(1.5f);
    // Comparing the whole list also proves that the entry is reported once, not again on each step
    // the ball spends inside.
    EXPECT_EQ(p.log_.lines, (std::vector<std::string>{"b:holeTrigger1"}));
    EXPECT_GT(rb->position().z, 5.f);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.02f);
}

TEST(PhysicsSceneFiles, UnusableValuesAreLoggedOnceAndTheRestPlays) {
    struct Case {
        // Pasted between the brackets of the components array, so one string may hold several
        // components, as the last case does with its RigidBody.
        const char* component;  // JSON of the Ball's collider
        const char* message;
        // Also tells whether the Ball has a RigidBody: the first four cases give it none, and
        // Body() dereferences what it finds, so the Ball may be looked at only when this is true.
        bool ballHasCollider;
    } cases[] = {
        {R"({ "type": "SphereCollider", "radius": -1 })",
         "KS Error: SphereCollider on 'Ball': its radius must be above 0 (it is -1); the collider "
         "is left out",
         false},
        {R"({ "type": "BoxCollider", "size": [0, 1, 1] })",
         "KS Error: BoxCollider on 'Ball': every edge of its size must be above 0 (it is 0, 1, 1); "
         "the collider is left out",
         false},
        {R"({ "type": "CapsuleCollider", "direction": 5 })",
         "KS Error: CapsuleCollider on 'Ball': its direction must be 0 (X), 1 (Y) or 2 (Z) (it is "
         "5); the collider is left out",
         false},
        {R"({ "type": "CylinderCollider", "height": 0 })",
         "KS Error: CylinderCollider on 'Ball': its radius and height must be above 0 (they are "
         "0.5 and 0); the collider is left out",
         false},
        {R"({ "type": "SphereCollider" }, { "type": "RigidBody", "mass": -2 })",
         "KS Error: RigidBody on 'Ball': mass must be above 0 kg (it is -2); using 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Declared ahead of the Playground so that it is already capturing while the scene is
        // parsed, started and run.
        LogCapture logs;
        Playground p;
        std::string text = R"({ "objects": [
            { "name": "floor", "position": [0, -0.5, 0],
              "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
            { "name": "Ball", "position": [0, 2, 0], "components": [ )" +
                           std::string(c.component) + R"( ] },
            { "name": "other", "position": [3, 2, 0],
              "components": [ { "type": "SphereCollider" }, { "type": "RigidBody" } ] } ] })";
        auto r = Parse(text);
        ASSERT_TRUE(r.scene) << r.error;
        GameObject* other = r.scene->Find("other");
        p.engine_.SetScene(std::move(r.scene));
        p.RunSeconds(2);
        EXPECT_EQ(logs.Count(c.message), 1);
        // Together with the count above, this shows that the expected message is the only error,
        // with nothing further logged for the Ball or the other objects over 120 frames.
        EXPECT_EQ(logs.Count("KS Error"), 1);
        EXPECT_NEAR(Body(other).position().y, 0.5f, 0.02f) << "the rest of the scene plays";
        if (c.ballHasCollider) {
            EXPECT_NEAR(Body(p.engine_.scene()->Find("Ball")).position().y, 0.5f, 0.02f);
            // The replacement value is what mass() reports, not the -2 from the file.
            EXPECT_FLOAT_EQ(Body(p.engine_.scene()->Find("Ball")).mass(), 1);
        }
    }
}

// Said once for each scene that lacks the system, not once for the whole process.
TEST(PhysicsSceneFiles, CollidersWithNoPhysicsSystemSayItOncePerScene) {
    // Lives outside the loop, so the counts add up over both scenes: one message after the first
    // run, two after the second, which is why the expected count is `run`.
    LogCapture logs;
    RegisterPhysicsComponents(ComponentRegistry::Global());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Engine engine(Engine::Config{});  // no physics system added
        auto r = Parse(R"({ "objects": [
            { "name": "a", "components": [ { "type": "BoxCollider" } ] },
            { "name": "b", "components": [ { "type": "SphereCollider" }, { "type": "RigidBody" } ] } ] })");
        ASSERT_TRUE(r.scene) << r.error;
        ASSERT_EQ(engine.GetSystem<PhysicsSystem>(), nullptr);
        engine.SetScene(std::move(r.scene));
        for (int i = 0; i < 10; ++i) engine.Frame();
        // Each scene has two colliders and a RigidBody and runs for ten frames, yet adds just one
        // message.
        EXPECT_EQ(logs.Count("there is no physics system"), run);
        EXPECT_FALSE(engine.scene()->Find("a")->GetComponent<BoxCollider>()->inWorld());
    }
}

}  // namespace
}  // namespace physics_test
