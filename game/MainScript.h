// SPDX-License-Identifier: MIT
// The one controller of the game scene, on "MainScriptObj". It owns every piece of state: the
// shot and scores (game/), the screens and their transitions (ui/), the saved data, statistics
// and audio settings (data/), the first loading (boot/), the award text it drives (fx/), the rate
// prompt (engage/) and the developer console (console/).
// Declared once here with its fields grouped by the subsystem that owns them; each subsystem's
// operations are defined in that subsystem's folder. Other components only call into it
// (BallScript) or read its class-level values (UIAnimator, the binding widgets).
// This is the one header the game's folders share: it brings what more than one folder uses
// (the paths and mode tables, the saved keys, ExtensionMethods, the number texts, the award
// text), and no folder includes another folder's header but this one.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/SavedKeys.h"
#include "engine/audio/SoundUser.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/OperationName.h"
#include "fx/termScript.h"
#include "game/FloatText.h"
#include "game/GameModes.h"
#include "game/GameTypes.h"
#include "game/HoleBurst.h"
#include "game/ScenePaths.h"
#include "game/ShotReplay.h"
#include "ui/ExtensionMethods.h"
#include "ui/NewGamePromo.h"

namespace engine {
class AudioClip;
class AudioSource;
class BlurEffect;
class Button;
class CanvasGroup;
class GameObject;
class KeyValueStore;
class InputField;
class ParticleSystem;
class RectTransform;
class RigidBody;
class Slider;
class Text;
class Toggle;
class TouchKeyboard;
class TrailRenderer;
class Transform;
class WebRequest;
}  // namespace engine

class MainScript : public engine::ComponentBase<MainScript>, public engine::SoundUser {
public:
    static void Describe(engine::ComponentType<MainScript>& t);

    // ---- Engine calls ------------------------------------------------------------------------
    void Awake() override;              // the creation step (boot/)
    void Start() override;              // the start-up sequence (game/)
    void Update() override;             // the per-frame skeleton (game/)
    void FixedUpdate() override;        // slope drift and tilt steering (game/)
    void OnApplicationQuit() override;  // the close-time saves (data/)

    // ---- Constants ---------------------------------------------------------------------------
    static constexpr int TL_MAX_LIVES = 3;
    static constexpr int TUTORIAL_MAX_SCREEN = 5;
    static constexpr float screenRefWidth = 320.0f;
    static constexpr float shakeSpeed = 55.0f;
    static constexpr float shotSpeed = 16.0f;  // units per second along the aim
    static constexpr const char* APP_VERSION = "1.8";
    static constexpr int VERSION_CODE = 5;
    static constexpr const char* GAME_NAME_STR = "PLOVARN";
    static constexpr const char* PRODUCT_NAME_STR = "Plovarn";
    static constexpr bool KS_DEBUG = true;
    static constexpr float MUSIC_VOL_MULTIPLIER_MENU = 1.0f;
    static constexpr float MUSIC_VOL_MULTIPLIER_INGAME = 0.9f;

    // ---- Class-level values (read by components without a reference to the controller) ----
    static inline int screenWidth = 0;
    static inline float screenHeight = 0;
    static inline int startupCounter = 0;
    static inline std::string angleTextVal;
    static inline bool soundEnabled = true;
    static inline float musicVolVal = 0.6f;
    static inline bool bAnimateGui = true;
    static inline float btnAnimValue = 1;
    static inline float gameNamePos = 1;
    // Puts every class-level value back to its initial value (tests run many scenes).
    static void ResetClassLevelValues();

    // One log line: "KS Error: <value>" for an error, "KS Debug: <value>" otherwise.
    enum class LogType { Normal, Error };
    static void DebugLog(const std::string& value, LogType type = LogType::Normal);

