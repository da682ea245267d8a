// MainScript's control wiring and back navigation: every button of the menus attached at
// start-up, the lookup of the widgets other subsystems write to, the one back action that the
// device's back key and every "back" control run, pausing, resuming, quitting to the main menu,
// the links, and the blur behind menus.
#include "engine/app/Engine.h"
#include "engine/core/Clock.h"
#include "engine/platform/Platform.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "fx/termScript.h"
#include "game/MainScript.h"

using namespace engine;

namespace {
template <class T>
T* Widget(Scene& s, const std::string& path) {
    GameObject* o = s.Find(path);
    if (!o) {
        MainScript::DebugLog("no shown widget at " + path, "error");
        return nullptr;
    }
    T* c = o->GetComponent<T>();
    if (!c) MainScript::DebugLog(path + " has no " + std::string(typeid(T).name()), "error");
    return c;
}
}  // namespace

void MainScript::SetupUIFunctions() {
    Scene& s = *scene();
    auto onClick = [&s](const std::string& path, std::function<void()> action) {
        if (Button* b = Widget<Button>(s, "Canvas/AllParent/" + path)) b->onClick.AddListener(std::move(action));
    };
    auto back = [this] { BackButtonFunctions(); };
    onClick("MainMenu/StartGameBtn", [this] { SwitchScreen(SCREENS::ModeSelect); });
    onClick("MainMenu/ButtonsParent/AboutBtn", [this] { SwitchScreen(SCREENS::About); });
    onClick("MainMenu/ButtonsParent/StatsBtn", [this] {
        SetTextsInStatsScreen();
        SwitchScreen(SCREENS::Stats);
    });
    onClick("MainMenu/ButtonsParent/SettingsBtn", [this] { SwitchScreen(SCREENS::Settings); });
    onClick("MainMenu/ButtonsParent/GMGBtn", [this] { OpenURL(URL_GMG_STORE); });
    onClick("ModeSelect/Group/1HoleBtn", [this] { OnClickLevelSelect(1); });
    onClick("ModeSelect/Group/3HolesBtn", [this] { OnClickLevelSelect(2); });
    onClick("ModeSelect/Group/3LivesBtn", [this] { OnClickModeBtns(GAME_MODES::THREE_LIVES); });
    onClick("ModeSelect/Group/InARowBtn", [this] { OnClickModeBtns(GAME_MODES::IN_A_ROW); });
    onClick("ModeSelect/Group/TenShotsBtn", [this] { OnClickModeBtns(GAME_MODES::TEN_SHOTS); });
    onClick("ModeSelect/BackBtn", back);
    onClick("About/RateThisGame", [this] { OpenURL(URL_GAME); });
    onClick("About/TextGroup/Version", [this] { OnClickConsoleBtn(); });
    onClick("About/TextGroup/KSWebsite", [this] { OpenURL(URL_KS_WEBSITE); });
    onClick("About/TextGroup/PrivacyPolicy", [this] { OpenURL(URL_PRIVACY_POLICY); });
    onClick("About/FacebookBtn", [this] { OpenURL(URL_FB_PAGE); });
    onClick("About/TwitterBtn", [this] { OpenURL(URL_TWITTER); });
    onClick("About/YouTubeBtn", [this] { OpenURL(URL_YOUTUBE); });
    onClick("About/BackBtn", back);
    soundToggle = Widget<Toggle>(s, "Canvas/AllParent/Settings/BG/SoundEnabled");
    if (soundToggle) soundToggle->onValueChanged.AddListener([this](bool v) { OnSoundEnabledToggle(v); });
    musicSlider = Widget<Slider>(s, "Canvas/AllParent/Settings/BG/MusicSlider");
    if (musicSlider) musicSlider->onValueChanged.AddListener([this](float v) { OnMusicSliderValueChange(v); });
    onClick("Settings/ResetBestScores", [this] { AskResetBestScores(); });
    onClick("Settings/BackBtn", back);
    onClick("Stats/ResetBtn", [this] { AskResetStats(); });
    onClick("Stats/BackBtn", back);
    onClick("InGame/PauseBtn", back);
    onClick("Pause/ResumeBtn", back);
    onClick("Pause/RestartBtn", [this] { AskRestartGame(); });
    onClick("Pause/HelpBtn", [this] { OnClickHelpBtn(); });
    onClick("Pause/MainMenuBtn", [this] { AskQuitGame(); });
    onClick("GameOver/Buttons/PlayAgainBtn", [this] { OnClickPlayAgainBtn(); });
    onClick("GameOver/Buttons/MainMenuBtn", back);
    onClick("MessageBox/Box/Buttons/Btn1", back);
    onClick("MessageBox/Box/Buttons/Btn2", [this] { MessageBoxOnClickBtn(1); });
}

