// SPDX-License-Identifier: MIT
// A player of sounds on a scene object. One-shots (PlayOneShot) each take a voice of their own,
// so they overlap and never cut one another; Play() gives the source's own clip a voice of its
// own that the next Play() restarts and Stop() or hiding the object ends, and whose end
// isPlaying() reports (a music playlist starts its next track when it has stopped). Game audio
// is 2D: `spatial` is kept for scene files but changes nothing. Plays through
// the audio system of the engine that runs its scene; without one every call does nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class AudioClip;

class AudioSource : public ComponentBase<AudioSource> {
public:
    // Resource path of the clip Play() plays ("Music/track1"); may be empty. Loaded when the
    // component wakes, or on the first Play() after it changed.
    std::string clip;
    // 0 (silent) .. 1 (as recorded); scales one-shots and the Play() clip alike.
    float volume = 1;
    // Play() repeats its clip without end. Off for music: the playlist needs the end.
    bool loop = false;
    // Play() as soon as the component is enabled.
    bool playOnAwake = false;
    // Ignored: the game's sound has no position.
    bool spatial = false;

    AudioSource();
    // Copies the settings; the copy plays nothing yet and has its own voices.
    AudioSource(const AudioSource& other);
    static void Describe(ComponentType<AudioSource>& t);

    // Plays `clip` once at `volume` x `volumeScale` (0..1) on a fresh voice, over whatever this
    // source already plays. A null or silent clip plays nothing.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1);
    // (Re)starts the source's clip from its beginning on the source's own voice.
    void Play();
    // Ends the Play() clip; one-shots play on.
    void Stop();
    // True while the Play() clip still sounds; false once a non-looping clip has ended.
    bool isPlaying() const;
    // The clip for the next Play() (null: none). The sounding one is not changed.
    void SetClip(const AudioClip* clip);
    const AudioClip* Clip() const { return clip_; }
    // Sets `volume` (clamped to 0..1) and applies it at once to everything this source plays.
    void SetVolume(float v);

    void Awake() override;
    void OnEnable() override;
    // Hidden or disabled: the Play() clip stops; one-shots already started finish.
    void OnDisable() override;

private:
    const AudioClip* ResolvedClip();
    bool MayPlay(const char* what);

    uint32_t id_;
    const AudioClip* clip_ = nullptr;  // the loaded form of `clip`
    VoiceHandle voice_;
    bool refusalLogged_ = false;
};

}  // namespace engine
