// SPDX-License-Identifier: MIT
// The order of lifecycle calls over the frame, and what showing, hiding and destroying do.
#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "tests/scene/Probe.h"

using namespace engine;

namespace {

// Drives a real engine with a two-object scene and reads the order of lifecycle calls from a
// journal that the probes share. The fixture builds Root and Child, gives each a probe with its
// own tag, and hands the scene to the engine, which brings it to life at once. Tests then show,
// hide, destroy, clone or reparent objects, run frames, and compare the joined journal with the
// expected text. The raw pointers kept by the fixture belong to the scene, so they must not be
// used once their object is destroyed.
class Lifecycle : public testing::Test {
protected:
    Lifecycle() : j_(), engine_(Engine::Config{}) {
        RegisterProbe();
        auto scene = std::make_unique<Scene>("test");
        root_ = scene->CreateObject("Root");
        child_ = scene->CreateObject("Child", root_);
        a_ = root_->AddComponent<Probe>();
        // Journal and tag must be set before SetScene below, because that call already triggers
        // Awake and OnEnable; a probe without a journal records nothing.
        a_->journal = &j_;
        a_->tag = "a";
        b_ = child_->AddComponent<Probe>();
        b_->journal = &j_;
        b_->tag = "b";
        // The address is taken before the move, which leaves the local pointer empty.
        scene_ = scene.get();
        engine_.SetScene(std::move(scene));
    }
    Journal j_;  // outlives the engine: components write to it while the scene is torn down
    Engine engine_;
    Scene* scene_;
    GameObject* root_;
    GameObject* child_;
    Probe* a_;
    Probe* b_;
};

TEST_F(Lifecycle, FrameOrderFromActivationToDestroy) {
    // Activation: parents first, Awake then OnEnable for each object.
    EXPECT_EQ(j_.Joined(), "a.Awake a.OnEnable b.Awake b.OnEnable");
    j_.lines.clear();
    // The expected texts hold one Fixed call per probe and frame, so the step has to fit the frame
    // exactly once.
    engine_.clock().SetFixedDeltaTime(1.f / 60.f);
    engine_.Frame();
    // Start before the first physics step, physics before the per-frame calls.
    EXPECT_EQ(j_.Joined(), "a.Start b.Start a.Fixed b.Fixed a.Update b.Update");
    j_.lines.clear();
    scene_->Destroy(root_);
    EXPECT_EQ(j_.Joined(), "") << "destroy is deferred to the end of the frame";
    engine_.Frame();
    // Objects marked for destruction still get the full frame of calls. OnDisable then reaches the
    // whole subtree before the first OnDestroy.
    EXPECT_EQ(j_.Joined(),
              "a.Fixed b.Fixed a.Update b.Update a.OnDisable b.OnDisable a.OnDestroy b.OnDestroy");
    EXPECT_EQ(scene_->RootCount(), 0u);
}

TEST_F(Lifecycle, HidingAndShowingCallsOnDisableAndOnEnableOnly) {
    engine_.Frame();
    j_.lines.clear();
    root_->SetActive(false);
    EXPECT_EQ(j_.Joined(), "a.OnDisable b.OnDisable");
    EXPECT_FALSE(child_->activeInHierarchy());
    // Hiding the parent leaves the child's own flag set, which is why showing the parent alone
    // brings the child back below.
    EXPECT_TRUE(child_->activeSelf());
    j_.lines.clear();
    engine_.Frame();
    EXPECT_EQ(j_.Joined(), "") << "hidden components get no calls";
    root_->SetActive(true);
    EXPECT_EQ(j_.Joined(), "a.OnEnable b.OnEnable") << "no second Awake or Start";
}

TEST_F(Lifecycle, ObjectShownDuringAFrameStartsNoLaterThanTheNext) {
    GameObject* late = scene_->CreateObject("Late");
    late->SetActive(false);
    auto* c = late->AddComponent<Probe>();
    // Setting the journal after AddComponent loses no call here, since Awake waits until the
    // hidden object is shown.
    c->journal = &j_;
    c->tag = "c";
    EXPECT_EQ(j_.Joined(), "a.Awake a.OnEnable b.Awake b.OnEnable") << "hidden: not awake";
    j_.lines.clear();
    late->SetActive(true);
    EXPECT_EQ(j_.Joined(), "c.Awake c.OnEnable");
    j_.lines.clear();
    engine_.Frame();
    EXPECT_NE(j_.Joined().find("c.Start"), std::string::npos);
    EXPECT_NE(j_.Joined().find("c.Update"), std::string::npos);
}

TEST_F(Lifecycle, DisabledComponentIsAwakeButNotEnabled) {
    GameObject* o = scene_->CreateObject("O");
    // The probe is built by hand so that its journal, tag and disabled state are in place before
    // it is attached; attaching to a shown object in a live scene calls Awake immediately.
    auto p = std::make_unique<Probe>();
    p->journal = &j_;
    p->tag = "d";
    p->SetEnabled(false);
    j_.lines.clear();
    Component* c = o->AddComponent(std::move(p));
    EXPECT_EQ(j_.Joined(), "d.Awake");
    c->SetEnabled(true);
    EXPECT_EQ(j_.Joined(), "d.Awake d.OnEnable");
}

TEST_F(Lifecycle, CloneCopiesSubtreeAndFieldsAndLivesOnItsOwn) {
    a_->count = 7;
    child_->transform().SetLocalPosition({1, 2, 3});
    // The copy carries the journal pointer and the tags along with the count, so its calls land in
    // the same journal under "a" and "b".
    auto copy = root_->Clone();
    EXPECT_EQ(copy->GetComponent<Probe>()->count, 7);
    ASSERT_NE(copy->Find("Child"), nullptr);
    EXPECT_EQ(copy->Find("Child")->transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copy->GetComponent("Probe"), copy->GetComponent<Probe>()) << "type name kept";
    j_.lines.clear();
    GameObject* added = scene_->AddRoot(std::move(copy));
    EXPECT_EQ(j_.Joined(), "a.Awake a.OnEnable b.Awake b.OnEnable") << "a fresh life";
    EXPECT_NE(added->GetComponent<Probe>(), a_);
}

TEST_F(Lifecycle, ReparentKeepsLocalValues) {
    GameObject* other = scene_->CreateObject("Other");
    other->transform().SetLocalPosition({10, 0, 0});
    child_->transform().SetLocalPosition({1, 0, 0});
    child_->SetParent(other);
    EXPECT_EQ(child_->parent(), other);
    EXPECT_EQ(child_->transform().localPosition(), (Vector3{1, 0, 0}));
    // The local offset is kept and the new parent's position is added: 10 + 1 = 11.
    EXPECT_NEAR(child_->transform().position().x, 11.f, 1e-5f);
    EXPECT_EQ(root_->ChildCount(), 0u);
    // A null parent turns the object into a root, so its bare name becomes a valid path.
    child_->SetParent(nullptr);
    EXPECT_EQ(scene_->Find("Child"), child_);
}

TEST(LifecycleRegistry, ClassLevelAndObjectFieldsReadByName) {
    RegisterProbe();
    const ComponentTypeInfo* t = ComponentRegistry::Global().Find("Probe");
    ASSERT_NE(t, nullptr);
    Probe p;
    p.count = 3;
    EXPECT_EQ(FieldValueToText(t->FindField("count")->get(&p)), "3");
    EXPECT_EQ(FieldValueToText(t->FindField("speed")->get(&p)), "1.5");
    Probe::classFlag = false;
    // A class-level field needs no instance, so its getter accepts null.
    EXPECT_EQ(std::get<bool>(t->FindField("classFlag")->get(nullptr)), false);
    EXPECT_EQ(t->FindField("missing"), nullptr);
}

TEST_F(Lifecycle, TheEndOfTheProgramReachesLiveComponentsOnceBeforeTheSceneGoes) {
    engine_.Frame();
    child_->SetActive(false);
    j_.lines.clear();
    engine_.NotifyApplicationQuit();
    engine_.NotifyApplicationQuit();
    EXPECT_EQ(j_.Joined(), "a.Quit") << "live components only, and once";
    {
        Engine other(Engine::Config{});
        auto scene = std::make_unique<Scene>("other");
        Probe* p = scene->CreateObject("Solo")->AddComponent<Probe>();
        p->journal = &j_;
        p->tag = "c";
        other.SetScene(std::move(scene));
        // Clearing as the last statement of the block leaves only what the engine's destructor
        // causes.
        j_.lines.clear();
    }
    // Only the first line is compared, because tearing down the scene may add further calls after
    // Quit.
    EXPECT_EQ(j_.lines.front(), "c.Quit") << "an engine that was not told says so as it closes";
}

}  // namespace