void MainScript::FindUIObjectsAndComponents() {
    Scene& s = *scene();
    const std::string root = "Canvas/AllParent/";
    if (startupCounter <= 2)
        if (GameObject* gmg = s.Find(root + "MainMenu/ButtonsParent/GMGBtn")) gmg->SetActive(false);
    auto obj = [&s, &root](const std::string& path) {
        GameObject* o = s.Find(root + path);
        if (!o) DebugLog("no shown object at " + root + path, "error");
        return o;
    };
    auto text = [&s, &root](const std::string& path) { return Widget<Text>(s, root + path); };
    gameNameRectTrans = Widget<RectTransform>(s, root + "GameName");
    if (GameObject* o = obj("ModeSelect/Group/1HoleBtn/Selected")) levelSelectedObjTrans = &o->transform();
    if (GameObject* o = obj("InGame/AngleArrow")) inGameAngleParent = &o->transform();
    inGameAngleText = text("InGame/AngleArrow/AngleText");
    inGameAngleArrowLeft = obj("InGame/AngleArrow/ArrowLeft");
    inGameAngleArrowRight = obj("InGame/AngleArrow/ArrowRight");
    inGameTopBarGroups = {obj("InGame/TopBar/GroupTL"), obj("InGame/TopBar/GroupIAR"),
                          obj("InGame/TopBar/GroupTS")};
    for (int i = 0; i < TUTORIAL_MAX_SCREEN; ++i)
        tutorialScreens[static_cast<size_t>(i)] = obj("InGame/Tutorial/Screen" + std::to_string(i));
    TL_UI_ScoreText = text("InGame/TopBar/GroupTL/ScoreText");
    TL_UI_MultiplierText = text("InGame/TopBar/GroupTL/MultiplierText");
    TL_UI_BestText = text("InGame/TopBar/GroupTL/BestText");
    for (int i = 0; i < 3; ++i)
        TL_UI_LivesBallsArray[static_cast<size_t>(i)] = obj("InGame/TopBar/GroupTL/LivesBalls/" + std::to_string(i));
    IAR_UI_ScoreText = text("InGame/TopBar/GroupIAR/ScoreText");
    IAR_UI_LastText = text("InGame/TopBar/GroupIAR/LastText");
    IAR_UI_BestText = text("InGame/TopBar/GroupIAR/BestText");
    TS_UI_ScoreText = text("InGame/TopBar/GroupTS/ScoreText");
    TS_UI_ShotsLeftText = text("InGame/TopBar/GroupTS/ShotsLeftText");
    TS_UI_BestText = text("InGame/TopBar/GroupTS/BestText");
    termDisplayObj = obj("InGame/TermDisplayParent/TermDisplay");
    if (termDisplayObj) {
        termsScriptComp = termDisplayObj->GetComponent<termScript>();
        termDisplayObj->SetActive(false);
    }
    gmOvrScoreText = text("GameOver/Box/ScoreText");
    gmOvrScoreBestText = text("GameOver/Box/ScoreBestText");
    gmOvrNewBestScore = obj("GameOver/Box/NewBestScore");
    gameOverButtonsParentCanvasGroup = Widget<CanvasGroup>(s, root + "GameOver/Buttons");
    msgBoxMessageText = text("MessageBox/Box/Message");
    msgBoxBtnTexts = {text("MessageBox/Box/Buttons/Btn1/Text"), text("MessageBox/Box/Buttons/Btn2/Text")};
    msgBoxBtnObjs = {obj("MessageBox/Box/Buttons/Btn1"), obj("MessageBox/Box/Buttons/Btn2")};
}

void MainScript::BackButtonFunctions() {
    switch (curScreen) {
        case SCREENS::MainMenu: AskCloseGame(); break;
        case SCREENS::ModeSelect:
        case SCREENS::About:
        case SCREENS::RateGameMsg: SwitchScreen(SCREENS::MainMenu); break;
        case SCREENS::Settings:
            SaveSettings();
            if (bGamePaused) {
                SwitchScreen(SCREENS::Pause);
            } else {
                SwitchScreen(SCREENS::MainMenu);
                GameNameShow(true);
            }
            break;
        case SCREENS::Stats:
        case SCREENS::Console:
            SwitchScreen(SCREENS::MainMenu);
            GameNameShow(true);
            break;
        case SCREENS::InGame: PauseGameFunction(); break;
        case SCREENS::Pause:
            SwitchScreen(SCREENS::InGame);
            DoThisAfterAnim("ResumeGameFunction");
            break;
        case SCREENS::GameOver: QuitToMainMenu(); break;
        case SCREENS::MessageBox: MessageBoxOnClickBtn(0); break;
        case SCREENS::Null: break;
    }
}

void MainScript::PauseGameFunction() {
    SwitchScreen(SCREENS::Pause);
    bGamePaused = true;
    Time::setTimeScale(0);
    BlurGameView(true);
}

void MainScript::ResumeGameFunction() {
    bGamePaused = false;
    Time::setTimeScale(1);
    BlurGameView(false);
}

void MainScript::QuitToMainMenu() {
    if (!bGameComplete) CalculateCommonStats();
    bGamePaused = false;
    bGameComplete = false;
    Time::setTimeScale(1);
    SwitchScreen(SCREENS::MainMenu);
    GameNameShow(true);
    ActivateLevel(0);
    BlurGameView(false);
    AskToRate();
}

void MainScript::BlurGameView(bool val) {
    if (cameraBlur) cameraBlur->SetEnabled(val);
}

void MainScript::GoToSettings() { SwitchScreen(SCREENS::Settings); }

void MainScript::OpenURL(const std::string& url) {
    if (Platform* p = Engine::Current() ? Engine::Current()->platform() : nullptr)
        p->OpenURL(url);
    else
        DebugLog("OpenURL: " + url);
}
