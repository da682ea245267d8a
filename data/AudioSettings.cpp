// MainScript's audio: the clips loaded at start-up, the sound-effects switch and music volume
// with the settings widgets, their save when the settings screen is left, and the music playlist
// that starts a random track whenever the last one has ended and the volume is above 0.
#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "data/SavedKeys.h"
#include "game/MainScript.h"
#include "game/ScenePaths.h"

using namespace engine;

void MainScript::AudioInit() {
    BindScenePaths(LookupStep::Audio);
    thisAudioSource = gameObject().GetComponent<AudioSource>();
    AudioSystem* audio = System<AudioSystem>();
    auto load = [audio](const char* path) -> const AudioClip* {
        return audio ? audio->Load(path) : nullptr;
    };
    buttonClickSound = load("Sounds/button");
    strikeSound = load("Sounds/strike");
    throwSound = load("Sounds/throw");
    bonusSound = load("Sounds/bonus");
    missSound = load("Sounds/miss");
    ballPotSound = {load("Sounds/ballPot1"), load("Sounds/ballPot2"), load("Sounds/ballPot3")};
    musicClips.clear();
    for (const auto& track : musicArray) musicClips.push_back(load(track.c_str()));
}

void MainScript::OnSoundEnabledToggle(bool val) { soundEnabled = val; }

void MainScript::OnMusicSliderValueChange(float val) {
    musicVolVal = val;
    SetMusicVol(bGamePaused ? MUSIC_VOL_MULTIPLIER_INGAME : MUSIC_VOL_MULTIPLIER_MENU);
}

void MainScript::SetMusicVol(float val) {
    if (!musicSource) return;
    musicSource->SetVolume(musicVolVal * val);
    if (musicVolVal > 0 && !musicSource->isPlaying()) playNextTrack = true;
}

void MainScript::SaveSettings() {
    SaveFloat(saved::kMusicVolume, musicVolVal);
    SaveInt(saved::kSoundEnabled, soundEnabled ? 1 : 0);
}

void MainScript::PlayButtonClickSound() { PlaySoundFX(buttonClickSound); }

void MainScript::MusicPlaylistStep() {
    if (!musicSource || musicClips.empty()) return;
    if (musicVolVal > 0 && !musicSource->isPlaying() && playNextTrack) {
        int i = Random::Range(0, static_cast<int>(musicClips.size()));
        musicSource->SetClip(musicClips[static_cast<size_t>(i)]);
        musicSource->Play();
    }
}
