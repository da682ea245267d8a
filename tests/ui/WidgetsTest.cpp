// SPDX-License-Identifier: MIT
// Widgets driven through the real main loop and UiSystem with scripted pointer and key input:
// group opacity and switches, which widget a press reaches, clicks, toggles, sliders, input
// fields and event triggers, and what the frame's quads show of their states.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/FitToText.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LandscapeLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchKeyboard.h"
#include "engine/ui/UiAssetLoad.h"
#include "tests/ui/SceneJson.h"
#include "tests/ui/UiTestWorld.h"

namespace engine {
namespace {

using namespace engine::test;

// Counts the clicks of every button it is given.
struct ClickCounter {
    // Keyed by object path. Reading a path that was never clicked inserts a zero, so a test can
    // expect 0 without looking the entry up first.
    std::map<std::string, int> clicks;
    // The listener keeps a pointer to this counter, so the counter has to stay where it is for as
    // long as its buttons may be clicked. A path without a Button fails the test here, but the
    // ASSERT leaves only this function: the caller carries on, with that path counting 0.
    void Watch(UiTestWorld& world, const std::string& path) {
        Button* b = world.Get<Button>(path);
        ASSERT_NE(b, nullptr) << path;
        b->onClick.AddListener([this, path] { ++clicks[path]; });
    }
};

// Two nested CanvasGroups hold one image, and the image must end up with the product of both
// alphas, checked in the computed layout and again in the vertices. Each row builds its own world,
// so nothing carries over. Constructing the world already leaves a laid-out frame, which is why no
// Frame call comes first.
TEST(Widgets, NestedGroupOpacityMultiplies) {
    struct Row {
        float outer, inner;
        float expected;
    };
    // The rows cover no fading, one group fading, both fading (0.5 x 0.5 = 0.25 and 0.8 x 0.25 =
    // 0.2) and an outer alpha of zero.
    const Row rows[] = {
        {1, 1, 1}, {0.5f, 1, 0.5f}, {0.5f, 0.5f, 0.25f}, {0.8f, 0.25f, 0.2f}, {0, 1, 0}};
    for (const Row& row : rows) {
        UiTestWorld world(
            CanvasScene({Obj("Outer", {Stretch(), Comp("CanvasGroup", {{"alpha", row.outer}})},
                             {Obj("Inner", {Stretch(), Comp("CanvasGroup", {{"alpha", row.inner}})},
                                  {Obj("Dot", {At({0, 0}, {40, 40}), Comp("Image")})})})}));
        ASSERT_TRUE(world.Ok()) << world.Error();
        EXPECT_NEAR(world.Get<RectTransform>("Canvas/Outer/Inner/Dot")->layout().alpha,
                    row.expected, 1e-6f);
        // What reaches the screen: the image's vertices carry the product.
        const auto& verts = world.ui().mesh().Vertices();
        // At zero there are no vertices at all, so verts[0] may be read only in the other branch.
        if (row.expected == 0) {
            EXPECT_TRUE(verts.empty()) << "a fully transparent branch draws nothing";
        } else {
            ASSERT_EQ(verts.size(), 4u);
            // Vertex alpha is a byte: 0.25 gives 63.75, which no byte can hold, hence the
            // tolerance of 1.
            EXPECT_NEAR(verts[0].color[3], row.expected * 255, 1);
        }
    }
}

// Hears the switches of the widget it sits on, as a slide that keeps its own home would.
struct SwitchWatcher : ComponentBase<SwitchWatcher>, OrientationListener {
    static void Describe(ComponentType<SwitchWatcher>&) {}
    // Called with the position from before the switch: leaving the label's portrait place hands
    // over (0, -300).
    void OrientationSwitched(Vector2 previousPosition) override {
        heard.push_back(previousPosition);
    }
    std::vector<Vector2> heard;
};

// A LandscapeLayout swaps in its own anchors, pivot, position, size and font size when the window
// becomes wider than tall, and the portrait values must return once it is tall again. The
// watcher's list shows how often a switch was announced along the way.
TEST(Widgets, AWindowWiderThanTallTakesTheLandscapeDesignAndGivesItBack) {
    // Both references have the proportions of the windows used, so the scale is the same across
    // and down: 540 / 720 = 960 / 1280 = 0.75 and 1280 / 1600 = 720 / 900 = 0.8.
    json canvas = Obj(
        "Canvas",
        {Comp("Canvas", {{"referenceResolution", V2({720, 1280})},
                         {"landscapeReferenceResolution", V2({1600, 900})},
                         {"expand", true}})},
        {Obj("Label", {At({0, -300}, {200, 100}), Comp("Text", {{"text", "HI"}, {"fontSize", 30}}),
                       Comp("LandscapeLayout", {{"anchorMin", V2({1, 1})},
                                                {"anchorMax", V2({1, 1})},
                                                {"pivot", V2({1, 1})},
                                                {"anchoredPosition", V2({-20, -20})},
                                                {"sizeDelta", V2({400, 80})},
                                                {"fontSize", 50}})})});
    UiTestWorld world(json{{"objects", json::array({canvas})}}.dump(), 540, 960);
    ASSERT_TRUE(world.Ok()) << world.Error();
    auto* rt = world.Get<RectTransform>("Canvas/Label");
    auto* text = world.Get<Text>("Canvas/Label");
    // Added before the Frame call below, so that frame would record a switch if the portrait
    // window caused one.
    auto* watcher = world.Find("Canvas/Label")->AddComponent<SwitchWatcher>();
    world.Frame();
    // Held by value: the switch overwrites the live fields, and the end of the test compares
    // against these.
    const RectFields portrait = rt->Fields();
    EXPECT_NEAR(rt->layout().canvasScale, 0.75f, 1e-5f) << "portrait: the 720 x 1280 design";
    EXPECT_TRUE(watcher->heard.empty()) << "a portrait window switches nothing";

    world.Resize(1280, 720);
    world.Frame();
    EXPECT_NEAR(rt->layout().canvasScale, 0.8f, 1e-5f) << "landscape: the 1600 x 900 design";
    EXPECT_EQ(rt->sizeDelta, Vector2(400, 80));
    EXPECT_EQ(text->fontSize(), 50);
    // Pinned 20 units (16 px) in from the top-right corner.
    Vector2 corner = rt->layout().toScreen.Apply(rt->rect().max());
    // With anchors and pivot at (1, 1) the rectangle's maximum corner is the pinned one, and 20
    // units at scale 0.8 are 16 px. Screen y grows upwards here, so the top edge is 720.
    EXPECT_NEAR(corner.x, 1280 - 16, 0.01f);
    EXPECT_NEAR(corner.y, 720 - 16, 0.01f);
    ASSERT_EQ(watcher->heard.size(), 1u);
    EXPECT_EQ(watcher->heard[0], Vector2(0, -300));

    world.Frame(3);
    EXPECT_EQ(watcher->heard.size(), 1u) << "one switch, not one a frame";
    world.Resize(540, 960);
    world.Frame();
    RectFields back = rt->Fields();
    EXPECT_EQ(back.anchorMin, portrait.anchorMin);
    EXPECT_EQ(back.pivot, portrait.pivot);
    EXPECT_EQ(back.anchoredPosition, portrait.anchoredPosition);
    EXPECT_EQ(back.sizeDelta, portrait.sizeDelta);
    EXPECT_EQ(text->fontSize(), 30);
    // The way back to portrait is announced too, which makes two in all.
    EXPECT_EQ(watcher->heard.size(), 2u);
}

// Setting drawnInLandscape to false takes away the panel's own image and its hit area, while its
// child label stays. The same spot is probed and the quads are counted in portrait, landscape and
// portrait again, so anything left over from either state would show.
TEST(Widgets, APanelLeftOutInLandscapeIsNeitherDrawnNorHitThereAndComesBack) {
    json canvas = Obj(
        "Canvas",
        {Comp("Canvas", {{"referenceResolution", V2({720, 1280})},
                         {"landscapeReferenceResolution", V2({1600, 900})}})},
        {Obj(
            "Panel",
            {At({0, 0}, {300, 200}), Comp("Image"),
             Comp("LandscapeLayout", {{"sizeDelta", V2({300, 200})}, {"drawnInLandscape", false}})},
            {Obj("Label", {At({0, 0}, {200, 60}), Comp("Text", {{"text", "X"}})})})});
    UiTestWorld world(json{{"objects", json::array({canvas})}}.dump(), 540, 960);
    ASSERT_TRUE(world.Ok()) << world.Error();
    // Brings the world to the given size and lays the scene out at it, so that the ray and the
    // mesh read afterwards belong to that size. Returns whether the panel itself is hit. The probe
    // is 60 px off the centre: at scale 0.75 the label reaches 22.5 px and the panel 75 px, at 0.8
    // they reach 24 and 80, so it misses the label and meets the panel both times.
    auto frame = [&](int width, int height) {
        world.Resize(width, height);
        world.Frame();
        world.ui().LayOut(world.scene(), width, height, true);
        // Above the label, on the panel.
        return world.ui().Raycast({width / 2.f, height / 2.f + 60}) == world.Find("Canvas/Panel");
    };
    // An ASSERT, because a miss in landscape proves nothing if the panel was not hit in portrait
    // either.
    ASSERT_TRUE(frame(540, 960));
    // Taken now, before the next frame rebuilds the mesh.
    const size_t portraitQuads = world.ui().mesh().QuadCount();
    EXPECT_FALSE(frame(1280, 720)) << "no panel to hit in landscape";
    EXPECT_LT(world.ui().mesh().QuadCount(), portraitQuads) << "nor drawn";
    EXPECT_GT(world.ui().mesh().QuadCount(), 0u) << "its label still is";
    EXPECT_TRUE(frame(540, 960)) << "back in portrait";
    EXPECT_EQ(world.ui().mesh().QuadCount(), portraitQuads);
}

TEST(Widgets, DrawOrderIsTreeOrder) {
    // Parent before its children, earlier siblings before later ones: later quads cover earlier.
    UiTestWorld world(CanvasScene(
        {Obj("A", {At({0, 0}, {200, 200}), Comp("Image", {{"color", "#FF0000"}})},
             {Obj("A1", {At({0, 0}, {100, 100}), Comp("Image", {{"color", "#00FF00"}})})}),
         Obj("B", {At({50, 0}, {200, 200}), Comp("Image", {{"color", "#0000FF"}})}),
         Obj("Hidden", {At({0, 0}, {50, 50}), Comp("Image")})}));
    ASSERT_TRUE(world.Ok()) << world.Error();
    // Hidden comes last in the tree; if it were drawn there would be 16 vertices, not 12.
    world.Find("Canvas/Hidden")->SetActive(false);
    world.Frame();
    const auto& v = world.ui().mesh().Vertices();
    ASSERT_EQ(v.size(), 12u) << "three quads: the hidden image draws nothing";
    // Each quad has four vertices, so q * 4 is the first one of quad q. The expected order is A,
    // its child A1, then B: depth first. Going level by level would put B before A1.
    const uint8_t expected[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int q = 0; q < 3; ++q)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(v[q * 4].color[c], expected[q][c]) << "quad " << q;
}

// Two buttons share one place, the upper one inside a group. Turning interactable off must disable
// the upper button without letting the press fall through to the one behind; letting it through is
// the job of blocksRaycasts, which this scene leaves alone.
TEST(Widgets, PressInsideNonInteractableGroupDoesNothing) {
    UiTestWorld world(
        CanvasScene({ButtonObj("Behind", {0, 0}),
                     Obj("Group", {Stretch(), Comp("CanvasGroup", {{"interactable", false}})},
                         {ButtonObj("Btn", {0, 0})})}));
    ASSERT_TRUE(world.Ok()) << world.Error();
    ClickCounter counter;
    counter.Watch(world, "Canvas/Group/Btn");
    counter.Watch(world, "Canvas/Behind");
    Button* btn = world.Get<Button>("Canvas/Group/Btn");
    // The button's own switch is still on: the group above it makes the answer false, and the
    // state is Disabled before any pointer arrives.
    EXPECT_FALSE(btn->IsInteractable());
    EXPECT_EQ(btn->state(), Selectable::State::Disabled);

    world.Tap("Canvas/Group/Btn");
    EXPECT_EQ(counter.clicks["Canvas/Group/Btn"], 0);
    EXPECT_EQ(counter.clicks["Canvas/Behind"], 0) << "the group still stops the pointer";

    // The same press with the group switched on clicks: the fixture itself is sound.
    world.Get<CanvasGroup>("Canvas/Group")->interactable = true;
    world.Frame();
    world.Tap("Canvas/Group/Btn");
    EXPECT_EQ(counter.clicks["Canvas/Group/Btn"], 1);

    // A button's own switch works the same way.
    btn->interactable = false;
    world.Frame();
    world.Tap("Canvas/Group/Btn");
    // Still 1 from the tap before; this tap added nothing.
    EXPECT_EQ(counter.clicks["Canvas/Group/Btn"], 1);
}

// A click needs its press and its release on the same button, whatever the pointer does in
// between. The count for A runs on through the three parts: 0, then 1, then 2.
TEST(Widgets, ReleaseOnAnotherButtonClicksNeither) {
    UiTestWorld world(CanvasScene({ButtonObj("A", {0, 150}), ButtonObj("B", {0, -150})}));
    ASSERT_TRUE(world.Ok()) << world.Error();
    ClickCounter counter;
    counter.Watch(world, "Canvas/A");
    counter.Watch(world, "Canvas/B");

    world.PressAndRelease("Canvas/A", "Canvas/B");
    EXPECT_EQ(counter.clicks["Canvas/A"], 0);
    EXPECT_EQ(counter.clicks["Canvas/B"], 0);

    // Pressing, wandering off and coming back before the release still clicks.
    Vector2 a = world.CenterOf("Canvas/A");
    world.Press(a);
    world.Frame();
    // isPressed tells where the held pointer is now: true on A, false over B. The press itself is
    // still remembered, or the return to A could not click.
    EXPECT_TRUE(world.Get<Button>("Canvas/A")->isPressed());
    world.Move(world.CenterOf("Canvas/B"));
    world.Frame();
    EXPECT_FALSE(world.Get<Button>("Canvas/A")->isPressed()) << "off the button it shows released";
    world.Move(a);
    world.Frame();
    world.Release(a);
    world.Frame();
    EXPECT_EQ(counter.clicks["Canvas/A"], 1);
    EXPECT_EQ(counter.clicks["Canvas/B"], 0);

    // A press and release within one frame is a click as well.
    world.Press(a);
    // Both events wait for the same Frame, so they have to be handled one after the other. Looking
    // only at the final pointer state, which is up, would lose the click.
    world.Release(a);
    world.Frame();
    EXPECT_EQ(counter.clicks["Canvas/A"], 2);
}

// The state after a release depends on the kind of pointer. A mouse is still over the button, so
// the button stays Highlighted; a finger is gone, so it returns to Normal.
TEST(Widgets, AMouseKeepsItsHoverAfterAClickALiftedFingerLeavesNone) {
    struct Case {
        PointerKind kind;
        Selectable::State afterRelease;
    };
    for (Case c : {Case{PointerKind::Mouse, Selectable::State::Highlighted},
                   Case{PointerKind::Touch, Selectable::State::Normal}}) {
        SCOPED_TRACE(c.kind == PointerKind::Mouse ? "mouse" : "finger");
        UiTestWorld world(CanvasScene({ButtonObj("Btn", {0, 0})}));
        ASSERT_TRUE(world.Ok()) << world.Error();
        ClickCounter counter;
        counter.Watch(world, "Canvas/Btn");
        Button* btn = world.Get<Button>("Canvas/Btn");
        // The button's background is the first quad drawn, so vertex 0 gives its colour; the red
        // channel is enough to tell the tints apart.
        auto tint = [&] { return world.ui().mesh().Vertices().at(0).color[0]; };
        // Read before any press, so it is the tint of the Normal state.
        const int normalTint = tint();
        Vector2 at = world.CenterOf("Canvas/Btn");
        world.Press(at, c.kind);
        world.Frame();
        EXPECT_EQ(btn->state(), Selectable::State::Pressed);
        world.Release(at, c.kind);
        world.Frame();
        EXPECT_EQ(counter.clicks["Canvas/Btn"], 1) << "either way the release clicks";
        // Further frames without input: the state has to last, not just be right on the frame of
        // the release.
        world.Frame(3);
        EXPECT_EQ(btn->state(), c.afterRelease);
        // One check covers both cases: the tint must equal the resting one for the finger and
        // differ from it for the mouse.
        EXPECT_EQ(tint() == normalTint, c.afterRelease == Selectable::State::Normal)
            << "the frame shows the state";
    }
}

TEST(Widgets, PressReachesTheTopMostWidget) {
    // Later siblings lie on top of earlier ones, children on top of their parent; hidden
    // objects and branches that let the pointer through are skipped.
    UiTestWorld world(CanvasScene({
        ButtonObj("Under", {0, 0}, {300, 300}),
        ButtonObj("Over", {0, 0}, {200, 200}),
        Obj("PassThrough", {Stretch(), Comp("CanvasGroup", {{"blocksRaycasts", false}})},
            {Obj("Veil", {Stretch(), Comp("Image", {{"color", "#00000040"}})})}),
    }));
    ASSERT_TRUE(world.Ok()) << world.Error();
    ClickCounter counter;
    counter.Watch(world, "Canvas/Under");
    counter.Watch(world, "Canvas/Over");
    // At the shared centre lie, from the top, the veil, Over with its label, and Under. The veil
    // is passed by because its group does not block rays.
    world.Tap("Canvas/Over");
    EXPECT_EQ(counter.clicks["Canvas/Over"], 1) << "a click on its label reaches the button";
    EXPECT_EQ(counter.clicks["Canvas/Under"], 0);

    world.Find("Canvas/Over")->SetActive(false);
    world.Frame();
    // The middle of the 540 x 960 window, where both buttons are centred.
    Vector2 centre{270, 480};
    world.Press(centre);
    world.Release(centre);
    world.Frame();
    EXPECT_EQ(counter.clicks["Canvas/Under"], 1) << "hidden widgets take no input";

    // An image without a control above it still stops the pointer.
    world.Get<CanvasGroup>("Canvas/PassThrough")->blocksRaycasts = true;
    world.Frame();
    world.Press(centre);
    world.Release(centre);
    world.Frame();
    // The veil is now the topmost hit and has no control on itself or above it in the tree. The
    // press ends there instead of searching further down, and the count stays at 1.
    EXPECT_EQ(counter.clicks["Canvas/Under"], 1);
}

// Both controls run onValueChanged with the new value. The lists record each call, so the sizes
// checked along the way prove that nothing extra was reported, not only that the last value is
// right.
TEST(Widgets, ToggleAndSliderReportTheirNewValues) {
    UiTestWorld world(CanvasScene({
        Obj("Sound", {At({0, 200}, {80, 80}), Comp("Toggle")},
            {Obj("Background", {Stretch(), Comp("Image", {{"sprite", "RoundedRect"}})},
                 {Obj("Checkmark", {Stretch(), Comp("Image", {{"sprite", "Check"}})})})}),
        Obj("Music",
            {At({0, -100}, {400, 40}), Comp("Image", {{"color", "#FFFFFF40"}}),
             Comp("Slider", {{"value", 0.5}})},
            {Obj("Fill Area", {Stretch()}, {Obj("Fill", {Stretch(), Comp("Image")})}),
             Obj("Handle Slide Area", {Stretch()},
                 {Obj("Handle", {At({0, 0}, {40, 40}), Comp("Image", {{"sprite", "Circle"}})})})}),
    }));
    ASSERT_TRUE(world.Ok()) << world.Error();
    Toggle* toggle = world.Get<Toggle>("Canvas/Sound");
    std::vector<bool> toggled;
    toggle->onValueChanged.AddListener([&](bool on) { toggled.push_back(on); });
    Image* check = world.Get<Image>("Canvas/Sound/Background/Checkmark");
    // The toggle starts on, so the first tap reports false and the second true.
    EXPECT_FALSE(check->hiddenByControl());
    world.Tap("Canvas/Sound");
    world.Tap("Canvas/Sound");
    EXPECT_EQ(toggled, (std::vector<bool>{false, true}));
    world.Tap("Canvas/Sound");
    world.Frame();
    // Three taps from on leave it off.
    EXPECT_TRUE(check->hiddenByControl()) << "the check mark goes with the state";
    // The second argument switches the event off: the toggle goes back to on while the list keeps
    // its three entries.
    toggle->SetIsOn(true, false);
    EXPECT_EQ(toggled.size(), 3u) << "a silent set runs no event";

    Slider* slider = world.Get<Slider>("Canvas/Music");
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The slider spans x 70..470 on screen; a tap three quarters along sets 0.75.
    Vector2 at{70 + 300, 480 + 100};
    // Pointer y grows downwards while canvas y grows upwards, so the slider at -100 is met at 480
    // + 100 = 580. The press alone sets the value, before any release.
    world.Press(at);
    world.Frame();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 0.75f, 0.01f);
    // Dragging past the start clamps to the minimum.
    world.Move({20, 580});
    world.Frame();
    world.Release({20, 580});
    world.Frame();
    // The slider starts at x 70, so x 20 gives a negative share, which becomes 0. The release at
    // the same point changes nothing and adds no entry.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1], 0.f);
    // Fill and handle are placed through their anchors, as a share of the parent's width: at 0 the
    // fill ends where it begins and the handle stands at the start.
    EXPECT_EQ(world.Get<RectTransform>("Canvas/Music/Fill Area/Fill")->anchorMax.x, 0.f);
    EXPECT_EQ(world.Get<RectTransform>("Canvas/Music/Handle Slide Area/Handle")->anchorMin.x, 0.f);

