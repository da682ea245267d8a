// SPDX-License-Identifier: MIT
// The SDL2_mixer backend: one output device, every short sound decoded into a Mix_Chunk in the
// device's format when it is loaded (so mixing costs no conversion; WAVs through SoundStream.h),
// and one mixer channel per voice. Voices are picked by us rather than by Mix_PlayChannel(-1) so the volume can be set on
// the channel before its first sample is mixed. Long sounds (the music) are streamed from their
// files instead (StreamPlayer.h), mixed in through the mixer's music hook ahead of the channels;
// their voices are numbered after the last channel the mixer may have. The mixer works in 32-bit
// float, which SDL adds up without clamping, so the finished mix passes one soft limiter
// (MixLimiter.h) on its way to the device instead of hard-clipping when several loud sounds meet.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixLimiter.h"
#include "engine/audio/SoundFile.h"
#include "engine/audio/StreamPlayer.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Runs on SDL's audio thread after every channel has been mixed into `stream`.
void LimitMix(void*, Uint8* stream, int bytes) {
    SoftLimit(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
}

// Runs on SDL's audio thread before the channels, into the silence the mix starts from.
void MixStreams(void* player, Uint8* stream, int bytes) {
    auto* streams = static_cast<StreamPlayer*>(player);
    const size_t frameBytes = sizeof(float) * static_cast<size_t>(streams->Channels());
    streams->Mix(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / frameBytes);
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
        streamLongerThan_ = config.streamLongerThan;
        streamAheadFrames_ = static_cast<size_t>(std::max(1024, config.streamAheadFrames));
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
        SoundHeader header;
        if (!ReadSoundHeader(file, header, why)) return -1;
        if (header.Seconds() > streamLongerThan_) return AddStream(file, header, why);
        Mix_Chunk* chunk =
            header.kind == SoundKind::Wav ? DecodeWav(file, header, why) : DecodeOgg(file, why);
        if (!chunk) {
            if (why.empty()) why = Mix_GetError();
            return -1;
        }
        if (chunk->alen < static_cast<Uint32>(bytesPerFrame_)) {
            Mix_FreeChunk(chunk);
            why = "it holds no samples";
            return -1;
        }
        sounds_.push_back({chunk, nullptr});
        return static_cast<int>(sounds_.size()) - 1;
    }

    float SoundLength(int sound) const override {
        if (sound < 0 || sound >= static_cast<int>(sounds_.size()) || bytesPerFrame_ <= 0) return 0;
        const Sound& s = sounds_[static_cast<size_t>(sound)];
        if (s.stream) return s.stream->header.Seconds();
        double frames = static_cast<double>(s.chunk->alen) / bytesPerFrame_;
        return static_cast<float>(frames / frequency_);
    }

    int Start(int sound, float volume, bool loop) override {
        if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return -1;
        const Sound& s = sounds_[static_cast<size_t>(sound)];
        if (s.stream) {
            const int slot = streams_->Start(s.stream.get(), MixerVolume(volume), loop);
            return slot < 0 ? -1 : maxVoices_ + slot;
        }
        int voice = Mix_GroupAvailable(-1);
        if (voice < 0 && voices_ < maxVoices_) {
            // All busy: add channels. Existing channels play on undisturbed.
            voices_ = Mix_AllocateChannels(std::min(voices_ * 2, maxVoices_));
            voice = Mix_GroupAvailable(-1);
        }
        if (voice < 0) return -1;
        Mix_Volume(voice, MixerVolume(volume));
        return Mix_PlayChannel(voice, s.chunk, loop ? -1 : 0);
    }

    void Stop(int voice) override {
        if (voice >= 0 && voice < voices_) Mix_HaltChannel(voice);
        if (IsStream(voice)) streams_->Stop(voice - maxVoices_);
    }

    void SetVolume(int voice, float volume) override {
        if (voice >= 0 && voice < voices_) Mix_Volume(voice, MixerVolume(volume));
        if (IsStream(voice)) streams_->SetVolume(voice - maxVoices_, MixerVolume(volume));
    }

    bool IsSounding(int voice) const override {
        if (IsStream(voice)) return streams_->IsSounding(voice - maxVoices_);
        return voice >= 0 && voice < voices_ && Mix_Playing(voice) != 0;
    }

    // Reports, from the main thread, what went wrong on the streaming side since the last frame
    // (and, without threads, fills the streams' rings).
    void Advance(double) override {
        if (!streams_) return;
        streams_->Pump();
        if (int dry = streams_->TakeUnderruns(); dry > 0)
            Log::Error("audio: the music ran dry " + std::to_string(dry) +
                       " time(s) before its end: the streaming worker fell behind");
        if (std::string failed = streams_->TakeReadFailure(); !failed.empty())
            Log::Error("audio: " + failed + " could not be read to its end; that track stops");
    }

    int VoiceCount() const override { return voices_; }

private:
    // A loaded sound: decoded whole, or streamed from its file.
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        std::unique_ptr<StreamSource> stream;
    };

    bool IsStream(int voice) const {
        return streams_ && voice >= maxVoices_ && voice < maxVoices_ + StreamPlayer::kSlots;
    }

    // A long WAV or Ogg file, checked by its header: played from its file. The first one starts
    // the player (its worker thread) and hooks it into the mix.
    int AddStream(const std::string& file, const SoundHeader& header, std::string& why) {
        if (!streams_) {
            streams_ = std::make_unique<StreamPlayer>(speakers_, frequency_, streamAheadFrames_);
            Mix_HookMusic(MixStreams, streams_.get());
        }
        // Opened once here, so a file that cannot be opened is refused at load like a bad one.
        SoundStream probe;
        if (!probe.Open(file, header, speakers_, frequency_, why)) return -1;
        sounds_.push_back({nullptr, std::make_unique<StreamSource>(StreamSource{file, header})});
        return static_cast<int>(sounds_.size()) - 1;
    }

    // A WAV read to its end through the same converter a streamed one plays through, into a
    // buffer of exactly its size in the device's format.
    Mix_Chunk* DecodeWav(const std::string& file, const SoundHeader& header, std::string& why) {
        SoundStream reader;
        if (!reader.Open(file, header, speakers_, frequency_, why)) return nullptr;
        const size_t frames = static_cast<size_t>(reader.OutputFrames());
        const size_t bytes = frames * static_cast<size_t>(bytesPerFrame_);
        auto* samples = static_cast<float*>(SDL_malloc(bytes > 0 ? bytes : 1));
        if (!samples) {
            why = "out of memory decoding it";
            return nullptr;
        }
        if (reader.Read(samples, frames) < frames) {
            why = "the file could not be read to its end";
            SDL_free(samples);
            return nullptr;
        }
        Mix_Chunk* chunk =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples), static_cast<Uint32>(bytes));
        if (!chunk) {
            SDL_free(samples);
            return nullptr;
        }
        chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
        return chunk;
    }

    // An Ogg file, decoded whole by SDL_mixer (the Vorbis decoder checks its own input). The
    // reader is closed here, not handed over: SDL_mixer 2.6 forgets to close it when the file
    // is too short to tell its kind.
    Mix_Chunk* DecodeOgg(const std::string& file, std::string& why) {
        std::string bytes;
        SoundKind kind = SoundKind::Ogg;
        WavFormat wav;
        if (!ReadSoundFile(file, bytes, kind, wav, why)) return nullptr;
        SDL_RWops* reader = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!reader) return nullptr;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(reader, 0);
        SDL_RWclose(reader);
        return chunk;
    }

    void Close() {
        if (mixerOpen_) {
            // Channels and streams stop before the samples they read are freed.
            Mix_HaltChannel(-1);
            Mix_HookMusic(nullptr, nullptr);
            Mix_SetPostMix(nullptr, nullptr);
            streams_.reset();
            for (Sound& s : sounds_)
                if (s.chunk) Mix_FreeChunk(s.chunk);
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
    double streamLongerThan_ = 5;
    size_t streamAheadFrames_ = 16384;
    std::vector<Sound> sounds_;
    std::unique_ptr<StreamPlayer> streams_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenMixerDevice(const AudioDeviceConfig& config, std::string& why) {
    auto device = std::make_unique<MixerDevice>();
    if (!device->Open(config, why)) return nullptr;
    return device;
}

}  // namespace engine
