// SPDX-License-Identifier: MIT
// The screens' layout in a portrait and a landscape window: on every screen each shown control
// and text lies on screen and on its panel, and no text runs past its own box; and a window that
// turns from one shape to the other switches the layout while the game runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LandscapeLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/GameRig.h"
#include "tests/support/LocalHttpServer.h"

using namespace engine;

namespace {

constexpr const char* kRoot = "Canvas/AllParent/";

// A laid-out widget's bounding box in screen pixels.
struct PixelBox {
    float x0, y0, x1, y1;
    bool Inside(const PixelBox& o, float slack) const {
        return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
    }
};

PixelBox BoxOf(const RectLayout& l, const Rect& r) {
    PixelBox b{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vector2 c : {r.min(), r.max(), Vector2{r.x, r.yMax()}, Vector2{r.xMax(), r.y}}) {
        Vector2 p = l.toScreen.Apply(c);
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
    return b;
}

PixelBox BoxOf(const RectTransform& rt) { return BoxOf(rt.layout(), rt.rect()); }

// Where a laid-out block of text of `extent` sits in its box `r`, as the text's alignment puts it.
Rect TextBlock(const Rect& r, Vector2 extent, TextAnchor a) {
    int vertical = static_cast<int>(a) / 3, horizontal = static_cast<int>(a) % 3;
    float x = horizontal == 0   ? r.x
              : horizontal == 1 ? r.center().x - extent.x / 2
                                : r.xMax() - extent.x;
    float y = vertical == 0   ? r.yMax() - extent.y
              : vertical == 1 ? r.center().y - extent.y / 2
                              : r.y;
    return {x, y, extent.x, extent.y};
}

struct Window {
    const char* name;
    int width, height;
};
// A phone held upright, a wide desktop window, and a 4:3 one (a taller landscape canvas).
const Window kWindows[] = {{"Portrait540x960", 540, 960},
                           {"Landscape1280x720", 1280, 720},
                           {"Landscape1024x768", 1024, 768}};

void Settle(GameRig& rig, int extraFrames = 0) {
    rig.FramesUntil([&] { return rig.MenuAtRest() && !MainScript::bAnimateGui; }, 900);
    rig.Frames(extraFrames + 1);
}

void Show(GameRig& rig, SCREENS s) {
    rig.game().SwitchScreen(s);
    Settle(rig);
}

// A game started afresh from the main menu.
void Play(GameRig& rig, GAME_MODES mode, int level) {
    if (rig.game().curScreen != SCREENS::MainMenu) Show(rig, SCREENS::MainMenu);
    rig.StartGame(mode, level);
    Settle(rig);
}

void EndTheGame(GameRig& rig) {
    MainScript& g = rig.game();
    Play(rig, GAME_MODES::TEN_SHOTS, 1);
    g.TS_shotsLeft = 0;
    g.readyToShoot = false;
    g.HandleShotMissed();
    // The buttons fade in a moment after the box has come down.
    Settle(rig, 180);
}

struct ScreenCase {
    const char* name;
    std::function<void(GameRig&)> reach;
    const char* screen;  // the branch below Canvas/AllParent that is checked
    const char* panel;   // its panel, or "" when its controls stand on their own
    // Where the controls and texts that must lie on the panel are; "" for the whole panel.
    const char* onPanel = "";
};

const ScreenCase kScreens[] = {
    {"main menu", [](GameRig& r) { Settle(r); }, "MainMenu", ""},
    {"mode choice", [](GameRig& r) { Show(r, SCREENS::ModeSelect); }, "ModeSelect",
     "ModeSelect/Group"},
    {"about", [](GameRig& r) { Show(r, SCREENS::About); }, "About", "About/TextGroup"},
    {"settings", [](GameRig& r) { Show(r, SCREENS::Settings); }, "Settings", "Settings/BG"},
    {"statistics", [](GameRig& r) { Show(r, SCREENS::Stats); }, "Stats", "Stats/Group"},
    {"console", [](GameRig& r) { Show(r, SCREENS::Console); }, "Console", "Console/BG/Group"},
    {"score bar, 3 lives", [](GameRig& r) { Play(r, GAME_MODES::THREE_LIVES, 2); }, "InGame/TopBar",
     "InGame/TopBar"},
    {"score bar, in a row", [](GameRig& r) { Play(r, GAME_MODES::IN_A_ROW, 2); }, "InGame/TopBar",
     "InGame/TopBar"},
    {"score bar, 10 shots", [](GameRig& r) { Play(r, GAME_MODES::TEN_SHOTS, 2); }, "InGame/TopBar",
     "InGame/TopBar"},
    {"tutorial",
     [](GameRig& r) {
         r.game().tutorialActive = true;
         Play(r, GAME_MODES::THREE_LIVES, 1);
         r.game().tutorialActive = false;
     },
     "InGame/Tutorial", "InGame/Tutorial/Screen0"},
    {"pause",
     [](GameRig& r) {
         Play(r, GAME_MODES::THREE_LIVES, 1);
         Show(r, SCREENS::Pause);
     },
     "Pause", "Pause/Box", "Pause"},
    {"game over", EndTheGame, "GameOver", "GameOver/Box"},
    {"message box",
     [](GameRig& r) {
         r.game().AskCloseGame();
         Settle(r);
     },
     "MessageBox/Box", "MessageBox/Box"},
    {"rate prompt", [](GameRig& r) { Show(r, SCREENS::RateGameMsg); }, "RateGameMsg/BG/Box",
     "RateGameMsg/BG/Box"},
};

bool Below(const GameObject& o, const GameObject* branch) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == branch) return true;
    return false;
}