    // The value is 0 here and fits the new range, so changing the range adds no entry; the third
    // one comes from the press below.
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    world.Press({70 + 130, 580});  // 0.325 of the way: 3.25 rounds to 3
    world.Release({70 + 130, 580});
    world.Frame();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[2], 3.f);
}

// valueText names a child whose Text shows the value as a percentage. The value is changed by the
// scene, by dragging and from code, and the text must follow even where no event runs, so it
// cannot depend on onValueChanged alone.
TEST(Widgets, SliderValueTextFollowsTheValueHoweverItIsSet) {
    UiTestWorld world(CanvasScene({
        Obj("Music",
            {At({0, -100}, {400, 40}), Comp("Image", {{"color", "#FFFFFF40"}}),
             Comp("Slider", {{"value", 0.6}, {"valueText", "Value"}})},
            {Obj("Handle Slide Area", {Stretch()},
                 {Obj("Handle", {At({0, 0}, {40, 40}), Comp("Image", {{"sprite", "Circle"}})})}),
             Obj("Value", {At({0, 60}, {200, 50}), Comp("Text", {{"text", "?"}})})}),
    }));
    ASSERT_TRUE(world.Ok()) << world.Error();
    Slider* slider = world.Get<Slider>("Canvas/Music");
    Text* shown = world.Get<Text>("Canvas/Music/Value");
    EXPECT_EQ(shown->text(), "60%") << "the scene's value, from the first frame";

    // Dragged along, the text moves with the handle on the same frames.
    world.Press({70 + 100, 580});
    world.Frame();
    EXPECT_EQ(shown->text(), "25%");
    // The press at 100 of the slider's 400 px gave 25%; 398 of them are 99.5%, which rounds up.
    world.Move({70 + 398, 580});
    world.Frame();
    EXPECT_EQ(shown->text(), "100%") << "rounded to a whole percent";
    // The slider starts at x 70, so this point lies well before it.
    world.Move({0, 580});
    world.Frame();
    EXPECT_EQ(shown->text(), "0%") << "clamped with the value";
    world.Release({0, 580});
    world.Frame();

    // Set from code, silently or not, and on another range: a share of the range.
    struct Case {
        float min, max, value;
        bool notify;
        const char* text;
    };
    // The share is (value - min) / (max - min): 2.5 on 0..10 is 25%, and 0 on -1..1 is 1 / 2 =
    // 50%. At 0.996 the text already says 100% although the value is below the maximum.
    for (Case c : {Case{0, 1, 0.333f, false, "33%"}, Case{0, 1, 0.996f, true, "100%"},
                   Case{0, 10, 2.5f, false, "25%"}, Case{-1, 1, 0, true, "50%"}}) {
        // The range goes in before the value, so that SetValue works against the new limits: 2.5
        // would not fit the 0..1 of the case before it.
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->SetValue(c.value, c.notify);
        world.Frame();
        EXPECT_EQ(shown->text(), c.text) << c.value << " of " << c.min << ".." << c.max;
    }
}

