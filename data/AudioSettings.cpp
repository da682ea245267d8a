// SPDX-License-Identifier: MIT
// MainScript's audio: the clips loaded at start-up, the sound-effects switch and music volume
// with the settings widgets, their save when the settings screen is left, and the music playlist
// that starts a random track whenever the last one has ended and the volume is above 0.
#include "data/SavedKeys.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/MainScript.h"

using namespace engine;

namespace {
// The effects, in the order AudioInit hands them out.
constexpr const char* kEffects[] = {"Sounds/button",   "Sounds/strike",  "Sounds/throw",
                                    "Sounds/bonus",    "Sounds/miss",    "Sounds/ballPot1",
                                    "Sounds/ballPot2", "Sounds/ballPot3"};
}  // namespace

void MainScript::SoundsUsed(std::vector<std::string>& paths) const {
    paths.insert(paths.end(), std::begin(kEffects), std::end(kEffects));
    paths.insert(paths.end(), musicArray.begin(), musicArray.end());
}

void MainScript::AudioInit() {
    BindScenePaths(LookupStep::Audio);
    thisAudioSource = gameObject().GetComponent<AudioSource>();
    AudioSystem* audio = System<AudioSystem>();
    auto load = [audio](const std::string& path) -> const AudioClip* {
        return audio ? audio->Load(path) : nullptr;
    };
    // Read already while the scene was held back (SoundsUsed); these are cache look-ups then.
    buttonClickSound = load(kEffects[0]);
    strikeSound = load(kEffects[1]);
    throwSound = load(kEffects[2]);
    bonusSound = load(kEffects[3]);
    missSound = load(kEffects[4]);
    ballPotSound = {load(kEffects[5]), load(kEffects[6]), load(kEffects[7])};
    musicClips.clear();
    for (const auto& track : musicArray) musicClips.push_back(load(track));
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
        int i = musicRandom.Range(0, static_cast<int>(musicClips.size()));
        musicSource->SetClip(musicClips[static_cast<size_t>(i)]);
        musicSource->Play();
    }
}
