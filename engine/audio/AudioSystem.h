// SPDX-License-Identifier: MIT
// The engine's audio: opens the sound device when it is added to the engine, loads clips by
// resource path (cached, so each file is read once), and hands out voices to the AudioSource
// components. A voice handle carries a generation, so a source whose sound ended and whose
// channel now plays someone else's sound sees that it is no longer playing. When no device can
// be opened the system logs one error and goes on silent: every call still works, nothing is
// heard. Owned by the Engine, torn down after the scene (Engine's destructor), so every source
// is gone before the device closes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/EngineSystem.h"

namespace engine {

// One sound on one mixing channel; stale once that channel has been given to another sound.
struct VoiceHandle {
    int voice = -1;
    uint32_t generation = 0;
};

class AudioSystem final : public EngineSystem {
public:
    struct Config {
        AudioDeviceConfig device;
        // Folder that resource paths start from (the program's is Resources/ in its asset
        // folder); empty: assets/Resources under the working folder.
        std::string resourceRoot;
    };

    explicit AudioSystem(Config config = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Sounds on the silent device end by the engine's clock.
    void LateUpdate(Scene& scene) override;
    // Reads the clips the held scene's sources and sound users name, one file a frame.
    bool PrepareScene(Scene& pending) override;
    void SceneChanged(Scene* /*scene*/) override {
        preparing_ = nullptr;
        preparingClips_.clear();
    }

    // True when nothing can be heard (the device did not open).
    bool IsSilent() const { return device_->IsSilent(); }
    // The device's output: samples per second and speaker channels (0 when silent).
    int Frequency() const { return device_->Frequency(); }
    int SpeakerChannels() const { return device_->SpeakerChannels(); }

    // The clip at `resourcePath` ("Sounds/strike" reads <root>/Sounds/strike.wav, else .ogg; a
    // path with its extension is read as it is). Loaded on the first call, cached by path after;
    // a missing or broken file logs one error naming the path and gives a silent clip. Never
    // null. Meant for start-up: the first load of a path reads the file.
    const AudioClip* Load(std::string_view resourcePath);
    // Files read by Load so far (tests check when that work happens).
    int FilesReadCount() const { return filesRead_; }

    // Voices, for AudioSource. `volume` and `scale` are 0..1; the voice plays at their product
    // and SetOwnerVolume later replaces `volume`. `owner` tags the voice (0: nobody).
    VoiceHandle StartVoice(const AudioClip* clip, float volume, float scale, bool loop,
                           uint32_t owner);
    bool IsSounding(VoiceHandle voice) const;
    void StopVoice(VoiceHandle voice);
    // Sets the volume of every voice of `owner` that still sounds (times its own scale).
    void SetOwnerVolume(uint32_t owner, float volume);

    // Voices sounding now, and voices allocated (for diagnostics and tests).
    int SoundingVoiceCount() const;
    int VoiceCount() const { return device_->VoiceCount(); }

private:
    struct VoiceRecord {
        uint32_t generation = 0;
        uint32_t owner = 0;
        float scale = 1;
    };
    bool Owns(VoiceHandle h) const;
    std::string ResourceRoot() const;

    Config config_;
    std::unique_ptr<AudioDevice> device_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    int filesRead_ = 0;
    // The clip paths of the scene being prepared, and how many of them are read.
    const Scene* preparing_ = nullptr;
    std::vector<std::string> preparingClips_;
    size_t prepared_ = 0;
    std::vector<VoiceRecord> voices_;  // by voice index
    bool busyLogged_ = false;
};

}  // namespace engine