// The scene shared by the input field tests. The InputField gets no settings; the tests expect the
// typed text in its Text child and the Placeholder hidden while there is some. Elsewhere is a
// second control, for leaving the field with a tap.
std::string InputScene() {
    return CanvasScene({
        Obj("Field",
            {At({0, 100}, {400, 70}),
             Comp("Image", {{"sprite", "RoundedRect"}, {"imageType", "Sliced"}}),
             Comp("InputField")},
            {Obj("Text",
                 {Stretch(), Comp("Text", {{"alignment", "MiddleLeft"}, {"fontSize", 30}})}),
             Obj("Placeholder",
                 {Stretch(), Comp("Text", {{"text", "TYPE HERE"}, {"fontSize", 30}})})}),
        ButtonObj("Elsewhere", {0, -200}),
    });
}

// Two hard inputs for the shown text: markup, which must appear letter by letter instead of being
// applied, and a line too long for the box, which must show its end, where typing goes on.
TEST(Widgets, AnInputFieldShowsWhatIsTypedAsTypedAndKeepsItsEndInTheBox) {
    UiTestWorld world(InputScene());
    ASSERT_TRUE(world.Ok()) << world.Error();
    InputField* field = world.Get<InputField>("Canvas/Field");
    Text* shown = world.Get<Text>("Canvas/Field/Text");
    auto* box = world.Get<RectTransform>("Canvas/Field/Text");
    world.Tap("Canvas/Field");
    ASSERT_TRUE(field->isFocused());
    // The long line has to come last, because the check after the loop reads what the last case
    // leaves behind.
    struct Case {
        const char* what;
        std::string typed;
    } cases[] = {
        {"markup", "<b>x</b><color=red>y</color>"},
        {"a line longer than the box", std::string(40, 'W') + " THE END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The field stays focused through the loop, so emptying it is enough before the next case
        // is typed.
        field->SetText("");
        world.Frame();
        world.Type(c.typed);
        world.Frame(2);
        EXPECT_EQ(field->text(), c.typed) << "the field keeps all of it";
        const std::string& s = shown->text();
        ASSERT_FALSE(s.empty());
        // Compares the shown string with an equally long tail of the typed one. If nothing was
        // cut, that tail is the whole string, so one check serves both cases.
        EXPECT_EQ(c.typed.substr(c.typed.size() - s.size()), s) << "it shows the end";
        // Every character is drawn as itself: one glyph a character but the blanks.
        size_t visible = std::count_if(s.begin(), s.end(), [](char ch) { return ch != ' '; });
        // If the markup were applied, its tags would make no glyphs and the count would fall
        // short.
        EXPECT_EQ(shown->laidOut().glyphs.size(), visible);
        const Rect r = box->rect();
        const float pad = 0.25f * shown->fontSize();  // a glyph's quad reaches past its ink
        for (const engine::LaidGlyph& q : shown->laidOut().glyphs) {
            EXPECT_GE(q.x0, r.x - pad) << "nothing runs out of the box on the left";
            EXPECT_LE(q.x1, r.xMax() + pad) << "nor on the right";
        }
    }
    EXPECT_LT(shown->text().size(), field->text().size()) << "the long line was cut";
}

// One field goes through three edits that end in different ways: Return, DeactivateInputField and
// a tap on another control. Only the first counts as a submit. Typing before the first edit and
// after the end of one must leave the text alone.
TEST(Widgets, InputFieldEndsItsEditWithTheTypedText) {
    UiTestWorld world(InputScene());
    ASSERT_TRUE(world.Ok()) << world.Error();
    InputField* field = world.Get<InputField>("Canvas/Field");
    auto* trigger = world.Find("Canvas/Field")->AddComponent<EventTrigger>();
    int selects = 0;
    // Counts selections by tap and from code alike. The 3 expected further down is the first tap,
    // ActivateInputField and the last tap.
    trigger->AddListener(EventTriggerType::Select, [&](const PointerEventData& e) {
        ++selects;
        EXPECT_EQ(e.target, world.Find("Canvas/Field"));
    });
    std::vector<std::string> ended;
    std::vector<bool> submitted;
    // endedWithSubmit is read inside the listener, so it has to be set before the event runs. The
    // two lists grow together: submitted[i] tells how the edit behind ended[i] came to its end.
    field->onEndEdit.AddListener([&](const std::string& t) {
        ended.push_back(t);
        submitted.push_back(field->endedWithSubmit());
    });

    world.Type("ignored");  // nothing is selected yet
    world.Frame();
    EXPECT_EQ(field->text(), "");

    world.Tap("Canvas/Field");
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(selects, 1) << "selecting the field runs its select trigger";
    EXPECT_TRUE(Input::textInputActive()) << "the platform's text input is on";
    world.Type("CHEAT");
    world.Frame();
    // CHEAT loses its T before the rest is appended, so keys and text have to be taken in the
    // order given.
    world.Key(Key::Backspace);
    world.Type(" fals\xC3\xA9");  // UTF-8 arrives as typed
    world.Frame();
    EXPECT_EQ(field->text(), "CHEA fals\xC3\xA9");
    // Removing one byte would leave a broken UTF-8 sequence at the end. No Frame follows: the key
    // has taken effect by the time Key returns.
    world.Key(Key::Backspace);  // removes the whole two-byte character
    EXPECT_EQ(field->text(), "CHEA fals");
    EXPECT_TRUE(world.Get<Text>("Canvas/Field/Placeholder")->hiddenByControl());
    EXPECT_EQ(world.Get<Text>("Canvas/Field/Text")->text(), "CHEA fals");
    EXPECT_TRUE(ended.empty());

    // The listener has run when Key returns. The focus and the platform's text input go off with
    // the edit.
    world.Key(Key::Return);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "CHEA fals");
    EXPECT_TRUE(submitted[0]) << "ended with Return";
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputActive());
    world.Type("x");
    world.Frame();
    EXPECT_EQ(field->text(), "CHEA fals") << "no typing after the edit ended";

    // Started from code, it takes the selection and the typing.
    field->ActivateInputField();
    // Starting from code selects the object as a tap does and runs the select trigger a second
    // time. The text already there is kept, so the next character lands at its end.
    EXPECT_EQ(world.ui().selectedObject(), world.Find("Canvas/Field"));
    world.Type("!");
    world.Frame();
    EXPECT_EQ(field->text(), "CHEA fals!");
    // Ends the edit and runs the listener, but not as a submit.
    field->DeactivateInputField();
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_FALSE(submitted[1]);
    // Without a selection the next tap is a new one. The lists are emptied after this call, so the
    // last part counts from zero.
    world.ui().SetSelected(nullptr);
    ended.clear();
    submitted.clear();

    // Tapping it again selects it afresh; leaving it for another control ends the edit too.
    world.Tap("Canvas/Field");
    EXPECT_EQ(selects, 3);
    // The tap takes the selection away from the field, and that ends the edit.
    world.Tap("Canvas/Elsewhere");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(submitted[0]) << "ended by leaving the field";
}