    // ---- Operations called by name ----------------------------------------------------------
    // The delayed calls, the message box's buttons and the deferred action of a screen change
    // name these; RegisterOperations (boot/CreationStep.cpp) registers exactly this list, which
    // the build checks against its table and a test against the live controller.
    struct Op {
        static constexpr engine::OperationName ShowGameOverBtns{"ShowGameOverBtnsInvoke"};
        static constexpr engine::OperationName ResumeGame{"ResumeGameFunction"};
        static constexpr engine::OperationName QuitToMainMenu{"QuitToMainMenu"};
        static constexpr engine::OperationName CloseGame{"CallbackCloseGame"};
        static constexpr engine::OperationName Quit{"CallbackQuit"};
        static constexpr engine::OperationName Restart{"CallbackRestart"};
        static constexpr engine::OperationName ResetBestScores{"CallbackResetBestScores"};
        static constexpr engine::OperationName ResetStats{"callbackResetStats"};
        static constexpr engine::OperationName ResetGame{"CallbackResetGame"};
        static constexpr engine::OperationName StartGame{"startGame"};
        static constexpr engine::OperationName RespawnBall{"RespawnBall"};
        static constexpr engine::OperationName LoadingFinished{"LevelLoadingFinishedContinue"};
        static constexpr std::array kAll{
            ShowGameOverBtns, ResumeGame, QuitToMainMenu, CloseGame, Quit,        Restart,
            ResetBestScores,  ResetStats, ResetGame,      StartGame, RespawnBall, LoadingFinished};
    };

    // ---- Gameplay (game/) -------------------------------------------------------------------
    float screenMul = 0;
    GAME_MODES gameMode = GAME_MODES::THREE_LIVES;
    // What differs by mode (game/GameModes.cpp), indexed by gameMode; a test may hand in a copy
    // with rows of its own.
    std::span<const GameModeRules> gameModes = GameModeTable();
    // The row of gameMode (the first row, and an error logged, for a mode the table lacks).
    const GameModeRules& CurrentMode() const;
    bool bGamePaused = false;
    bool bGameComplete = false;
    bool readyToShoot = true;
    bool ballMissed = false;
    float accelerationVal = 0;
    float angleTextFloat = 0;
    float angleTextRotation = 0;
    float angleTextVel = 0;
    float gameNameAccelAnimVel = 0;
    int TL_score = 0;
    int TL_multiplier = 1;
    int TL_lives = 3;
    int TL_best = 0;
    int TL_prevBest = 0;
    int IAR_score = 0;
    int IAR_last = 0;
    int IAR_best = 0;
    int IAR_prevBest = 0;
    int TS_score = 0;
    int TS_shotsLeft = 10;
    int TS_best = 0;
    int TS_prevBest = 0;
    int selectedLevel = 1;
    float cameraAnimSpeed = 0;
    // Where the renderer keeps the still part of the view (a software rasteriser), the menu's
    // sway moves in steps a few frames apart; -1 until the first sway asks. The play view then
    // stands where the smooth sway would have left it (swayPhase, the last phase swayed);
    // swayShownPhase is the phase of the step shown.
    int cameraSwayInSteps = -1;
    float swayPhase = 0;
    float swayShownPhase = 0;
    bool swayPoseStepped = false;
    bool tutorialActive = false;
    int tutorialCurScreen = 0;
    engine::AudioSource* thisAudioSource = nullptr;
    const engine::AudioClip* strikeSound = nullptr;
    const engine::AudioClip* throwSound = nullptr;
    const engine::AudioClip* bonusSound = nullptr;
    const engine::AudioClip* missSound = nullptr;
    std::array<const engine::AudioClip*, 3> ballPotSound{};
    engine::Transform* ballPose = nullptr;
    engine::RigidBody* ballBody = nullptr;
    engine::GameObject* ballMesh = nullptr;
    // The mat the ball rests on at the tee: shown and hidden with the ball, so no bare mat
    // lies under the menus.
    engine::GameObject* teeMatObj = nullptr;
    engine::TrailRenderer* trailComponent = nullptr;
    engine::GameObject* cameraObjObj = nullptr;
    engine::Transform* cameraObjPose = nullptr;
    engine::GameObject* holeCoverForMenuObj = nullptr;
    engine::GameObject* holeCoverForLevel1Obj = nullptr;
    engine::GameObject* levelCol_1HoleObj = nullptr;
    engine::GameObject* levelCol_3HoleObj = nullptr;
    engine::GameObject* aimObjObj = nullptr;
    engine::Transform* aimObjPose = nullptr;
    engine::GameObject* levelParentObj = nullptr;
    float levelParentRotation = 0;
    // The draws of the course (each shot's tilt) and of the cosmetic effects, seeded at creation.
    engine::RandomStream courseRandom;
    engine::RandomStream shakeRandom;
    engine::RandomStream puttSoundRandom;
    engine::Transform* mushroomObjPose = nullptr;
    float mushroomPosX = 0;
    int mushroomPosPinPongDir = 1;
    engine::ParticleSystem* returningPuttParticle = nullptr;
    // The burst's look as the scene sets it, taken at the first holed putt (HoleBurst.h).
    HoleBurstLook holeBurstLook;
    bool holeBurstLookTaken = false;
    std::array<engine::GameObject*, 3> particlePosArr{};
    engine::Transform* missedTriggerObjPose = nullptr;
    float startingShakeDistance = 0.5f;
    float decreasePercentage = 0.8f;
    int numberOfShakes = 2;
    float hitTime = 0;
    engine::Vector3 originalPosition{};
    int cameraFramedLandscape = -1;  // -1 before the first frame, then 0 or 1
    int shakeCounter = 0;
    float shakeDistance = 0;

