// MainScript's start-up sequence, course lookup, per-frame skeleton and log line, plus the table
// of its operations callable by name. Index: Describe, class-level values, DebugLog, Start,
// FindCourseObjects, Update, RegisterOperations.
#include <cstdio>

#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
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
#include "engine/store/KeyValueStore.h"
#include "game/MainScript.h"

using namespace engine;

void MainScript::Describe(ComponentType<MainScript>& t) {
    t.Field("musicArray", &MainScript::musicArray);
    t.Field("startingShakeDistance", &MainScript::startingShakeDistance);
    t.Field("decreasePercentage", &MainScript::decreasePercentage);
    t.Field("numberOfShakes", &MainScript::numberOfShakes);
    // Class-level values that widgets bound by name may show.
    t.ClassField("angleTextVal", &MainScript::angleTextVal);
    t.ClassField("soundEnabled", &MainScript::soundEnabled);
    t.ClassField("musicVolVal", &MainScript::musicVolVal);
    t.ClassField("startupCounter", &MainScript::startupCounter);
    t.ClassField("screenWidth", &MainScript::screenWidth);
    // Every object the start-up sequence looks up by path must be in the scene, shown.
    for (const char* p : {"MainScriptObj", "music", "Camera", "LevelParent", "LevelParent/Ball",
                          "LevelParent/Ball/ballMesh", "LevelParent/Ball/trail",
                          "LevelParent/holeCoverForMenu", "LevelParent/holeCoverForLevel1",
                          "LevelParent/col-1hole", "LevelParent/col-3hole", "LevelParent/aim",
                          "LevelParent/level-3hole/mushroom", "LevelParent/particleHole",
                          "LevelParent/particlePos1", "LevelParent/particlePos2",
                          "LevelParent/particlePos3", "LevelParent/missedTrigger"})
        t.RequirePath(p);
    for (size_t i = 0; i < 11; ++i) t.RequirePath("Canvas/AllParent/" + std::string(kScreenNames[i]));
    for (const char* p :
         {"Canvas/AllParent/GameName", "Canvas/AllParent/About/TextGroup/Version",
          "Canvas/AllParent/ModeSelect/Group/1HoleBtn",
          "Canvas/AllParent/ModeSelect/Group/3HolesBtn",
          "Canvas/AllParent/ModeSelect/Group/1HoleBtn/Selected",
          "Canvas/AllParent/ModeSelect/Group/3LivesBtn",
          "Canvas/AllParent/ModeSelect/Group/InARowBtn",
          "Canvas/AllParent/ModeSelect/Group/TenShotsBtn",
          "Canvas/AllParent/InGame/AngleArrow", "Canvas/AllParent/InGame/AngleArrow/AngleText",
          "Canvas/AllParent/InGame/AngleArrow/ArrowLeft",
          "Canvas/AllParent/InGame/AngleArrow/ArrowRight", "Canvas/AllParent/InGame/PauseBtn",
          "Canvas/AllParent/InGame/TopBar/GroupTL", "Canvas/AllParent/InGame/TopBar/GroupIAR",
          "Canvas/AllParent/InGame/TopBar/GroupTS",
          "Canvas/AllParent/InGame/TopBar/GroupTL/ScoreText",
          "Canvas/AllParent/InGame/TopBar/GroupTL/MultiplierText",
          "Canvas/AllParent/InGame/TopBar/GroupTL/BestText",
          "Canvas/AllParent/InGame/TopBar/GroupTL/LivesBalls/0",
          "Canvas/AllParent/InGame/TopBar/GroupTL/LivesBalls/1",
          "Canvas/AllParent/InGame/TopBar/GroupTL/LivesBalls/2",
          "Canvas/AllParent/InGame/TopBar/GroupIAR/ScoreText",
          "Canvas/AllParent/InGame/TopBar/GroupIAR/LastText",
          "Canvas/AllParent/InGame/TopBar/GroupIAR/BestText",
          "Canvas/AllParent/InGame/TopBar/GroupTS/ScoreText",
          "Canvas/AllParent/InGame/TopBar/GroupTS/ShotsLeftText",
          "Canvas/AllParent/InGame/TopBar/GroupTS/BestText",
          "Canvas/AllParent/InGame/Tutorial/Screen0", "Canvas/AllParent/InGame/Tutorial/Screen1",
          "Canvas/AllParent/InGame/Tutorial/Screen2", "Canvas/AllParent/InGame/Tutorial/Screen3",
          "Canvas/AllParent/InGame/Tutorial/Screen4",
          "Canvas/AllParent/InGame/TermDisplayParent/TermDisplay",
          "Canvas/AllParent/InGame/TermDisplayParent/ParticleParent/Particle",
          "Canvas/AllParent/GameOver/Box/ScoreText", "Canvas/AllParent/GameOver/Box/ScoreBestText",
          "Canvas/AllParent/GameOver/Box/NewBestScore", "Canvas/AllParent/GameOver/Buttons",
          "Canvas/AllParent/GameOver/Buttons/PlayAgainBtn",
          "Canvas/AllParent/GameOver/Buttons/MainMenuBtn",
          "Canvas/AllParent/Pause/ResumeBtn", "Canvas/AllParent/Pause/RestartBtn",
          "Canvas/AllParent/Pause/HelpBtn", "Canvas/AllParent/Pause/MainMenuBtn",
          "Canvas/AllParent/Settings/BG/SoundEnabled", "Canvas/AllParent/Settings/BG/MusicSlider",
          "Canvas/AllParent/Settings/BackBtn"})
        t.RequirePath(p);
}