// The select listener opens the keyboard when the tap selects the field, and Return finishes it.
// The order is the point: the keyboard has to be Done before onEndEdit runs, because the listener
// asks it there how the edit ended.
TEST(Widgets, TouchKeyboardReportsTheDoneKey) {
    UiTestWorld world(InputScene());
    ASSERT_TRUE(world.Ok()) << world.Error();
    InputField* field = world.Get<InputField>("Canvas/Field");
    // Filled by the listener and held by the test, so the status can still be read after the edit
    // is over.
    std::shared_ptr<TouchKeyboard> keyboard;
    world.Find("Canvas/Field")
        ->AddComponent<EventTrigger>()
        ->AddListener(EventTriggerType::Select,
                      [&](const PointerEventData&) { keyboard = TouchKeyboard::Open(); });
    // Stays false if no keyboard was opened: the listener checks the pointer before it asks.
    bool doneSeen = false;
    field->onEndEdit.AddListener(
        [&](const std::string&) { doneSeen = keyboard && keyboard->done(); });

    world.Tap("Canvas/Field");
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(keyboard->status(), TouchKeyboard::Status::Visible);
    world.Type("clr");
    world.Key(Key::Return);  // the done key arrives as Return
    EXPECT_TRUE(doneSeen) << "the end-of-edit listener sees the keyboard finished with done";
    EXPECT_EQ(keyboard->status(), TouchKeyboard::Status::Done);
}