    // In-game and game-over widgets, found by FindUIObjectsAndComponents.
    engine::Transform* inGameAngleParent = nullptr;
    engine::Text* inGameAngleText = nullptr;
    engine::GameObject* inGameAngleArrowLeft = nullptr;
    engine::GameObject* inGameAngleArrowRight = nullptr;
    std::array<engine::GameObject*, 3> inGameTopBarGroups{};
    std::array<engine::GameObject*, 5> tutorialScreens{};
    engine::Text* TL_UI_ScoreText = nullptr;
    engine::Text* TL_UI_MultiplierText = nullptr;
    std::array<engine::GameObject*, 3> TL_UI_LivesBallsArray{};
    engine::Text* TL_UI_BestText = nullptr;
    engine::Text* IAR_UI_ScoreText = nullptr;
    engine::Text* IAR_UI_LastText = nullptr;
    engine::Text* IAR_UI_BestText = nullptr;
    engine::Text* TS_UI_ScoreText = nullptr;
    engine::Text* TS_UI_ShotsLeftText = nullptr;
    engine::Text* TS_UI_BestText = nullptr;
    engine::GameObject* termDisplayObj = nullptr;
    termScript* termsScriptComp = nullptr;
    engine::Text* gmOvrScoreText = nullptr;
    engine::Text* gmOvrScoreBestText = nullptr;
    engine::GameObject* gmOvrNewBestScore = nullptr;
    engine::Text* gmOvrModeText = nullptr;  // the mode just played, where a new best would show
    engine::CanvasGroup* gameOverButtonsParentCanvasGroup = nullptr;
    engine::Transform* levelSelectedObjTrans = nullptr;
    engine::RectTransform* gameNameRectTrans = nullptr;

    // The shot in flight (from its tap to its end) and the last finished one, for its log line
    // and the instant replay (game/ShotRecord.cpp, game/ShotReplay.cpp).
    int shotNumber = 0;  // shots fired in this game
    bool shotInFlight = false;
    float shotStartTime = 0;  // game time at the tap
    int shotStartScore = 0;
    ShotTake shotTake;      // the shot in flight, being recorded
    ShotTake lastShotTake;  // the last finished shot of this game
    ShotFrame pendingShotFrame;
    bool shotFramePending = false;  // drawn this frame; its camera is known once the frame ends
    ReplayState replay;
    engine::GameObject* replayBadgeObj = nullptr;
    engine::GameObject* pauseWatchLastShotBtnObj = nullptr;

    void BeginShot();
    void EndShot(ShotEnd how, int hole = 0);
    // Before the in-game step: the last frame's recorded poses get the camera it showed.
    void FinishShotFrame();
    // After the in-game step: this frame's poses, while a shot is in flight.
    void RecordShotFrame();
    bool HasLastShot() const { return !lastShotTake.frames.empty(); }
    // The game-over and pause screens' WATCH LAST SHOT.
    void WatchLastShot();
    void ReplayStep();
    void ShowShotFrame(const ShotFrame& frame);
    void LayReplayTrail();
    void EndReplay();

    // Gameplay operations.
    void OnBallContact(engine::GameObject& volume);  // the ball-contact handler
    void RespawnBall();
    // The course's tilt for the next shot, in degrees: the indicator shows it at once, the drawn
    // course turns to it smoothly each in-game step, the drift follows it from the next step.
    void TiltCourse(float degrees);
    // The pause button's corner, in pixels from the bottom-left: a press with both coordinates
    // at most this fires nothing. Sized once, from the window's width at start.
    float ReservedCorner() const;
    void UpdateAngleGui();
    void OnClickHelpBtn();
    void UpdateScore(int hole);
    void HandleShotMissed();
    void GameCompleteEvent();
    void UpdateLivesBallsInUI();
    void ShowGameOverBtnsInvoke();
    void OnClickLevelSelect(int level);
    void SetLevelBtnsActiveState(int level);
    void OnClickModeBtns(GAME_MODES mode);
    void startGame();
    void OnClickPlayAgainBtn();
    void ActivateLevel(int level);
    engine::Routine ShakeCamera();
    void PlaySoundFX(const engine::AudioClip* clip);
    // The clips AudioInit loads, so a held-back scene has them read before it wakes.
    void SoundsUsed(std::vector<std::string>& paths) const override;
    void PlayPuttSound();

