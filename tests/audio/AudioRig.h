// SPDX-License-Identifier: MIT
// A small audio test bench: a temporary asset folder with generated WAV files, an engine with an
// AudioSystem on the SDL driver a test names, a scene with two sources ("fx" for one-shots,
// "music" for Play()), and, for the "disk" driver, the mixed output (the mixer's 32-bit float
// stereo) read back on the 16-bit scale of the clips, so levels compare with the samples written. The disk driver is told to write each buffer after 1 ms instead of in real time, so
// a second of sound is mixed in about 50 ms; waiting for it is the one bounded wait on a device.
#pragma once

#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tools/soundgen/OggVorbis.h"

namespace audiotest {
namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kSpeakers = 2;
constexpr int kBytesPerSample = 4;  // the mixer writes 32-bit floats
constexpr int kBytesPerFrame = kBytesPerSample * kSpeakers;

// Interleaved 16-bit samples of a sound, all speakers alike.
struct Samples {
    std::vector<int16_t> data;
    int rate = kRate;
    int channels = kSpeakers;
};

// `seconds` of a constant level: mixed levels add up exactly, whatever the start times.
inline Samples Level(double seconds, int16_t value, int rate = kRate, int channels = kSpeakers) {
    Samples s{std::vector<int16_t>(static_cast<size_t>(seconds * rate) * channels, value), rate,
              channels};
    return s;
}

inline Samples Sine(double seconds, double hz, double amplitude) {
    Samples s;
    size_t frames = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < frames; ++i) {
        auto v = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * i / kRate)));
        for (int c = 0; c < kSpeakers; ++c) s.data.push_back(v);
    }
    return s;
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A canonical 16-bit PCM RIFF file.
inline std::string WavBytes(const Samples& s) {
    std::string b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(char(v & 0xff));
        b.push_back(char(v >> 8));
    };
    uint32_t dataBytes = static_cast<uint32_t>(s.data.size() * 2);
    b += "RIFF";
    u32(36 + dataBytes);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(s.channels));
    u32(static_cast<uint32_t>(s.rate));
    u32(static_cast<uint32_t>(s.rate * s.channels * 2));
    u16(static_cast<uint16_t>(s.channels * 2));
    u16(16);
    b += "data";
    u32(dataBytes);
    for (int16_t v : s.data) u16(static_cast<uint16_t>(v));
    return b;
}

// The same samples as Ogg Vorbis, encoded as the build encodes the music.
inline std::string OggBytes(const Samples& s) {
    soundgen::PcmBuffer pcm;
    pcm.sampleRate = s.rate;
    pcm.channels = s.channels;
    pcm.samples = s.data;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(soundgen::EncodeOggVorbis(pcm, soundgen::kMusicVorbisQuality, bytes, error))
        << error;
    return std::string(bytes.begin(), bytes.end());
}

