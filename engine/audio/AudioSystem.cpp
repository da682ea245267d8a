// SPDX-License-Identifier: MIT
// Device start-up and shutdown, the clip cache and the bookkeeping of who owns which voice.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundUser.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Turns resource paths into cached clips, and clips into voices on one device, real or silent,
// chosen in the constructor. Load fills the cache, either a path per frame through PrepareScene or
// on demand, and StartVoice passes a clip's sound id to the device. The voices_ table is indexed
// by the device's voice numbers and records the latest owner, scale and generation; handle checks
// and owner-wide volume changes rely on it, while the device alone knows whether a voice still
// sounds.
bool HasSoundExtension(std::string_view path) {
    auto ends = [&](std::string_view ext) {
        // The strict size test keeps a bare ".wav" from counting as a name with an extension.
        return path.size() > ext.size() && path.substr(path.size() - ext.size()) == ext;
    };
    return ends(".wav") || ends(".ogg");
}

}  // namespace

const AudioClip* AudioClip::Silent() {
    static const AudioClip silent("", -1, 0);
    return &silent;
}

AudioSystem::AudioSystem(Config config) : config_(std::move(config)) {
    std::string why;
    if (config_.device.silent) {
        Log::Info("audio: no sound device in this run; sounds keep the game's time");
        device_ = MakeSilentDevice();
    } else if ((device_ = OpenMixerDevice(config_.device, why))) {
        Log::Info("audio: " + device_->DriverName() + " driver, " +
                  std::to_string(device_->Frequency()) + " Hz, " +
                  std::to_string(device_->SpeakerChannels()) + " channels, " +
                  device_->SampleFormat() + " samples");
    } else {
        Log::Error("audio: " + why + "; the game runs without sound");
        device_ = MakeSilentDevice();
    }
    voices_.resize(static_cast<size_t>(device_->VoiceCount()));
}

AudioSystem::~AudioSystem() {
    // The device halts every voice before it frees the samples and closes.
    device_.reset();
    clips_.clear();
}

std::string AudioSystem::ResourceRoot() const {
    return config_.resourceRoot.empty() ? "assets/Resources" : config_.resourceRoot;
}

bool AudioSystem::PrepareScene(Scene& pending) {
    // A different scene address starts a new list; later calls for the same scene continue at
    // prepared_. SceneChanged clears the pointer, so a later scene at a reused address is gathered
    // afresh.
    if (preparing_ != &pending) {
        preparing_ = &pending;
        prepared_ = 0;
        preparingClips_.clear();
        std::vector<AudioSource*> sources;
        std::vector<SoundUser*> users;
        for (size_t i = 0; i < pending.RootCount(); ++i) {
            pending.Root(i)->GetComponentsInChildren(sources);
            pending.Root(i)->GetComponentsInChildren(users);
        }
        for (const AudioSource* s : sources)
            if (!s->clip.empty()) preparingClips_.push_back(s->clip);
        for (const SoundUser* u : users) u->SoundsUsed(preparingClips_);
    }
    // One file a frame: the game's clips are short and read in a millisecond or two each.
    if (prepared_ < preparingClips_.size()) Load(preparingClips_[prepared_++]);
    // With three paths the first two calls return false and the third true; a scene that names no
    // clips is ready at once. A repeated path still uses up a call, though Load answers it from
    // the cache.
    return prepared_ == preparingClips_.size();
}