// Texts inside an input field scroll and clip by design; everything else must fit.
bool InInputField(const GameObject& o) {
    return o.parent() && o.parent()->GetComponent<InputField>() != nullptr;
}

// Checks the screen `c` shows now in `window`; its paths are below `root`.
void ExpectLaidOutWell(GameRig& rig, const Window& window, const ScreenCase& c,
                       const std::string& under = kRoot) {
    Scene& scene = *rig.engine().scene();
    GameObject* root = scene.Find(under + c.screen);
    ASSERT_TRUE(root && root->activeInHierarchy()) << c.screen << " is not shown";
    GameObject* panel = *c.panel ? scene.Find(under + c.panel) : nullptr;
    GameObject* onPanel = *c.onPanel ? scene.Find(under + c.onPanel) : panel;
    const Font* font = rig.engine().GetSystem<UiSystem>()->font();
    ASSERT_TRUE(font);
    const PixelBox screen{0, 0, float(window.width), float(window.height)};
    const PixelBox panelBox = panel ? BoxOf(*panel->GetComponent<RectTransform>()) : screen;

    int shown = 0;
    std::vector<GameObject*> todo{root};
    while (!todo.empty()) {
        GameObject* w = todo.back();
        todo.pop_back();
        for (size_t i = 0; i < w->ChildCount(); ++i)
            if (w->Child(i)->activeSelf()) todo.push_back(w->Child(i));
        auto* rt = w->GetComponent<RectTransform>();
        if (!rt || rt->layout().alpha < 0.01f) continue;
        auto* control = w->GetComponent<Selectable>();
        auto* text = w->GetComponent<Text>();
        bool shownControl = control && control->enabled();
        bool shownText = text && text->enabled() && !text->text().empty() && !InInputField(*w);
        if (!shownControl && !shownText) continue;
        ++shown;
        // A control by its rectangle, a text by the block of its lines (its box may be wider).
        Rect r = rt->rect();
        const TextLayoutResult* laid = shownText ? &text->EnsureLayout(*font, r) : nullptr;
        PixelBox box =
            laid ? BoxOf(rt->layout(), TextBlock(r, laid->extent, text->alignment())) : BoxOf(*rt);
        EXPECT_TRUE(box.Inside(screen, 1)) << w->Path() << " leaves the screen";
        if (onPanel && Below(*w, onPanel)) {
            EXPECT_TRUE(box.Inside(panelBox, 1)) << w->Path() << " leaves its panel " << c.panel;
        }
        if (!laid) continue;
        // The text as laid out in its own box: a line wider than the box (a word too long, or
        // a line that may not wrap) or more lines than the box holds show here. The font's
        // full height (ascent to descent) may reach a little past a tight box.
        EXPECT_LE(laid->extent.x, r.width + 1) << w->Path() << ": \"" << text->text() << "\"";
        EXPECT_LE(laid->extent.y, r.height + 0.15f * text->fontSize())
            << w->Path() << ": \"" << text->text() << "\" in " << laid->lineCount << " lines";
    }
    EXPECT_GT(shown, 0) << "nothing shown on " << c.screen;
}

class ScreenLayout : public testing::TestWithParam<Window> {};

TEST_P(ScreenLayout, EveryScreenKeepsItsControlsAndTextsOnScreenOnItsPanelAndInTheirBoxes) {
    const Window& window = GetParam();
    GameRig::Options o;
    o.width = window.width;
    o.height = window.height;
    GameRig rig(o);
    rig.game().tutorialActive = false;
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        c.reach(rig);
        ExpectLaidOutWell(rig, window, c);
    }
}

