// The SDL2_mixer backend: one output device, every sound decoded into a Mix_Chunk in the
// device's format when it is loaded (so mixing costs no conversion), and one mixer channel per
// voice. Voices are picked by us rather than by Mix_PlayChannel(-1) so the volume can be set on
// the channel before its first sample is mixed. The mixer works in 32-bit float, which SDL adds
// up without clamping, so the finished mix passes one soft limiter (MixLimiter.h) on its way to
// the device instead of hard-clipping when several loud sounds meet.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixLimiter.h"
#include "engine/audio/SoundFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Runs on SDL's audio thread after every channel has been mixed into `stream`.
void LimitMix(void*, Uint8* stream, int bytes) {
    SoftLimit(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
}

int MixerVolume(float volume) {
    float v = std::clamp(volume, 0.f, 1.f);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

class MixerDevice final : public AudioDevice {
public:
    ~MixerDevice() override { Close(); }

    bool Open(const AudioDeviceConfig& config, std::string& why) {
        // The platform layer (headless runs) or the environment may already have chosen one.
        if (!config.driver.empty() && !SDL_GetHint(SDL_HINT_AUDIODRIVER))
            SDL_SetHint(SDL_HINT_AUDIODRIVER, config.driver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = std::string("no audio driver could start: ") + SDL_GetError();
            return false;
        }
        sdlAudio_ = true;
        // Ogg support is optional: WAV needs no decoder library.
        Mix_Init(MIX_INIT_OGG);
        mixInit_ = true;
        if (Mix_OpenAudioDevice(
                config.frequency, AUDIO_F32SYS, 2, config.bufferFrames, nullptr,
                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
            why = std::string("the audio device did not open (driver ") +
                  (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none") +
                  "): " + Mix_GetError();
            Close();
            return false;
        }
        mixerOpen_ = true;
        Mix_SetPostMix(LimitMix, nullptr);
        Mix_QuerySpec(&frequency_, &format_, &speakers_);
        bytesPerFrame_ = (SDL_AUDIO_BITSIZE(format_) / 8) * speakers_;
        maxVoices_ = std::max(1, config.maxVoices);
        voices_ = Mix_AllocateChannels(std::clamp(config.voices, 1, maxVoices_));
        return true;
    }

    bool IsSilent() const override { return false; }
    int Frequency() const override { return frequency_; }
    int SpeakerChannels() const override { return speakers_; }
    std::string DriverName() const override {
        const char* name = SDL_GetCurrentAudioDriver();
        return name ? name : "unknown";
    }

    std::string SampleFormat() const override { return "32-bit float, soft-limited"; }

    int LoadSound(const std::string& file, std::string& why) override {
        std::string bytes;
        SoundKind kind = SoundKind::Wav;
        WavFormat wav;
        if (!ReadSoundFile(file, bytes, kind, wav, why)) return -1;
        Mix_Chunk* chunk =
            kind == SoundKind::Wav
                ? DecodeWav(bytes, why)
                : Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())),
                                 1);
        if (!chunk) {
            if (why.empty()) why = Mix_GetError();
            return -1;
        }
        if (chunk->alen < static_cast<Uint32>(bytesPerFrame_)) {
            Mix_FreeChunk(chunk);
            why = "it holds no samples";
            return -1;
        }
        sounds_.push_back(chunk);
        return static_cast<int>(sounds_.size()) - 1;
    }

    float SoundLength(int sound) const override {
        if (sound < 0 || sound >= static_cast<int>(sounds_.size()) || bytesPerFrame_ <= 0) return 0;
        double frames = static_cast<double>(sounds_[sound]->alen) / bytesPerFrame_;
        return static_cast<float>(frames / frequency_);
    }

    int Start(int sound, float volume, bool loop) override {
        if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return -1;
        int voice = Mix_GroupAvailable(-1);
        if (voice < 0 && voices_ < maxVoices_) {
            // All busy: add channels. Existing channels play on undisturbed.
            voices_ = Mix_AllocateChannels(std::min(voices_ * 2, maxVoices_));
            voice = Mix_GroupAvailable(-1);
        }
        if (voice < 0) return -1;
        Mix_Volume(voice, MixerVolume(volume));
        return Mix_PlayChannel(voice, sounds_[sound], loop ? -1 : 0);
    }

    void Stop(int voice) override {
        if (voice >= 0 && voice < voices_) Mix_HaltChannel(voice);
    }

    void SetVolume(int voice, float volume) override {
        if (voice >= 0 && voice < voices_) Mix_Volume(voice, MixerVolume(volume));
    }

    bool IsSounding(int voice) const override {
        return voice >= 0 && voice < voices_ && Mix_Playing(voice) != 0;
    }

    int VoiceCount() const override { return voices_; }

private:
    // A WAV converted to the device's format, kept in a buffer of exactly its size. (Mix_LoadWAV
    // keeps the converter's working buffer, several times the sound: the three music tracks held
    // 150 MB that way.) The file's bytes are let go before converting.
    Mix_Chunk* DecodeWav(std::string& bytes, std::string& why) {
        SDL_AudioSpec loaded;
        Uint8* samples = nullptr;
        Uint32 sampleBytes = 0;
        if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                            &loaded, &samples, &sampleBytes)) {
            why = SDL_GetError();
            return nullptr;
        }
        std::string().swap(bytes);
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, loaded.format, loaded.channels, loaded.freq, format_,
                              static_cast<Uint8>(speakers_), frequency_) < 0) {
            why = SDL_GetError();
            SDL_FreeWAV(samples);
            return nullptr;
        }
        cvt.len = static_cast<int>(sampleBytes);
        cvt.buf = static_cast<Uint8*>(
            SDL_malloc(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult)));
        if (!cvt.buf) {
            why = "out of memory converting it";
            SDL_FreeWAV(samples);
            return nullptr;
        }
        SDL_memcpy(cvt.buf, samples, sampleBytes);
        SDL_FreeWAV(samples);
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
            why = SDL_GetError();
            SDL_free(cvt.buf);
            return nullptr;
        }
        const Uint32 size = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
        // Shrinking a block this large hands the rest back to the system.
        Uint8* exact = static_cast<Uint8*>(SDL_realloc(cvt.buf, size > 0 ? size : 1));
        if (!exact) exact = cvt.buf;
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(exact, size);
        if (!chunk) {
            why = Mix_GetError();
            SDL_free(exact);
            return nullptr;
        }
        chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
        return chunk;
    }

    void Close() {
        if (mixerOpen_) {
            // Channels stop before the samples they read are freed.
            Mix_HaltChannel(-1);
            Mix_SetPostMix(nullptr, nullptr);
            for (Mix_Chunk* c : sounds_) Mix_FreeChunk(c);
            sounds_.clear();
            Mix_CloseAudio();
            mixerOpen_ = false;
        }
        if (mixInit_) {
            Mix_Quit();
            mixInit_ = false;
        }
        if (sdlAudio_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            sdlAudio_ = false;
        }
    }

    bool sdlAudio_ = false;
    bool mixInit_ = false;
    bool mixerOpen_ = false;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int speakers_ = 0;
    int bytesPerFrame_ = 0;
    int voices_ = 0;
    int maxVoices_ = 1;
    std::vector<Mix_Chunk*> sounds_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenMixerDevice(const AudioDeviceConfig& config, std::string& why) {
    auto device = std::make_unique<MixerDevice>();
    if (!device->Open(config, why)) return nullptr;
    return device;
}

}  // namespace engine