const AudioClip* AudioSystem::Load(std::string_view resourcePath) {
    auto it = clips_.find(resourcePath);
    if (it != clips_.end()) return it->second.get();

    std::string path(resourcePath);
    std::string root = ResourceRoot();
    std::string file;
    std::error_code ec;
    if (HasSoundExtension(path)) {
        if (std::filesystem::is_regular_file(root + "/" + path, ec)) file = root + "/" + path;
    } else {
        for (const char* ext : {".wav", ".ogg"}) {
            std::string candidate = root + "/" + path + ext;
            if (std::filesystem::is_regular_file(candidate, ec)) {
                file = candidate;
                break;
            }
        }
    }

    int sound = -1;
    ++filesRead_;
    if (path.empty()) {
        Log::Error("audio clip \"\": an empty resource path names no file; it plays nothing");
    } else if (file.empty()) {
        Log::Error("audio clip \"" + path + "\" not found (looked for " + root + "/" + path +
                   (HasSoundExtension(path) ? "" : ".wav and .ogg") + "); it plays nothing");
    } else {
        std::string why;
        sound = device_->LoadSound(file, why);
        if (sound < 0)
            Log::Error("audio clip \"" + path + "\" could not be read from " + file + ": " + why +
                       "; it plays nothing");
    }
    // Failures are cached too, so the error is logged once however often the path is asked for.
    float length = sound >= 0 ? device_->SoundLength(sound) : 0.f;
    auto clip = std::unique_ptr<AudioClip>(new AudioClip(path, sound, length));
    // Taken before the move; the map holds the clip through a unique_ptr, so this address stays
    // valid as more clips are added.
    const AudioClip* out = clip.get();
    clips_.emplace(std::move(path), std::move(clip));
    return out;
}

VoiceHandle AudioSystem::StartVoice(const AudioClip* clip, float volume, float scale, bool loop,
                                    uint32_t owner) {
    if (!clip || clip->isSilent()) return {};
    int voice = device_->Start(clip->sound_, volume * scale, loop);
    if (voice < 0) {
        if (!busyLogged_)
            Log::Error("audio: all " + std::to_string(device_->VoiceCount()) +
                       " voices are busy; \"" + clip->path() +
                       "\" and any further sounds beyond "
                       "that are dropped");
        busyLogged_ = true;
        return {};
    }
    // Streamed sounds' voices are numbered after the mixer's channels.
    if (static_cast<size_t>(voice) >= voices_.size())
        voices_.resize(static_cast<size_t>(voice) + 1);
    VoiceRecord& r = voices_[static_cast<size_t>(voice)];
    // Handles to the voice's previous sound stop matching here. If the generation was 4, a source
    // holding {3, 4} loses voice 3 once this start returns {3, 5}.
    ++r.generation;
    r.owner = owner;
    r.scale = scale;
    return {voice, r.generation};
}

void AudioSystem::LateUpdate(Scene& /*scene*/) { device_->Advance(Time::unscaledDeltaTime()); }

bool AudioSystem::Owns(VoiceHandle h) const {
    return h.voice >= 0 && static_cast<size_t>(h.voice) < voices_.size() &&
           voices_[static_cast<size_t>(h.voice)].generation == h.generation;
}

bool AudioSystem::IsSounding(VoiceHandle h) const {
    return Owns(h) && device_->IsSounding(h.voice);
}

void AudioSystem::StopVoice(VoiceHandle h) {
    // A stale handle must not reach the device, where it would halt whichever sound now has that
    // voice.
    if (IsSounding(h)) device_->Stop(h.voice);
}

void AudioSystem::SetOwnerVolume(uint32_t owner, float volume) {
    if (owner == 0) return;
    for (size_t i = 0; i < voices_.size(); ++i) {
        const VoiceRecord& r = voices_[i];
        int v = static_cast<int>(i);
        // A record keeps its owner after the sound ends, so the device is asked as well. A
        // one-shot started at scale 0.5 goes to 0.2 when the volume becomes 0.4.
        if (r.owner == owner && device_->IsSounding(v)) device_->SetVolume(v, volume * r.scale);
    }
}

int AudioSystem::SoundingVoiceCount() const {
    int n = 0;
    // Neither number covers the other: streamed voices lie past VoiceCount, while channels the
    // device has just added may have no record yet.
    const int count = std::max(device_->VoiceCount(), static_cast<int>(voices_.size()));
    for (int v = 0; v < count; ++v) n += device_->IsSounding(v) ? 1 : 0;
    return n;
}

}  // namespace engine
