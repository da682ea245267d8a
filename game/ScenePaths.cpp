// SPDX-License-Identifier: MIT
// The game scene's paths, grouped by the start-up step that looks them up. Keep(...) rows fill a
// field with the object, its transform or the component of the field's type (which the scene
// must then carry); Click(...) rows attach a button's action; Check(...) rows are looked up by
// the operation that uses them and only checked here.
#include "game/ScenePaths.h"

#include <array>
#include <type_traits>

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/MainScript.h"

using namespace engine;
using scene_path::kCanvasRoot;

namespace {

// What a field of type T* keeps of the object found: itself, its transform, or its component.
template <class T>
std::optional<std::type_index> NeededComponent() {
    // An object or transform needs no component, as whatever is found at the path already has
    // both, so the row carries nullopt and Describe requires the path alone. For any other T the
    // row carries that type, and Describe requires the component too: a Text field yields
    // typeid(Text).
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>)
        return std::nullopt;
    else
        return std::type_index(typeid(T));
}

// Makes the same three-way choice as NeededComponent, and the two must change together: what one
// asks the scene for, the other fetches. "LevelParent/Ball" shows the split: for ballPose T is
// Transform and the object's transform is kept, for ballBody T is RigidBody and the component is
// kept. The result is a raw pointer, so a field filled from it does not keep the object alive.
template <class T>
T* Resolve(GameObject& o) {
    // The choice has to be made with if constexpr. With a plain if, every branch would be compiled
    // for every T, and returning a GameObject* from a function that returns Text* is an error.
    if constexpr (std::is_same_v<T, GameObject>)
        return &o;
    else if constexpr (std::is_same_v<T, Transform>)
        return &o.transform();
    else
        return o.GetComponent<T>();
}

// T is deduced from the field named in the row, so a row never states its type. Changing the
// field's declaration in MainScript.h changes both what the scene must carry and what is stored,
// with no edit here. The path is taken as given, so rows for canvas widgets pass it through Ui
// themselves.
template <class T>
ScenePath Keep(LookupStep step, std::string path, T* MainScript::*field) {
    // The stored function captures which field to fill, not whose: the controller arrives as an
    // argument when BindScenePaths runs the row. That is why one table can serve many controllers,
    // one after another.
    return {step, std::move(path), NeededComponent<T>(),
            [field](MainScript& m, GameObject& o) { m.*field = Resolve<T>(o); }};
}

// The form for a field that is an array of pointers, picked by the extra index at the end of the
// row. The index is not checked against N, so a row must stay below the array's size. Names and
// slots need not agree: particlePos1 goes to slot 0 and particlePos3 to slot 2.
template <class T, size_t N>
ScenePath Keep(LookupStep step, std::string path, std::array<T*, N> MainScript::*field, size_t i) {
    // The brackets around m.*field are needed, because [] binds tighter than .* and would
    // otherwise be applied to the member pointer itself.
    return {step, std::move(path), NeededComponent<T>(),
            [field, i](MainScript& m, GameObject& o) { (m.*field)[i] = Resolve<T>(o); }};
}

// A widget path under the canvas root.
std::string Ui(const std::string& path) { return kCanvasRoot + path; }

// The action is a plain function pointer, so only a free function such as Back or a lambda without
// captures fits, and all it needs must come through the controller. Unlike Keep, this adds the
// canvas root itself; a path already passed through Ui would get the root twice.
ScenePath Click(std::string path, void (*action)(MainScript&)) {
    // Naming Button here makes Describe demand one at this path. The function below relies on
    // that, as it uses the component without testing the pointer.
    return {LookupStep::Controls, Ui(path), std::type_index(typeid(Button)),
            [action](MainScript& m, GameObject& o) {
                // The listener refers to the controller itself, not to this function's parameter,
                // so it stays valid after the binding returns, but the controller must outlive any
                // press. PressControl is asked here once for every Click row, which spares each
                // action from asking and keeps a refused press from reaching it.
                o.GetComponent<Button>()->onClick.AddListener([&m, action] {
                    if (m.PressControl()) action(m);
                });
            }};
}

