// SPDX-License-Identifier: MIT
// MainScript's start-up sequence, course lookup, per-frame skeleton and log line. Index:
// Describe, class-level values, DebugLog, Start, BindScenePaths, FindCourseObjects, Update.
// The operations callable by name are registered in the creation step (boot/CreationStep.cpp).
#include <cstdio>

#include "engine/app/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/MainScript.h"
#include "game/ScenePaths.h"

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
    // Every object the start-up sequence looks up by path must be in the scene, shown, with the
    // component the controller keeps of it.
    for (const ScenePath& p : ScenePaths()) {
        if (p.component)
            t.RequirePath(p.path, *p.component);
        else
            t.RequirePath(p.path);
    }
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

void MainScript::DebugLog(const std::string& value, LogType type) {
    if (!KS_DEBUG) return;
    Log::Line((type == LogType::Error ? "KS Error: " : "KS Debug: ") + value);
}

void MainScript::Start() {
    Time::setTimeScale(1);
    // There is no immediate-mode GUI pass in this engine to opt out of.
    screenWidth = Screen::width();
    screenHeight = static_cast<float>(Screen::height());
    screenMul = static_cast<float>(screenWidth) / screenRefWidth;
    SetupUIFunctions();
    ConsoleInit();
    FindCourseObjects();
    FindUIObjectsAndComponents();
    UpdateAngleGui();
    if (!HasSaved(saved::kTutorialShown)) tutorialActive = true;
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

void MainScript::BindScenePaths(LookupStep step) {
    for (const ScenePath& p : ScenePaths()) {
        if (p.step != step) continue;
        if (GameObject* o = scene()->Find(p.path))
            p.keep(*this, *o);
        else
            DebugLog("no shown object at " + p.path, LogType::Error);
    }
}

void MainScript::FindCourseObjects() {
    BindScenePaths(LookupStep::Course);
    levelParentRotation = courseRandom.Range(-4.f, 4.f);
}

void MainScript::Update() {
    if (!levelLoadingDone) return;
    FrameCameraForWindow();
    UpdateMenuSystem();
    MusicPlaylistStep();
    if (replay.active) {
        ReplayStep();
        return;
    }
    if (Input::backReleased() && !SwitchPending()) BackButtonFunctions();
    if (curScreen != SCREENS::InGame) {
        MenuBackdropStep();
        return;
    }
    FinishShotFrame();
    StandAtSmoothSwayPose();
    InGameStep();
    RecordShotFrame();
}