// A button's state has to show in the mesh. The resting position and colour are taken first, and
// the pressed, released and disabled frames are judged by them or by plain opacity.
TEST(Widgets, PressedButtonSinksAndDisabledButtonLooksDisabled) {
    UiTestWorld world(CanvasScene({ButtonObj("Btn", {0, 0})}));
    ASSERT_TRUE(world.Ok()) << world.Error();
    Button* btn = world.Get<Button>("Canvas/Btn");
    // Looks at the vertices of the background and the label together, so the result is the lowest
    // edge of the whole drawing. The start value lies far above the screen, so the first vertex
    // replaces it. Mesh y grows upwards: sinking makes the minimum smaller.
    auto lowestY = [&] {
        float y = 1e9f;
        for (const UiVertex& v : world.ui().mesh().Vertices()) y = std::min(y, v.y);
        return y;
    };
    auto backgroundColour = [&] { return world.ui().mesh().Vertices().at(0).color[0]; };
    float restY = lowestY();
    int restColour = backgroundColour();
    world.Press(world.CenterOf("Canvas/Btn"));
    world.Frame();
    EXPECT_EQ(btn->state(), Selectable::State::Pressed);
    // The canvas scale is 1 in this window, so pressedSink in units is the same number of pixels.
    EXPECT_NEAR(lowestY(), restY - btn->pressedSink, 0.01f) << "the whole button sinks";
    EXPECT_LT(backgroundColour(), restColour) << "and darkens";
    world.Release(world.CenterOf("Canvas/Btn"));
    world.Frame();
    EXPECT_NEAR(lowestY(), restY, 0.01f);

    btn->interactable = false;
    world.Frame();
    const UiVertex& v = world.ui().mesh().Vertices().at(0);
    // 255 is opaque, so a limit of 200 asks for a visible fade without fixing the exact tint.
    EXPECT_LT(v.color[3], 200) << "a disabled button fades";
}

