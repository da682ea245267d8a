// SPDX-License-Identifier: MIT
// AudioSource: clip resolution, voice ownership and the lifecycle rules of playing.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Sources are made on the loader's thread too (a scene built in the background), so the count
// is atomic; it is the process's, which keeps ids apart across engines as well.
uint32_t NextSourceId() {
    static std::atomic<uint32_t> next{0};
    uint32_t id = ++next;
    return id ? id : ++next;  // never 0: 0 tags voices nobody owns
}

}  // namespace

AudioSource::AudioSource() : id_(NextSourceId()) {}

// The fresh id keeps SetVolume() on one source from changing the other's voices; voice_ stays at
// its default, so stopping the copy cannot end the original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentBase<AudioSource>(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      spatial(other.spatial),
      id_(NextSourceId()),
      clip_(other.clip_) {}

void AudioSource::Describe(ComponentType<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("spatial", &AudioSource::spatial);
}

const AudioClip* AudioSource::ResolvedClip() {
    if (clip.empty()) {
        clip_ = nullptr;
    } else if (!clip_ || clip_->path() != clip) {
        AudioSystem* sys = System<AudioSystem>();
        clip_ = sys ? sys->Load(clip) : AudioClip::Silent();
    }
    return clip_;
}

bool AudioSource::MayPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    // A hidden source could never be stopped by hiding it again, so it does not start.
    if (!refusalLogged_) {
        std::string where = scene() ? "AudioSource on \"" + gameObject().Path() + "\""
                                    : std::string("AudioSource outside a scene");
        Log::Error(where + ": " + what + " while hidden or disabled is ignored");
    }
    refusalLogged_ = true;
    return false;
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    AudioSystem* sys = System<AudioSystem>();
    // MayPlay comes last because it logs: a null or silent clip is dropped without using up the
    // source's one refusal message.
    if (!sys || !oneShot || oneShot->isSilent() || !MayPlay("PlayOneShot")) return;
    sys->StartVoice(oneShot, volume, std::max(0.f, volumeScale), false, id_);
}

void AudioSource::Play() {
    AudioSystem* sys = System<AudioSystem>();
    if (!sys || !MayPlay("Play")) return;
    // A handle whose voice has since gone to another sound is ignored here, so restarting cannot
    // cut a stranger.
    sys->StopVoice(voice_);
    voice_ = sys->StartVoice(ResolvedClip(), volume, 1.f, loop, id_);
}

void AudioSource::Stop() {
    if (AudioSystem* sys = System<AudioSystem>()) sys->StopVoice(voice_);
    voice_ = {};
}

bool AudioSource::isPlaying() const {
    AudioSystem* sys = System<AudioSystem>();
    return sys && sys->IsSounding(voice_);
}

void AudioSource::SetClip(const AudioClip* c) {
    clip_ = c;
    clip = c ? c->path() : std::string();
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.f, 1.f);
    if (AudioSystem* sys = System<AudioSystem>()) sys->SetOwnerVolume(id_, volume);
}

void AudioSource::Awake() {
    // Loading belongs to start-up, not to the first Play().
    ResolvedClip();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