// Sets environment variables for the life of the object and puts the old values back.
class ScopedEnv {
public:
    void Set(const char* name, const std::string& value) {
        const char* old = getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first, it->second->c_str(), 1);
            else
                unsetenv(it->first);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class AudioRig {
public:
    // `driver`: "disk", "dummy", or a name no SDL knows (no device at all). The disk driver
    // writes a buffer every `diskDelayMs` (1: about twenty times faster than real time).
    explicit AudioRig(const std::string& driver, engine::AudioDeviceConfig device = {},
                      int diskDelayMs = 1) {
        std::string pattern = (fs::path(testing::TempDir()) / "plovarn-audio-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        output_ = dir_ / "mixed.raw";
        // The disk driver announces itself on every open; the tests do not need to hear it.
        SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
        env_.Set("SDL_AUDIODRIVER", driver);
        env_.Set("SDL_DISKAUDIOFILE", output_.string());
        env_.Set("SDL_DISKAUDIODELAY", std::to_string(diskDelayMs));
        engine::Engine::Config ec;
        ec.assetsDir = dir_.string();
        engine_ = std::make_unique<engine::Engine>(ec);
        device.frequency = kRate;
        engine::AudioSystem::Config ac;
        ac.resourceRoot = engine_->AssetPath("Resources");
        ac.device = device;
        audio_ = static_cast<engine::AudioSystem*>(
            engine_->AddSystem(std::make_unique<engine::AudioSystem>(ac)));
    }
    ~AudioRig() {
        engine_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    const fs::path& Dir() const { return dir_; }
    engine::Engine& engine() { return *engine_; }
    engine::AudioSystem& audio() { return *audio_; }

    // Writes Resources/Sounds/<name>.wav and loads it as "Sounds/<name>".
    const engine::AudioClip* Clip(const std::string& name, const Samples& s) {
        WriteBytes(dir_ / "Resources" / "Sounds" / (name + ".wav"), WavBytes(s));
        return audio_->Load("Sounds/" + name);
    }

    // A live scene with the objects "fx" and "music", each with an AudioSource.
    void MakeScene() {
        auto scene = std::make_unique<engine::Scene>("audio");
        fx_ = scene->CreateObject("fx")->AddComponent<engine::AudioSource>();
        music_ = scene->CreateObject("music")->AddComponent<engine::AudioSource>();
        engine_->SetScene(std::move(scene));
    }
    engine::AudioSource& fx() { return *fx_; }
    engine::AudioSource& music() { return *music_; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame();
    }

    uintmax_t OutputBytes() const {
        std::error_code ec;
        uintmax_t n = fs::file_size(output_, ec);
        return ec ? 0 : n;
    }
    // Steps frames until the disk driver has written `seconds` more of sound (at most 3 s of
    // real time). False on timeout.
    bool WaitForOutput(double seconds) {
        uintmax_t target = OutputBytes() + static_cast<uintmax_t>(seconds * kRate) * kBytesPerFrame;
        return PollUntil([&] { return OutputBytes() >= target; });
    }
    // Steps frames until `done()` holds (at most 3 s of real time). False on timeout.
    template <class F>
    bool PollUntil(F done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine_->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Tears the engine down (closing the device flushes the file) and reads what was mixed, the
    // mixer's float samples as they are.
    std::vector<float> FinishAndReadFloats() {
        engine_.reset();
        audio_ = nullptr;
        std::ifstream in(output_, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> mixed(bytes.size() / kBytesPerSample);
        std::memcpy(mixed.data(), bytes.data(), mixed.size() * kBytesPerSample);
        return mixed;
    }
    // The same, each float sample times 32768 (full scale is +-32768).
    std::vector<int16_t> FinishAndReadOutput() {
        const std::vector<float> mixed = FinishAndReadFloats();
        std::vector<int16_t> out(mixed.size());
        for (size_t i = 0; i < mixed.size(); ++i)
            out[i] =
                static_cast<int16_t>(std::clamp(std::lround(mixed[i] * 32768.0), -32768L, 32767L));
        return out;
    }

private:
    fs::path dir_;
    fs::path output_;
    ScopedEnv env_;
    std::unique_ptr<engine::Engine> engine_;
    engine::AudioSystem* audio_ = nullptr;
    engine::AudioSource* fx_ = nullptr;
    engine::AudioSource* music_ = nullptr;
};

inline int Peak(const std::vector<int16_t>& s, size_t from = 0) {
    int peak = 0;
    for (size_t i = from; i < s.size(); ++i) peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

// Frames from the first to the last sample that is not silence (0 when all is silence).
inline size_t SoundingSpanFrames(const std::vector<int16_t>& s) {
    size_t first = s.size(), last = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] != 0) {
            first = std::min(first, i);
            last = i;
        }
    return first > last ? 0 : (last - first) / kSpeakers + 1;
}

// The loudest root-mean-square level over windows of `frames` frames.
inline double LoudestRms(const std::vector<int16_t>& s, size_t frames = 2048) {
    size_t window = frames * kSpeakers;
    double best = 0;
    for (size_t at = 0; at + window <= s.size(); at += window) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i) sum += double(s[i]) * s[i];
        best = std::max(best, std::sqrt(sum / window));
    }
    return best;
}

}  // namespace audiotest