void MainScript::ResetClassLevelValues() {
    screenWidth = 0;
    screenHeight = 0;
    startupCounter = 0;
    angleTextVal.clear();
    soundEnabled = true;
    musicVolVal = 0.6f;
    bAnimateGui = true;
    btnAnimValue = 1;
    gameNamePos = 1;
}

void MainScript::DebugLog(const std::string& value, const std::string& type) {
    if (!KS_DEBUG) return;
    Log::Line((type == "error" ? "KS Error: " : "KS Debug: ") + value);
}

void MainScript::SaveInt(const char* key, int value) {
    if (KeyValueStore* store = Engine::Current() ? Engine::Current()->store() : nullptr)
        store->SetInt(key, value);
}

void MainScript::Start() {
    Time::setTimeScale(1);
    // There is no immediate-mode GUI pass in this engine to opt out of.
    screenWidth = Screen::width();
    screenHeight = static_cast<float>(Screen::height());
    screenMul = static_cast<float>(screenWidth) / screenRefWidth;
    SetupUIFunctions();
    if (GameObject* v = scene()->Find("Canvas/AllParent/About/TextGroup/Version"))
        if (auto* text = v->GetComponent<Text>()) text->SetText(std::string("v") + APP_VERSION);
    ConsoleInit();
    FindCourseObjects();
    FindUIObjectsAndComponents();
    UpdateAngleGui();
    if (KeyValueStore* store = Engine::Current()->store(); !store || !store->HasKey("tutorialShown"))
        tutorialActive = true;
    AudioInit();
    if (soundToggle) soundToggle->SetIsOn(soundEnabled);
    if (musicSlider) musicSlider->SetValue(musicVolVal);
    SetMusicVol(MUSIC_VOL_MULTIPLIER_MENU);
    SetLevelBtnsActiveState(selectedLevel);
    ActivateLevel(0);
    StatsInit();
    RateGameInit();
    MenuSystemInit();
}

void MainScript::FindCourseObjects() {
    Scene& s = *scene();
    GameObject* ball = s.Find("LevelParent/Ball");
    ballPose = &ball->transform();
    ballBody = ball->GetComponent<RigidBody>();
    ballMesh = s.Find("LevelParent/Ball/ballMesh");
    trailComponent = s.Find("LevelParent/Ball/trail")->GetComponent<TrailRenderer>();
    cameraObjObj = s.Find("Camera");
    cameraObjPose = &cameraObjObj->transform();
    cameraBlur = cameraObjObj->GetComponent<BlurEffect>();
    holeCoverForMenuObj = s.Find("LevelParent/holeCoverForMenu");
    holeCoverForLevel1Obj = s.Find("LevelParent/holeCoverForLevel1");
    levelCol_1HoleObj = s.Find("LevelParent/col-1hole");
    levelCol_3HoleObj = s.Find("LevelParent/col-3hole");
    aimObjObj = s.Find("LevelParent/aim");
    aimObjPose = &aimObjObj->transform();
    levelParentObj = s.Find("LevelParent");
    levelParentRotation = Random::Range(-4.f, 4.f);
    mushroomObjPose = &s.Find("LevelParent/level-3hole/mushroom")->transform();
    returningPuttParticle = s.Find("LevelParent/particleHole")->GetComponent<ParticleSystem>();
    for (int h = 1; h <= 3; ++h)
        particlePosArr[static_cast<size_t>(h - 1)] = s.Find("LevelParent/particlePos" + std::to_string(h));
    missedTriggerObjPose = &s.Find("LevelParent/missedTrigger")->transform();
}

void MainScript::Update() {
    if (!levelLoadingDone) return;
    UpdateMenuSystem();
    MusicPlaylistStep();
    if (Input::backReleased()) BackButtonFunctions();
    if (curScreen != SCREENS::InGame) {
        MenuBackdropStep();
        return;
    }
    InGameStep();
}