    // ---- Screens and navigation (ui/) -------------------------------------------------------
    std::array<engine::GameObject*, 11> screensObjArray{};
    SCREENS curScreen = SCREENS::MainMenu;
    SCREENS prevScreen = SCREENS::MainMenu;
    SCREENS screenToGoAfterMenuAnim = SCREENS::Null;
    float btnAnimVel = 0;
    float btnAnimTarget = 0;
    engine::OperationName whatToDoAfterMenuAnim;  // empty: nothing to run
    float gameNameTargetPos = 0;
    float gameNameVel = 0;
    engine::BlurEffect* cameraBlur = nullptr;

    void MenuSystemInit();
    void SwitchScreen(SCREENS targetScreen);
    void DoThisAfterAnim(engine::OperationName action);
    void SwitchToPrevScreen();
    void GameNameShow(bool val);
    void UpdateMenuSystem();
    void SetupUIFunctions();
    void FindUIObjectsAndComponents();
    void BackButtonFunctions();
    void PauseGameFunction();
    void ResumeGameFunction();
    void QuitToMainMenu();
    void BlurGameView(bool val);
    void GoToSettings();
    void GoToStats();
    // The more-games button: the store's list of the maker's games, through "MoreGames".
    void OpenMoreGames();
    // Opens a link through the system (logged; only logged when there is no platform).
    static void OpenURL(const std::string& url);
    // True from a screen request until its out phase ends. Controls and the back key do nothing
    // meanwhile: a press on a screen that is already leaving would aim at the wrong screen.
    bool SwitchPending() const;
    // Every button press asks first: false (nothing happens) while a switch is pending,
    // otherwise the click sound plays and the press goes on.
    bool PressControl();

    // Link settings (the maker's pages, the store's list of the maker's games).
    static constexpr const char* URL_KS_WEBSITE = "https://plovarn.example.com";
    static constexpr const char* URL_PRIVACY_POLICY =
        "https://plovarn.example.com/company/privacy-policy";
    static constexpr const char* URL_FB_PAGE = "fb://page/100000000000000";
    static constexpr const char* URL_TWITTER = "https://twitter.com/plovarn";
    static constexpr const char* URL_YOUTUBE = "https://www.youtube.com/@plovarn";
    static constexpr const char* URL_GMG_STORE = "market://search?q=pub:Plovarn";
    static constexpr const char* URL_GAME = "market://details?id=com.plovarn.game";

    // The message box and its confirmations.
    engine::Text* msgBoxMessageText = nullptr;
    std::array<engine::GameObject*, 2> msgBoxBtnObjs{};
    std::array<engine::Text*, 2> msgBoxBtnTexts{};
    // What each button runs after its press (an empty name: it only closes the box).
    std::array<engine::OperationName, 2> msgConfirmCallbacks;
    void MessageBoxShow(int btnCount, const std::string& msg,
                        const std::array<engine::OperationName, 2>* callbacks = nullptr,
                        const std::array<std::string, 2>* btnsText = nullptr);
    void MessageBoxOnClickBtn(int id);
    void AskCloseGame();
    void AskQuitGame();
    void AskRestartGame();
    void AskResetBestScores();
    void AskResetStats();
    void AskResetGame();
    void CallbackCloseGame();
    void CallbackQuit();
    void CallbackRestart();

    // ---- Player data and settings (data/) ---------------------------------------------------
    int totalTimePlayed = 0;
    int totalPutts = 0;
    int totalReturningPutts = 0;
    int totalMissed = 0;
    int timeAlreadySaved = 0;
    std::vector<std::string> musicArray;  // resource paths of the tracks, set in the scene
    std::vector<const engine::AudioClip*> musicClips;
    bool playNextTrack = true;
    engine::RandomStream musicRandom;
    engine::AudioSource* musicSource = nullptr;
    const engine::AudioClip* buttonClickSound = nullptr;
    engine::Toggle* soundToggle = nullptr;
    engine::Slider* musicSlider = nullptr;

