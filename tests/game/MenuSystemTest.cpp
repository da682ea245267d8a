// SPDX-License-Identifier: MIT
// The screen state machine: animated transitions, the pending screen replaced by a later request,
// deferred actions by name, transitions on real time while paused, and the back action.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/render/BlurEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/GameRig.h"
#include "ui/UIAnimator.h"

namespace {

// Runs the real game scene frame by frame and checks MainScript from outside. A request such as
// SwitchScreen drives the static btnAnimValue up to 1, the screens are exchanged there, and the
// value falls back to 0 while the new screen slides in. Tests make a request, step to the swap or
// to rest, then read curScreen and the widgets. Settle belongs between requests that must not
// replace one another; it ignores the result of its 600-frame limit, so a transition that sticks
// shows up in the assertions after it. Later fixtures measure widget geometry during the same
// transitions in two window sizes.
class Menus : public testing::Test {
protected:
    Menus() { rig_.game().tutorialActive = false; }
    void Settle() {
        rig_.FramesUntil([this] { return rig_.MenuAtRest() && !MainScript::bAnimateGui; }, 600);
    }
    GameRig rig_;
};

// Builds its own rig instead of using the Menus fixture, because the options have to be set before
// the rig is constructed.
TEST(MenusAtSceneStart, NothingMovesInTheFirstHalfSecondThenTheMenuSlidesIn) {
    // The overlay is lifted at once, so the state machine runs from the scene's first frame.
    GameRig::Options o;
    o.untilOverlayGone = false;
    GameRig rig_(o);
    rig_.game().tutorialActive = false;
    rig_.game().HideFirstLoadingParent();
    EXPECT_FLOAT_EQ(MainScript::btnAnimValue, 1.f);
    // At the fixed 60 frames a second, 25 frames are about 0.42 s, so both values must still be at
    // their starting 1.
    rig_.Frames(25);  // under half a second since the scene loaded
    EXPECT_FLOAT_EQ(MainScript::btnAnimValue, 1.f);
    EXPECT_FLOAT_EQ(MainScript::gameNamePos, 1.f);
    rig_.FramesUntil([&] { return rig_.MenuAtRest() && !MainScript::bAnimateGui; }, 600);
    EXPECT_EQ(MainScript::btnAnimValue, 0.f) << "settles exactly on the target";
    EXPECT_LT(MainScript::gameNamePos, 0.01f);
}

// About is only a pending target while the main menu slides out, so the second request can
// overwrite it before the swap. prevScreen has to name the screen that was really shown, MainMenu,
// and not the one that was dropped.
TEST_F(Menus, LaterRequestReplacesThePendingScreen) {
    MainScript& g = rig_.game();
    Settle();
    g.SwitchScreen(SCREENS::About);
    rig_.Frames(3);
    g.SwitchScreen(SCREENS::Settings);
    Settle();
    EXPECT_EQ(g.curScreen, SCREENS::Settings);
    EXPECT_FALSE(g.screensObjArray[ToInt(SCREENS::About)]->activeSelf()) << "never shown";
    EXPECT_TRUE(g.screensObjArray[ToInt(SCREENS::Settings)]->activeSelf());
    EXPECT_FALSE(g.screensObjArray[ToInt(SCREENS::MainMenu)]->activeSelf());
    EXPECT_EQ(g.prevScreen, SCREENS::MainMenu);
}

// Stops on the exact frame of the swap, where the value is 1 and the slide in has yet to begin. A
// request made there needs a whole new out phase, so the value must jump to 0 at once; otherwise
// the action would run without any slide before it.
TEST_F(Menus, RequestAtValueOneRestartsFromZeroAndTheDeferredActionRunsOnce) {
    MainScript& g = rig_.game();
    Settle();
    int resumes = 0;
    constexpr engine::OperationName kCountResume{"CountResume"};
    g.RegisterOperation(kCountResume, [&resumes] { ++resumes; });
    g.SwitchScreen(SCREENS::About);
    rig_.FramesUntil([&g] { return g.curScreen == SCREENS::About; }, 300);
    ASSERT_EQ(MainScript::btnAnimValue, 1.f) << "the frame of the swap";
    g.DoThisAfterAnim(kCountResume);  // a request at exactly 1 starts again from 0
    EXPECT_EQ(MainScript::btnAnimValue, 0.f);
    Settle();
    // Thirty frames at rest give an action that was left queued the chance to run again, which the
    // count of exactly 1 would reveal.
    rig_.Frames(30);
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(g.whatToDoAfterMenuAnim.empty());
    EXPECT_EQ(g.curScreen, SCREENS::About) << "an action alone switches nothing";
}

TEST_F(Menus, OutPhaseEndsNearOneAndInPhaseNearZero) {
    MainScript& g = rig_.game();
    Settle();
    g.SwitchScreen(SCREENS::Stats);
    // Both hold values read before a frame is stepped. When the loop ends, last is the value the
    // swap frame began with and beforeLast the one a frame earlier; a run of 0.93, 0.96, swap
    // leaves beforeLast at 0.93 and last at 0.96.
    float last = 0, beforeLast = 0;
    while (g.curScreen != SCREENS::Stats) {
        beforeLast = last;
        last = MainScript::btnAnimValue;
        rig_.Frames(1);
        // Ends the test if the swap never comes, since this loop has no frame limit of its own.
        ASSERT_LT(engine::Time::frameCount(), 10000u);
    }
    // The swap came on the first frame that began within 0.05 of 1, not a frame later.
    EXPECT_GE(last, 0.95f);
    EXPECT_LT(beforeLast, 0.95f);
    EXPECT_EQ(MainScript::btnAnimValue, 1.f) << "snapped to 1 at the swap";
    // The target has already turned to 0 in the swap frame, so the slide in follows without
    // another request.
    EXPECT_EQ(g.btnAnimTarget, 0.f);
    Settle();
    EXPECT_EQ(MainScript::btnAnimValue, 0.f);
}

// BackButtonFunctions acts on the current screen, so the same call first pauses and later resumes.
// The second call must come after Settle, once Pause is the current screen.
TEST_F(Menus, PauseFreezesTheGameButNotTheMenusAndResumeWaitsForTheSlide) {
    MainScript& g = rig_.game();
    rig_.StartGame(GAME_MODES::THREE_LIVES, 1);
    g.BackButtonFunctions();  // on the play view: pause
    EXPECT_TRUE(g.bGamePaused);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(g.cameraBlur && g.cameraBlur->enabled());
    Settle();
    EXPECT_EQ(g.curScreen, SCREENS::Pause) << "transitions run on real time";
    g.BackButtonFunctions();  // on the pause screen: resume after the slide
    rig_.Frames(2);
    EXPECT_EQ(engine::Time::timeScale(), 0.f) << "still frozen while the pause screen slides out";
    rig_.FramesUntil([&g] { return g.curScreen == SCREENS::InGame; }, 300);
    // The extra frame leaves room for the deferred resume to take effect after the screen has
    // changed.
    rig_.Frames(1);
    EXPECT_FALSE(g.bGamePaused);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(g.cameraBlur->enabled());
}

// Walks the confirmation box through both answers from a paused game. Cancelling has to lead back
// to Pause so that the question can be asked again, and YES must also undo the pause, or the main
// menu would be left with a time scale of 0.
TEST_F(Menus, ConfirmationsAndQuittingToTheMainMenu) {
    MainScript& g = rig_.game();
    rig_.StartGame(GAME_MODES::IN_A_ROW, 1);
    EXPECT_TRUE(g.teeMatObj->activeSelf()) << "the ball stands on its mat in play";
    g.PauseGameFunction();
    Settle();
    g.AskQuitGame();
    Settle();
    EXPECT_EQ(g.curScreen, SCREENS::MessageBox);
    g.BackButtonFunctions();  // back on the box is its first button: cancel
    Settle();
    EXPECT_EQ(g.curScreen, SCREENS::Pause);
    g.AskQuitGame();
    Settle();
    g.MessageBoxOnClickBtn(1);  // YES: quit, which replaces the return to the pause screen
    Settle();
    EXPECT_EQ(g.curScreen, SCREENS::MainMenu);
    EXPECT_FALSE(g.bGamePaused);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(g.aimObjObj->activeSelf()) << "the course has its menu look again";
    EXPECT_FALSE(g.teeMatObj->activeSelf());
    EXPECT_TRUE(g.holeCoverForMenuObj->activeSelf());
    EXPECT_TRUE(rig_.store().HasKey("totalTimePlayed")) << "an unfinished game's time counts";
}

TEST_F(Menus, ButtonsClickedByPathStartAGame) {
    MainScript& g = rig_.game();
    Settle();
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/MainMenu/StartGameBtn"));
    Settle();
    EXPECT_EQ(g.curScreen, SCREENS::ModeSelect);
    // Choosing a level stays on this screen and is stored at once, so the mode button can be
    // clicked without a Settle in between.
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/ModeSelect/Group/3HolesBtn"));
    EXPECT_EQ(g.selectedLevel, 2);
    EXPECT_EQ(rig_.store().GetInt("selectedLevel"), 2);
    // The selection marker is moved under the chosen button, so its parent tells which level is
    // marked.
    EXPECT_EQ(g.levelSelectedObjTrans->gameObject().parent()->name(), "3HolesBtn");
    ASSERT_TRUE(rig_.Click("Canvas/AllParent/ModeSelect/Group/TenShotsBtn"));
    Settle();
    EXPECT_EQ(g.curScreen, SCREENS::InGame);
    EXPECT_EQ(g.gameMode, GAME_MODES::TEN_SHOTS);
    EXPECT_TRUE(g.levelCol_3HoleObj->activeSelf());
    EXPECT_FALSE(g.levelCol_1HoleObj->activeSelf());
    EXPECT_NEAR(g.missedTriggerObjPose->position().z, 44.f, 1e-3f);
    EXPECT_TRUE(g.inGameTopBarGroups[ToInt(GAME_MODES::TEN_SHOTS)]->activeSelf());
    EXPECT_FALSE(g.inGameTopBarGroups[ToInt(GAME_MODES::THREE_LIVES)]->activeSelf());
}

// Bounds of a laid-out widget on the screen, pixels.
struct ScreenBox {
    float x0, y0, x1, y1;
    // The slack widens this box on each side: with 0.5, a box ending at x1 = 100 still holds one
    // ending at 100.4 but not one ending at 100.6.
    bool Holds(const ScreenBox& o, float slack) const {
        return o.x0 >= x0 - slack && o.y0 >= y0 - slack && o.x1 <= x1 + slack && o.y1 <= y1 + slack;
    }
};

// Takes all four corners through the layout's screen transform and keeps their extremes, so the
// result stays a valid box even if the transform flips or rotates the widget. A panel at zero
// scale shrinks to a point.
ScreenBox BoxOf(const engine::RectTransform& rt) {
    const engine::Rect r = rt.rect();
    const engine::Affine2& m = rt.layout().toScreen;
    // Starts inside out, so the first corner replaces all four limits.
    ScreenBox b{1e9f, 1e9f, -1e9f, -1e9f};
    for (engine::Vector2 c :
         {engine::Vector2{r.x, r.y}, engine::Vector2{r.x + r.width, r.y},
          engine::Vector2{r.x, r.y + r.height}, engine::Vector2{r.x + r.width, r.y + r.height}}) {
        engine::Vector2 p = m.Apply(c);
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
    return b;
}

// A panel that pops in and out by scale, and the widgets beside it that sit on it at rest.
struct PoppingPanel {
    engine::RectTransform* panel;
    // Siblings of the panel, not its children: they don't inherit its scale and have to be kept on
    // it by their own animation. The pointers are borrowed from the scene.
    std::vector<engine::RectTransform*> onIt;
};

// Call this only with the screen at rest, because membership is decided by where the widgets lie
// now; a panel still scaling in would miss some of them. Only direct children are considered, and
// the panels come back in child order.
std::vector<PoppingPanel> PoppingPanelsOf(engine::GameObject& screen) {
    std::vector<PoppingPanel> found;
    for (size_t i = 0; i < screen.ChildCount(); ++i) {
        engine::GameObject* p = screen.Child(i);
        auto* anim = p->GetComponent<UIAnimator>();
        auto* rt = p->GetComponent<engine::RectTransform>();
        if (!p->activeSelf() || !rt || !anim || !(anim->animScaleX || anim->animScaleY)) continue;
        PoppingPanel pp{rt, {}};
        for (size_t j = 0; j < screen.ChildCount(); ++j) {
            engine::GameObject* o = screen.Child(j);
            auto* ort = o->GetComponent<engine::RectTransform>();
            if (o != p && o->activeSelf() && ort && BoxOf(*rt).Holds(BoxOf(*ort), 0.5f))
                pp.onIt.push_back(ort);
        }
        found.push_back(pp);
    }
    return found;
}

// In both shapes of window: the landscape design lays the panels out anew.
class PoppingPanels : public testing::TestWithParam<std::pair<int, int>> {
protected:
    // Static because it runs while rig_ is being initialised; the test parameter is already set by
    // then.
    static GameRig::Options Sized() {
        GameRig::Options o;
        o.width = GetParam().first;
        o.height = GetParam().second;
        return o;
    }
    void Settle() {
        rig_.FramesUntil([this] { return rig_.MenuAtRest() && !MainScript::bAnimateGui; }, 600);
    }
    GameRig rig_{Sized()};
};

// Opens each screen twice. The first visit, at rest, records which widgets lie on which panel; the
// second checks those pairs after every frame of the slide in, when a widget out of step with its
// panel would stick out.
TEST_P(PoppingPanels, WhatSitsOnAPanelStaysOnItThroughoutItsScaleIn) {
    MainScript& g = rig_.game();
    g.tutorialActive = false;
    struct Case {
        SCREENS screen;
        std::function<void()> open, leave;
    };
    const std::vector<Case> cases = {
        {SCREENS::Pause, [&] { g.PauseGameFunction(); }, [&] { g.BackButtonFunctions(); }},
        {SCREENS::Settings, [&] { g.SwitchScreen(SCREENS::Settings); },
         [&] { g.SwitchScreen(SCREENS::InGame); }},
        {SCREENS::MessageBox, [&] { g.AskRestartGame(); }, [&] { g.BackButtonFunctions(); }},
    };
    rig_.StartGame(GAME_MODES::THREE_LIVES, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(kScreenNames[ToInt(c.screen)]);
        c.open();
        Settle();
        ASSERT_EQ(g.curScreen, c.screen);
        std::vector<PoppingPanel> panels = PoppingPanelsOf(*g.screensObjArray[ToInt(c.screen)]);
        ASSERT_FALSE(panels.empty());
        if (c.screen == SCREENS::Pause) {
            EXPECT_EQ(panels[0].onIt.size(), 4u) << "the four buttons sit on the pause panel";
        }
        c.leave();
        Settle();
        c.open();
        int frames = 0;
        rig_.FramesUntil([&] { return g.curScreen == c.screen; }, 300);
        while (!(rig_.MenuAtRest() && !MainScript::bAnimateGui) && frames < 300) {
            rig_.Frames(1);
            ++frames;
            for (const PoppingPanel& p : panels)
                for (engine::RectTransform* w : p.onIt)
                    EXPECT_TRUE(BoxOf(*p.panel).Holds(BoxOf(*w), 0.5f))
                        << w->gameObject().Path() << " leaves " << p.panel->gameObject().Path()
                        << " at transition value " << MainScript::btnAnimValue;
        }
        // Without this, a panel that appeared at once would pass, as the loop above would have
        // checked few frames or none.
        EXPECT_GT(frames, 5) << "the panel pops in over several frames";
        c.leave();
        Settle();
    }
}

// Where an animated widget must be drawn on the frame its screen is first shown: at the start of
// its slide in (transparent, at zero scale, on its anchor), as every later show has it.
void ExpectAtSlideStart(engine::GameObject& o) {
    // Checks just the properties the animator drives, then goes down through the active children.
    // The game name is left out of the check, but its children are still visited.
    if (auto* a = o.GetComponent<UIAnimator>(); a && !a->isGameName) {
        SCOPED_TRACE(o.Path());
        auto* rt = o.GetComponent<engine::RectTransform>();
        auto* group = o.GetComponent<engine::CanvasGroup>();
        if (a->animAlpha && group) {
            EXPECT_EQ(group->alpha, 0.f);
        }
        if (a->animScaleX) {
            EXPECT_EQ(o.transform().localScale().x, 0.f);
        }
        if (a->animScaleY) {
            EXPECT_EQ(o.transform().localScale().y, 0.f);
        }
        if (a->animX) {
            EXPECT_NEAR(rt->anchoredPosition.x, 0.f, 1e-3f);
        }
        if (a->animY) {
            EXPECT_NEAR(rt->anchoredPosition.y, 0.f, 1e-3f);
        }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (o.Child(i)->activeSelf()) ExpectAtSlideStart(*o.Child(i));
}

// Visits each screen once in a fresh rig, so each check sees a first show, before an earlier slide
// could have left the widgets in the right pose.
TEST_P(PoppingPanels, AScreensFirstFrameShowsItAtTheStartOfItsSlideIn) {
    MainScript& g = rig_.game();
    g.tutorialActive = false;
    Settle();
    const SCREENS order[] = {SCREENS::About,      SCREENS::Stats,      SCREENS::Settings,
                             SCREENS::Console,    SCREENS::ModeSelect, SCREENS::InGame,
                             SCREENS::Pause,      SCREENS::MessageBox, SCREENS::GameOver,
                             SCREENS::RateGameMsg};
    for (SCREENS s : order) {
        SCOPED_TRACE(kScreenNames[ToInt(s)]);
        // InGame is entered through the mode button's handler, which needs the level chosen
        // beforehand, so that a game is started and not just its screen shown.
        if (s == SCREENS::InGame) {
            g.selectedLevel = 1;
            g.OnClickModeBtns(GAME_MODES::THREE_LIVES);
        } else {
            g.SwitchScreen(s);
        }
        // The frame of the swap has run through its drawing when the screen is current.
        ASSERT_TRUE(rig_.FramesUntil([&] { return g.curScreen == s; }, 300));
        // No frame may be stepped before this check, or the widgets would already have left their
        // starting pose.
        ExpectAtSlideStart(*g.screensObjArray[ToInt(s)]);
        Settle();
    }
}

INSTANTIATE_TEST_SUITE_P(BothShapes, PoppingPanels,
                         testing::Values(std::make_pair(540, 960), std::make_pair(1280, 720)),
                         [](const auto& info) {
                             // Gives names such as 540x960; the test library accepts only letters,
                             // digits and underscores here.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