TEST_P(ScreenLayout, TheFirstLoadingOverlayAndTheConsentNoticeKeepThemToo) {
    const Window& window = GetParam();
    LocalHttpServer server(LocalHttpServer::Reply(200, "true"));  // consent is to be asked
    GameRig::Options o;
    o.width = window.width;
    o.height = window.height;
    o.consentUrl = server.BaseUrl();
    o.untilOverlayGone = false;
    GameRig rig(o);
    MainScript& g = rig.game();
    const std::string overlay = "FirstLoadingParent/CanvasFirstLoading/";
    rig.Frames(60);
    ExpectLaidOutWell(rig, window, {"loading", nullptr, "LoadingGroup", ""}, overlay);
    ASSERT_TRUE(rig.FramesUntil([&] { return g.firstLoadingConsentGroup->activeSelf(); }, 600));
    rig.Frames(1);
    ExpectLaidOutWell(rig, window, {"consent", nullptr, "ConsentGroup", "ConsentGroup/Box"},
                      overlay);
    ExpectLaidOutWell(rig, window, {"the name above it", nullptr, "Name", ""}, overlay);
}

INSTANTIATE_TEST_SUITE_P(BothOrientations, ScreenLayout, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<Window>& info) {
                             return std::string(info.param.name);
                         });

// The placement a widget has now, in canvas units, and its label's size.
struct Placement {
    Vector2 anchorMin, anchorMax, position, size;
    float font;
    bool operator==(const Placement&) const = default;
};

Placement PlacementOf(GameObject& o) {
    auto* rt = o.GetComponent<RectTransform>();
    Text* label = o.Find("Text") ? o.Find("Text")->GetComponent<Text>() : nullptr;
    return {rt->anchorMin, rt->anchorMax, rt->anchoredPosition, rt->sizeDelta,
            label ? label->fontSize() : 0.f};
}

TEST(ScreenLayoutSwitch, TurningTheWindowSwitchesTheLayoutAsTheGameRuns) {
    GameRig rig;
    MainScript& g = rig.game();
    g.tutorialActive = false;
    Settle(rig);
    Scene& scene = *rig.engine().scene();
    GameObject& play = *scene.Find("Canvas/AllParent/MainMenu/StartGameBtn");
    GameObject& title = *scene.Find("Canvas/AllParent/GameName");
    const LandscapeLayout& wide = *play.GetComponent<LandscapeLayout>();
    const Placement portrait = PlacementOf(play);
    const float titleY = title.GetComponent<RectTransform>()->anchoredPosition.y;

    rig.engine().SetScreenSize(1280, 720);
    rig.Frames(1);
    Placement landscape = PlacementOf(play);
    // A slide's last step leaves a widget within a unit or so of its home.
    constexpr float kAtRest = 1.5f;
    EXPECT_EQ(landscape.size, wide.sizeDelta);
    EXPECT_NEAR(landscape.position.y, wide.anchoredPosition.y, kAtRest) << "at rest it stays";
    EXPECT_GT(landscape.font, portrait.font) << "the label grows with its button";
    EXPECT_NEAR(title.GetComponent<RectTransform>()->anchoredPosition.y,
                title.GetComponent<LandscapeLayout>()->anchoredPosition.y, kAtRest);
    ExpectLaidOutWell(rig, kWindows[1], kScreens[0]);
    // Clicks by path find the widgets where the new layout put them.
    ASSERT_TRUE(rig.Click("Canvas/AllParent/MainMenu/StartGameBtn"));
    Settle(rig);
    EXPECT_EQ(g.curScreen, SCREENS::ModeSelect);
    ExpectLaidOutWell(rig, kWindows[1], kScreens[1]);

    // Back to portrait halfway through the slide back to the menu: once the slide ends,
    // everything is where the portrait layout has it.
    g.SwitchScreen(SCREENS::MainMenu);
    rig.FramesUntil([&] { return g.curScreen == SCREENS::MainMenu; }, 300);
    rig.Frames(8);
    ASSERT_TRUE(MainScript::bAnimateGui) << "still sliding in";
    rig.engine().SetScreenSize(540, 960);
    Settle(rig);
    Placement back = PlacementOf(play);
    EXPECT_NEAR(back.position.y, portrait.position.y, kAtRest);
    back.position = portrait.position;
    EXPECT_EQ(back, portrait);
    EXPECT_NEAR(title.GetComponent<RectTransform>()->anchoredPosition.y, titleY, kAtRest);
    ExpectLaidOutWell(rig, kWindows[0], kScreens[0]);

    // In play the camera takes the wider view's stand and lens, and gives them back.
    rig.StartGame(GAME_MODES::THREE_LIVES, 2);
    auto* lens = g.cameraObjObj->GetComponent<Camera>();
    const float portraitLens = lens->fieldOfView;
    const Vector3 portraitStand = g.cameraObjPose->position();
    rig.engine().SetScreenSize(1280, 720);
    rig.Frames(1);
    EXPECT_LT(lens->fieldOfView, portraitLens) << "a narrower lens on the wide view";
    EXPECT_NE(g.cameraObjPose->position(), portraitStand);
    ExpectLaidOutWell(rig, kWindows[1], kScreens[6]);
    rig.engine().SetScreenSize(540, 960);
    rig.Frames(1);
    EXPECT_EQ(lens->fieldOfView, portraitLens);
}

}  // namespace
