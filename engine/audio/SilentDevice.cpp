// SPDX-License-Identifier: MIT
// The backend for runs without a sound device: nothing is ever heard, but voices still sound for
// their clip's length of the engine's clock (Advance), so a music playlist moves to its next
// track at the same frame whether a headless run goes fast or slow. Files are still opened and
// checked when they load, so a broken or missing clip is reported the same way with or without
// a device. Lengths are read from the file's header (a WAV's chunks, an Ogg file's first and last
// pages); the samples are never decoded, since that would serve nobody, but an Ogg file's decoder
// is set up once, as the mixer does, so damaged Vorbis headers are refused here too.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundFile.h"
#include "engine/audio/VorbisFrames.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

class SilentDevice final : public AudioDevice {
public:
    bool IsSilent() const override { return true; }
    int Frequency() const override { return 0; }
    int SpeakerChannels() const override { return 0; }
    std::string DriverName() const override { return "none"; }

    int LoadSound(const std::string& file, std::string& why) override {
        // Checked by its header, as the mixer checks it before decoding or streaming it.
        SoundHeader header;
        if (!ReadSoundHeader(file, header, why)) return -1;
        if (header.kind == SoundKind::Ogg && !VorbisFrames().Open(file, header, why)) return -1;
        lengths_.push_back(header.Seconds());
        return static_cast<int>(lengths_.size()) - 1;
    }

    float SoundLength(int sound) const override {
        return sound >= 0 && sound < static_cast<int>(lengths_.size()) ? lengths_[sound] : 0.f;
    }

    int Start(int sound, float, bool loop) override {
        if (sound < 0 || sound >= static_cast<int>(lengths_.size())) return -1;
        auto free = std::find_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return !v.Sounding(); });
        if (free == voices_.end()) {
            if (voices_.size() >= kMaxVoices) return -1;
            free = voices_.insert(voices_.end(), Voice{});
        }
        free->left = lengths_[static_cast<size_t>(sound)];
        free->loop = loop;
        return static_cast<int>(free - voices_.begin());
    }
    void Stop(int voice) override {
        if (voice >= 0 && voice < VoiceCount()) voices_[static_cast<size_t>(voice)] = Voice{};
    }
    void SetVolume(int, float) override {}
    bool IsSounding(int voice) const override {
        return voice >= 0 && voice < VoiceCount() && voices_[static_cast<size_t>(voice)].Sounding();
    }
    int VoiceCount() const override { return static_cast<int>(voices_.size()); }

    void Advance(double seconds) override {
        for (Voice& v : voices_)
            if (!v.loop) v.left -= seconds;
    }

private:
    struct Voice {
        double left = 0;  // seconds still to play
        bool loop = false;
        bool Sounding() const { return loop || left > 0; }
    };
    static constexpr size_t kMaxVoices = 256;

    std::vector<float> lengths_;
    std::vector<Voice> voices_;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSilentDevice() { return std::make_unique<SilentDevice>(); }

}  // namespace engine