    std::array<engine::Text*, 4> statsTitleTexts{};
    std::array<engine::Text*, 4> statsValueTexts{};

    void LoadSavedData();
    void SetTextsInStatsScreen();
    static std::string FormatTime(int curTime);
    void CallbackResetBestScores();
    void callbackResetStats();
    void CallbackResetGame();
    void CalculateCommonStats();
    void StatsInit();
    void OnSoundEnabledToggle(bool val);
    void OnMusicSliderValueChange(float val);
    void SetMusicVol(float val);
    void SaveSettings();
    void PlayButtonClickSound();
    void MusicPlaylistStep();

    // ---- Start-up and loading (boot/) -------------------------------------------------------
    // The consent provider's address, a setting (--consent-url, PLOVARN_CONSENT_URL replace it;
    // empty when switched off, and then no query is sent); the query's path is fixed.
    static constexpr const char* CONSENT_URL_DEFAULT = "https://consent.plovarn.example.com";
    static constexpr const char* CONSENT_QUERY_PATH = "/getconfig/pubvendors";
    static inline std::string consentBaseUrl = CONSENT_URL_DEFAULT;
    // Seconds of game time the first-loading overlay covers the game.
    static constexpr float LEVEL_LOADING_TIME = 4.0f;

    bool levelLoadingDone = false;
    std::string isGDPRApplicable = "null";
    engine::GameObject* firstLoadingParentObj = nullptr;
    engine::GameObject* firstLoadingLoadingGroup = nullptr;
    engine::GameObject* firstLoadingConsentGroup = nullptr;
    std::shared_ptr<engine::WebRequest> wwwGDPR;  // the consent-region query while it runs

    engine::Routine GetGDPRApplicable();
    engine::Routine FadeInFirstLoadingName();
    void LevelLoadingFinishedContinue();
    void HideFirstLoadingParent();
    void OnClickGDPRStartBtn();

    void AudioInit();
    // Closing the program saves what leaving the game or the settings screen would have saved.
    void RunCloseTimeSaves();
    bool closeTimeSavesDone = false;

    // ---- Player engagement (engage/) --------------------------------------------------------
    bool alreadyAskedToRate = false;
    void RateGameInit();
    void AskToRate();
    void CallbackRateGame();
    void GoToRateThisGame();

    // ---- Developer console (console/) -------------------------------------------------------
    // Taps on the version text that open the console; past this the console opens at every tap.
    static constexpr int CONSOLE_TAP_THRESHOLD = 7;
    // The output keeps at most this many bytes, dropping its oldest lines.
    static constexpr size_t CONSOLE_OUTPUT_MAX_BYTES = 64 * 1024;
    int consoleTapCount = 0;
    bool consoleOpenedThisRun = false;
    engine::InputField* consoleInputCmdField = nullptr;
    engine::InputField* consoleDebugDataField = nullptr;
    std::shared_ptr<engine::TouchKeyboard> consoleMobileKeyboard;
    std::string consoleOutputStr;
    bool CHEAT_ENABLED = false;
    void ConsoleInit();
    void OnClickConsoleBtn();
    void ConsoleOnInputEvent();
    void OnClickConsoleEnter();
    void ConsoleDebugText(const std::string& str, bool replaceVal);

private:
    void FindCourseObjects();
    // Fills the fields and wires the controls of one start-up step's rows of the path table.
    void BindScenePaths(LookupStep step);
    void RegisterOperations();
    void InGameStep();
    void MenuBackdropStep();
    void PlaceSwayCamera(float phase);
    void StandAtSmoothSwayPose();
    // The camera's stand and lens for the window's shape (game/CameraFeedback.cpp).
    void FrameCameraForWindow();
    void AdvanceTutorialOnTap(bool& endsWithoutShot);
    void FireBall();
    void ShowTutorialScreen(int step, bool shown);
    // The saved data (data/SavedData.cpp; every key is in data/SavedKeys.h). Each write reaches
    // the store at once, as the game never batches or flushes; without a store nothing is kept.
    engine::KeyValueStore* SavedStore() const;
    void SaveInt(const SavedInt& key, int value);
    void SaveFloat(const SavedFloat& key, float value);
    void SaveFlag(const SavedFlag& flag);
    bool HasSaved(const SavedFlag& flag) const;
};