// layoutCount goes up each time a text is laid out. A new string or a new box size costs a layout;
// steady frames, an equal string, a move or a change to the neighbour do not. The count for A runs
// 1, 2, 2, 3, while B stays at 1.
TEST(Widgets, ChangingATextLaysOutOnlyThatText) {
    UiTestWorld world(
        CanvasScene({Obj("A", {At({0, 100}, {300, 60}), Comp("Text", {{"text", "ONE"}})}),
                     Obj("B", {At({0, -100}, {300, 60}), Comp("Text", {{"text", "TWO"}})})}));
    ASSERT_TRUE(world.Ok()) << world.Error();
    Text* a = world.Get<Text>("Canvas/A");
    Text* b = world.Get<Text>("Canvas/B");
    world.Frame(3);
    EXPECT_EQ(a->layoutCount(), 1) << "a steady text is laid out once";
    a->SetText("ONE MORE");
    world.Frame();
    EXPECT_EQ(a->layoutCount(), 2);
    EXPECT_EQ(b->layoutCount(), 1);
    a->SetText("ONE MORE");                                          // the same text again
    world.Get<RectTransform>("Canvas/A")->anchoredPosition.y = 150;  // moving needs no layout
    world.Frame();
    EXPECT_EQ(a->layoutCount(), 2);
    world.Get<RectTransform>("Canvas/A")->sizeDelta.x = 200;  // resizing does
    world.Frame();
    EXPECT_EQ(a->layoutCount(), 3);
}