// For paths that no start-up step binds. Without a second argument only the object's presence is
// required. The path must be complete, since no canvas root is added.
ScenePath Check(std::string path, std::optional<std::type_index> component = std::nullopt) {
    // The keep function is left empty, so there is nothing to call: BindScenePaths must not be run
    // for the Elsewhere step.
    return {LookupStep::Elsewhere, std::move(path), component, {}};
}

// The same operation that Update runs for the device's back key. Pause, Resume, the message box's
// first button and the rate prompt's Later share it with the back buttons, so a change to
// BackButtonFunctions reaches all of them.
void Back(MainScript& m) { m.BackButtonFunctions(); }

// BindScenePaths walks the table from the top and takes the rows of one step, so within a step
// rows run in the order written here, while the order between steps is set by the callers. One
// path may have several rows, each filling a different field. The loop over kScreenNames stops one
// short, so the last name gets no row.
std::vector<ScenePath> BuildTable() {
    using S = LookupStep;
    using M = MainScript;
    // The lookup finds only shown objects, so a new row needs a step that runs while its object is
    // still visible. Widgets inside a screen therefore belong to a step before Screens, after
    // which the containers are hidden.
    std::vector<ScenePath> t = {
        // The first-loading overlay, found by the creation step (boot/CreationStep.cpp).
        Keep(S::Creation, "FirstLoadingParent", &M::firstLoadingParentObj),
        Keep(S::Creation, "FirstLoadingParent/CanvasFirstLoading/LoadingGroup",
             &M::firstLoadingLoadingGroup),
        Keep(S::Creation, "FirstLoadingParent/CanvasFirstLoading/ConsentGroup",
             &M::firstLoadingConsentGroup),

        // The controls of every screen (ui/Navigation.cpp).
        Click("MainMenu/StartGameBtn", [](M& m) { m.SwitchScreen(SCREENS::ModeSelect); }),
        Click("MainMenu/ButtonsParent/AboutBtn", [](M& m) { m.SwitchScreen(SCREENS::About); }),
        Click("MainMenu/ButtonsParent/StatsBtn", [](M& m) { m.GoToStats(); }),
        Click("MainMenu/ButtonsParent/SettingsBtn",
              [](M& m) { m.SwitchScreen(SCREENS::Settings); }),
        Click("MainMenu/ButtonsParent/GMGBtn", [](M& m) { m.OpenMoreGames(); }),
        Click("ModeSelect/Group/1HoleBtn", [](M& m) { m.OnClickLevelSelect(1); }),
        Click("ModeSelect/Group/3HolesBtn", [](M& m) { m.OnClickLevelSelect(2); }),
        Click("ModeSelect/Group/3LivesBtn",
              [](M& m) { m.OnClickModeBtns(GAME_MODES::THREE_LIVES); }),
        Click("ModeSelect/Group/InARowBtn", [](M& m) { m.OnClickModeBtns(GAME_MODES::IN_A_ROW); }),
        Click("ModeSelect/Group/TenShotsBtn",
              [](M& m) { m.OnClickModeBtns(GAME_MODES::TEN_SHOTS); }),
        Click("ModeSelect/BackBtn", Back),
        Click("About/RateThisGame", [](M& m) { m.GoToRateThisGame(); }),
        Click("About/TextGroup/Version", [](M& m) { m.OnClickConsoleBtn(); }),
        Click("About/TextGroup/KSWebsite", [](M& m) { m.OpenURL(M::URL_KS_WEBSITE); }),
        Click("About/TextGroup/PrivacyPolicy", [](M& m) { m.OpenURL(M::URL_PRIVACY_POLICY); }),
        Click("About/FacebookBtn", [](M& m) { m.OpenURL(M::URL_FB_PAGE); }),
        Click("About/TwitterBtn", [](M& m) { m.OpenURL(M::URL_TWITTER); }),
        Click("About/YouTubeBtn", [](M& m) { m.OpenURL(M::URL_YOUTUBE); }),
        Click("About/BackBtn", Back),
        {S::Controls, Ui("Settings/BG/SoundEnabled"), std::type_index(typeid(Toggle)),
         [](M& m, GameObject& o) {
             // If the path is not found this function does not run and soundToggle stays null,
             // which is why Start tests it before setting the saved value.
             m.soundToggle = o.GetComponent<Toggle>();
             // This does not go through PressControl: the toggle has already changed when the
             // listener runs, and refusing the value would leave the widget and the setting apart.
             m.soundToggle->onValueChanged.AddListener([&m](bool v) { m.OnSoundEnabledToggle(v); });
         }},
        {S::Controls, Ui("Settings/BG/MusicSlider"), std::type_index(typeid(Slider)),
         [](M& m, GameObject& o) {
             // Written out by hand because it both fills a field and attaches a listener. The type
             // named in the row and the one fetched here must be kept equal by hand, which Keep
             // would otherwise do.
             m.musicSlider = o.GetComponent<Slider>();
             m.musicSlider->onValueChanged.AddListener(
                 [&m](float v) { m.OnMusicSliderValueChange(v); });
         }},
        Click("Settings/ResetBestScores", [](M& m) { m.AskResetBestScores(); }),
        Click("Settings/BackBtn", Back),
        Click("Stats/ResetBtn", [](M& m) { m.AskResetStats(); }),
        Click("Stats/BackBtn", Back),
        Click("InGame/PauseBtn", Back),
        Click("Pause/ResumeBtn", Back),
        Click("Pause/RestartBtn", [](M& m) { m.AskRestartGame(); }),
        Click("Pause/HelpBtn", [](M& m) { m.OnClickHelpBtn(); }),
        Click("Pause/MainMenuBtn", [](M& m) { m.AskQuitGame(); }),
        Click("GameOver/Buttons/PlayAgainBtn", [](M& m) { m.OnClickPlayAgainBtn(); }),
        Click("GameOver/Buttons/MainMenuBtn", Back),
        Click("GameOver/Buttons/WatchLastShotBtn", [](M& m) { m.WatchLastShot(); }),
        Click("Pause/WatchLastShotBtn", [](M& m) { m.WatchLastShot(); }),
        Click("MessageBox/Box/Buttons/Btn1", Back),
        Click("MessageBox/Box/Buttons/Btn2", [](M& m) { m.MessageBoxOnClickBtn(1); }),
        // The rate prompt (engage/RatePrompt.cpp) and the console (console/Console.cpp).
        Click("RateGameMsg/BG/Box/Later", Back),
        Click("RateGameMsg/BG/Box/RateNow", [](M& m) { m.CallbackRateGame(); }),
        Click("Console/BG/Group/EnterBtn", [](M& m) { m.OnClickConsoleEnter(); }),
        Click("Console/BG/BackBtn", Back),
        Keep(S::Controls, Ui("Console/BG/Group/InputCmdField"), &M::consoleInputCmdField),
        Keep(S::Controls, Ui("Console/BG/Group/DebugDataField"), &M::consoleDebugDataField),
        // The version line on the about screen, set once the controls are wired.
        {S::Controls, Ui("About/TextGroup/Version"), std::type_index(typeid(Text)),
         [](M&, GameObject& o) {
             // The std::string is needed since two character pointers cannot be added; with
             // APP_VERSION at "1.8" the line reads "v1.8". The same object also has a Click row,
             // so it must carry both a Button and a Text.
             o.GetComponent<Text>()->SetText(std::string("v") + M::APP_VERSION);
         }},

        // The course (game/MainScriptCore.cpp, FindCourseObjects).
        Keep(S::Course, "LevelParent/Ball", &M::ballPose),
        Keep(S::Course, "LevelParent/Ball", &M::ballBody),
        Keep(S::Course, "LevelParent/Ball/ballMesh", &M::ballMesh),
        Keep(S::Course, "LevelParent/Green/Tee", &M::teeMatObj),
        Keep(S::Course, "LevelParent/Ball/trail", &M::trailComponent),
        Keep(S::Course, "Camera", &M::cameraObjObj),
        Keep(S::Course, "Camera", &M::cameraObjPose),
        Keep(S::Course, "Camera", &M::cameraBlur),
        Keep(S::Course, "LevelParent/holeCoverForMenu", &M::holeCoverForMenuObj),
        Keep(S::Course, "LevelParent/holeCoverForLevel1", &M::holeCoverForLevel1Obj),
        Keep(S::Course, "LevelParent/col-1hole", &M::levelCol_1HoleObj),
        Keep(S::Course, "LevelParent/col-3hole", &M::levelCol_3HoleObj),
        Keep(S::Course, "LevelParent/aim", &M::aimObjObj),
        Keep(S::Course, "LevelParent/aim", &M::aimObjPose),
        Keep(S::Course, "LevelParent", &M::levelParentObj),
        Keep(S::Course, "LevelParent/level-3hole/mushroom", &M::mushroomObjPose),
        Keep(S::Course, "LevelParent/particleHole", &M::returningPuttParticle),
        Keep(S::Course, "LevelParent/particlePos1", &M::particlePosArr, 0),
        Keep(S::Course, "LevelParent/particlePos2", &M::particlePosArr, 1),
        Keep(S::Course, "LevelParent/particlePos3", &M::particlePosArr, 2),
        Keep(S::Course, scene_path::kMissLine, &M::missedTriggerObjPose),

        // The widgets other operations write to (ui/Navigation.cpp, FindUIObjectsAndComponents).
        Keep(S::Widgets, Ui("GameName"), &M::gameNameRectTrans),
        Keep(S::Widgets, Ui("ModeSelect/Group/1HoleBtn/Selected"), &M::levelSelectedObjTrans),
        Keep(S::Widgets, Ui("InGame/AngleArrow"), &M::inGameAngleParent),
        Keep(S::Widgets, Ui("InGame/AngleArrow/AngleText"), &M::inGameAngleText),
        Keep(S::Widgets, Ui("InGame/AngleArrow/ArrowLeft"), &M::inGameAngleArrowLeft),
        Keep(S::Widgets, Ui("InGame/AngleArrow/ArrowRight"), &M::inGameAngleArrowRight),
        Keep(S::Widgets, Ui("InGame/TopBar/GroupTL"), &M::inGameTopBarGroups, 0),
        Keep(S::Widgets, Ui("InGame/TopBar/GroupIAR"), &M::inGameTopBarGroups, 1),
        Keep(S::Widgets, Ui("InGame/TopBar/GroupTS"), &M::inGameTopBarGroups, 2),
    };
    // With TUTORIAL_MAX_SCREEN at 5 this adds Screen0 to Screen4 for slots 0 to 4. The size of
    // tutorialScreens is written separately in MainScript.h, so the two numbers must change
    // together or the index leaves the array.
    for (size_t i = 0; i < static_cast<size_t>(M::TUTORIAL_MAX_SCREEN); ++i)
        t.push_back(Keep(S::Widgets, Ui("InGame/Tutorial/Screen" + std::to_string(i)),
                         &M::tutorialScreens, i));
    // TermDisplay has two rows, one keeping the object and one its termScript. The message box
    // slots follow the button ids: Btn2 is slot 1, the number its Click row passes to
    // MessageBoxOnClickBtn.
    t.insert(
        t.end(),
        {
            Keep(S::Widgets, Ui("InGame/TopBar/GroupTL/ScoreText"), &M::TL_UI_ScoreText),
            Keep(S::Widgets, Ui("InGame/TopBar/GroupTL/MultiplierText"), &M::TL_UI_MultiplierText),
            Keep(S::Widgets, Ui("InGame/TopBar/GroupTL/BestText"), &M::TL_UI_BestText),
            Keep(S::Widgets, Ui("InGame/TopBar/GroupTL/LivesBalls/0"), &M::TL_UI_LivesBallsArray,
                 0),
            Keep(S::Widgets, Ui("InGame/TopBar/GroupTL/LivesBalls/1"), &M::TL_UI_LivesBallsArray,
                 1),
            Keep(S::Widgets, Ui("InGame/TopBar/GroupTL/LivesBalls/2"), &M::TL_UI_LivesBallsArray,
                 2),
            Keep(S::Widgets, Ui("InGame/TopBar/GroupIAR/ScoreText"), &M::IAR_UI_ScoreText),
            Keep(S::Widgets, Ui("InGame/TopBar/GroupIAR/LastText"), &M::IAR_UI_LastText),
            Keep(S::Widgets, Ui("InGame/TopBar/GroupIAR/BestText"), &M::IAR_UI_BestText),
            Keep(S::Widgets, Ui("InGame/TopBar/GroupTS/ScoreText"), &M::TS_UI_ScoreText),
            Keep(S::Widgets, Ui("InGame/TopBar/GroupTS/ShotsLeftText"), &M::TS_UI_ShotsLeftText),
            Keep(S::Widgets, Ui("InGame/TopBar/GroupTS/BestText"), &M::TS_UI_BestText),
            Keep(S::Widgets, std::string(scene_path::kTermDisplayParent) + "TermDisplay",
                 &M::termDisplayObj),
            Keep(S::Widgets, std::string(scene_path::kTermDisplayParent) + "TermDisplay",
                 &M::termsScriptComp),
            Keep(S::Widgets, Ui("GameOver/Box/ScoreText"), &M::gmOvrScoreText),
            Keep(S::Widgets, Ui("GameOver/Box/ScoreBestText"), &M::gmOvrScoreBestText),
            Keep(S::Widgets, Ui("GameOver/Box/NewBestScore"), &M::gmOvrNewBestScore),
            Keep(S::Widgets, Ui("GameOver/Box/ModeText"), &M::gmOvrModeText),
            Keep(S::Widgets, Ui("GameOver/Buttons"), &M::gameOverButtonsParentCanvasGroup),
            Keep(S::Widgets, Ui("Pause/WatchLastShotBtn"), &M::pauseWatchLastShotBtnObj),
            Keep(S::Widgets, Ui("ReplayBadge"), &M::replayBadgeObj),
            Keep(S::Widgets, Ui("MessageBox/Box/Message"), &M::msgBoxMessageText),
            Keep(S::Widgets, Ui("MessageBox/Box/Buttons/Btn1/Text"), &M::msgBoxBtnTexts, 0),
            Keep(S::Widgets, Ui("MessageBox/Box/Buttons/Btn2/Text"), &M::msgBoxBtnTexts, 1),
            Keep(S::Widgets, Ui("MessageBox/Box/Buttons/Btn1"), &M::msgBoxBtnObjs, 0),
            Keep(S::Widgets, Ui("MessageBox/Box/Buttons/Btn2"), &M::msgBoxBtnObjs, 1),

            // The music source (data/AudioSettings.cpp).
            Keep(S::Audio, "music", &M::musicSource),
        });
    // The screen containers, hidden by the screen state machine once found (ui/MenuSystem.cpp).
    for (size_t i = 0; i + 1 < kScreenNames.size(); ++i)
        t.push_back(Keep(S::Screens, Ui(std::string(kScreenNames[i])), &M::screensObjArray, i));
    // These rows store nothing; they let Describe demand what later operations look up. An
    // operation that starts using another path or component needs its row here, or the scene's
    // requirements will not mention it.
    t.insert(t.end(),
             {
                 Check(scene_path::kController, std::type_index(typeid(AudioSource))),
                 Check(scene_path::kOneHoleBtn, std::type_index(typeid(Button))),
                 Check(scene_path::kThreeHolesBtn, std::type_index(typeid(Button))),
                 Check(scene_path::kGmgBtn),
                 Check(scene_path::kRateMessage, std::type_index(typeid(Text))),
                 Check(scene_path::kMoreGames, std::type_index(typeid(NewGamePromo))),
                 Check(scene_path::kStatsContent),
                 Check(scene_path::kStatsFirstRow, std::type_index(typeid(Text))),
                 Check(std::string(scene_path::kStatsFirstRow) + "/" + scene_path::kStatsRowValue,
                       std::type_index(typeid(Text))),
                 Check(scene_path::kConsentStartBtn, std::type_index(typeid(Button))),
                 Check(scene_path::kConsentPrivacyPolicyBtn, std::type_index(typeid(Button))),
                 Check(scene_path::kFirstLoadingName, std::type_index(typeid(CanvasGroup))),
                 // termScript finds its particle burst beside itself.
                 Check(std::string(scene_path::kTermDisplayParent) + scene_path::kTermParticle,
                       std::type_index(typeid(ParticleSystem))),
                 Check(scene_path::kOutOfPlay),
             });
    // One row for each listed trigger, so a path added to kHoleTriggers is required without an
    // edit here. Only the object is asked for, not a component.
    for (const char* hole : scene_path::kHoleTriggers) t.push_back(Check(hole));
    return t;
}

}  // namespace

// Describe reads the table for what the scene must contain and BindScenePaths for what to fill, so
// requirement and lookup come from the same rows and cannot drift apart.
const std::vector<ScenePath>& ScenePaths() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost no rebuilding.
    static const std::vector<ScenePath> table = BuildTable();
    return table;
}