// The listener hides the branch holding the very button whose click is being delivered. The widget
// system must get through that and must not stay bound to the hidden button, or the next tap would
// not reach Other.
TEST(Widgets, ListenersMayHideTheirOwnScreen) {
    UiTestWorld world(CanvasScene(
        {Obj("Screen", {Stretch()}, {ButtonObj("Close", {0, 0})}), ButtonObj("Other", {0, -300})}));
    ASSERT_TRUE(world.Ok()) << world.Error();
    ClickCounter counter;
    counter.Watch(world, "Canvas/Other");
    world.Get<Button>("Canvas/Screen/Close")->onClick.AddListener([&] {
        world.Find("Canvas/Screen")->SetActive(false);
    });
    world.Tap("Canvas/Screen/Close");
    EXPECT_FALSE(world.Find("Canvas/Screen")->activeSelf());
    world.Tap("Canvas/Other");
    EXPECT_EQ(counter.clicks["Canvas/Other"], 1);
}

TEST(Widgets, APanelFittedToItsTextGrowsAndShrinksWithIt) {
    // The text keeps 20 units from the sides and 30 from the top and the foot of the panel.
    json inset = Stretch();
    // On stretched anchors sizeDelta is added to the parent's size: the text is 400 - 40 = 360
    // wide and as high as the panel less 60.
    inset["sizeDelta"] = V2({-40, -60});
    // Made before the world, so that messages from loading are caught too.
    LogCapture log;
    UiTestWorld world(CanvasScene({
        Obj("Card", {At({0, 0}, {400, 50}), Comp("Image"), Comp("FitToText", {{"minHeight", 90}})},
            {Obj("Text", {inset, Comp("Text", {{"fontSize", 30}})})}),
        Obj("Loose", {At({0, 300}, {400, 50}), Comp("FitToText")},
            {Obj("Text", {At({0, 0}, {360, 40}), Comp("Text", {{"text", "A"}})})}),
    }));
    ASSERT_TRUE(world.Ok()) << world.Error();
    Text* text = world.Get<Text>("Canvas/Card/Text");
    RectTransform* card = world.Get<RectTransform>("Canvas/Card");
    RectTransform* textRect = world.Get<RectTransform>("Canvas/Card/Text");
    struct Case {
        const char* words;
        int lines;
    };
    float lineHeight = 0;
    // The order matters: the four-line case needs the line height measured by a one-line case
    // before it, and going back to one line shows that the panel shrinks again. An empty text
    // still counts as one line.
    for (Case c : {Case{"ONE LINE", 1}, Case{"A TEXT THAT WRAPS ONTO TWO LINES", 2},
                   Case{"ONE\nTWO\nTHREE\nFOUR", 4}, Case{"SHORT AGAIN", 1}, Case{"", 1}}) {
        SCOPED_TRACE(c.words);
        text->SetText(c.words);
        world.Frame();
        const TextLayoutResult& laid = text->laidOut();
        EXPECT_EQ(laid.lineCount, c.lines);
        if (c.lines == 1) lineHeight = laid.extent.y;
        // The padding is 30 above and 30 below. Because of minHeight 90 the text's own height
        // cannot fall under 90 - 60 = 30, which the check after the panel's allows for.
        const float wanted = std::max(90.f, laid.extent.y + 60);
        EXPECT_NEAR(card->rect().height, wanted, 0.01f) << "its lines plus the padding";
        EXPECT_NEAR(textRect->rect().height, std::max(laid.extent.y, 30.f), 0.01f);
        if (c.lines == 4) {
            EXPECT_NEAR(card->rect().height, 4 * lineHeight + 60, 0.5f);
        }
        // Glyph quads carry a little room for the outline past the line's box.
        for (const LaidGlyph& q : laid.glyphs) {
            EXPECT_GE(q.y0, textRect->rect().y - 2) << "no line below the text's foot";
            EXPECT_LE(q.y1, textRect->rect().y + textRect->rect().height + 2);
        }
    }
    // Fitting needs the text's height, so this also shows that the panel does not measure it anew
    // on each frame.
    const int measures = text->layoutCount();
    world.Frame(5);
    EXPECT_EQ(text->layoutCount(), measures) << "an unchanged text is not laid out again";

    // One message after more than ten frames. Loose holds a text of fixed height, so there is
    // nothing to fit and its 50 units stay.
    EXPECT_EQ(log.Count("FitToText on \"Canvas/Loose\": cannot fit \"Text\": its rectangle does "
                        "not stretch with the panel's height; the panel keeps its size"),
              1);
    EXPECT_EQ(world.Get<RectTransform>("Canvas/Loose")->rect().height, 50.f);
}

// A faulty value costs a log message, not the widget. Bare, which has no rectangle to draw in, is
// reported as well and does not stop the others.
TEST(Widgets, BadWidgetValuesAreLoggedAndDrawnAnyway) {
    LogCapture log;
    UiTestWorld world(CanvasScene({
        Obj("Img", {At({0, 0}, {50, 50}),
                    Comp("Image", {{"sprite", "NoSuchSprite"}, {"imageType", "Stretchy"}})}),
        Obj("Txt",
            {At({0, 100}, {300, 50}), Comp("Text", {{"text", "HI"}, {"alignment", "Sideways"}})}),
        Obj("Bare", {Comp("Image")}),
    }));
    ASSERT_TRUE(world.Ok()) << world.Error();
    // Extra frames give a repeated message the chance to appear; the counts below must still be 1.
    world.Frame(2);
    EXPECT_EQ(log.Count("Image on \"Canvas/Img\": no sprite named \"NoSuchSprite\""), 1);
    EXPECT_EQ(log.Count("Image on \"Canvas/Img\": unknown imageType \"Stretchy\""), 1);
    EXPECT_EQ(log.Count("Text on \"Canvas/Txt\": unknown alignment \"Sideways\""), 1);
    EXPECT_EQ(log.Count("Widget \"Canvas/Bare\" has no RectTransform"), 1)
        << "logged once, not every frame";
    EXPECT_GE(world.ui().mesh().QuadCount(), 3u) << "the image and the text still draw";
}

// The atlas and font made in the background since the program started give the same widgets,
// to the byte, as those made when the widget system is; a font that cannot be read that way
// leaves the text undrawn, as it would otherwise, and nothing else.
TEST(Widgets, AtlasAndFontLoadedInTheBackgroundDrawTheSame) {
    // The button can be drawn without a font, while its label and the title cannot; the last part
    // of the test relies on that difference.
    UiTestWorld w(
        CanvasScene({ButtonObj("Play", {0, 100}),
                     Obj("Title", {At({0, -200}, {400, 80}),
                                   Comp("Text", {{"text", "PLOVARN"}, {"fontSize", 48}})})}));
    ASSERT_TRUE(w.Ok()) << w.Error();
    w.ui().LayOut(w.scene(), 540, 960, true);
    // A copy of what the ordinary widget system makes, the measure for the preloaded one.
    const std::vector<UiVertex> made = w.ui().mesh().Vertices();

    // A second UiSystem lays out the same scene. With awaitFont set, its single LayOut call must
    // already have the font, or it would come out with fewer quads.
    UiSystemOptions o;
    o.draw = false;
    o.preload = std::make_shared<UiAssetLoad>(PLOVARN_TEST_FONT);
    o.awaitFont = true;
    UiSystem preloaded(o);
    preloaded.LayOut(w.scene(), 540, 960, true);
    const std::vector<UiVertex>& loaded = preloaded.mesh().Vertices();
    ASSERT_EQ(loaded.size(), made.size());
    // memcmp reads made.size() vertices from both sides, which the size check above makes valid.
    // No tolerance is given: positions and colours must agree bit for bit.
    EXPECT_EQ(std::memcmp(loaded.data(), made.data(), made.size() * sizeof(UiVertex)), 0);
    // Equal quads would still show different pictures if the atlas behind them differed.
    EXPECT_EQ(preloaded.atlas().Pixels(), w.ui().atlas().Pixels());

    // The other options stay as they were, so awaitFont now meets a font that cannot come: LayOut
    // has to return all the same.
    o.preload = std::make_shared<UiAssetLoad>("/nonexistent/font.ttf");
    UiSystem fontless(o);
    fontless.LayOut(w.scene(), 540, 960, true);
    EXPECT_EQ(fontless.font(), nullptr);
    EXPECT_GT(fontless.mesh().QuadCount(), 0u) << "the button is drawn";
    EXPECT_LT(fontless.mesh().QuadCount(), w.ui().mesh().QuadCount()) << "its words are not";
}

}  // namespace
}  // namespace engine
