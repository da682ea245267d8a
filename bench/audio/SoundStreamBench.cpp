// SPDX-License-Identifier: MIT
// The first game track, read a second at a time through SoundStream into the 44.1 kHz stereo the
// mixer takes, rewinding at its end as a looping stream does: from the build's Ogg Vorbis file,
// and from a WAV of the same synthesised samples. And opening the Ogg file's decoder, which the
// stream does when a track starts and the silent device does once to check it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/SoundFile.h"
#include "engine/audio/SoundStream.h"
#include "engine/audio/VorbisFrames.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/Wav.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kSpeakers = 2;

std::string OggTrack() {
    return (fs::path(PLOVARN_BENCH_ASSETS) / "Resources" / "Music" / "track1.ogg").string();
}

// The same track as the synthesiser made it, as a WAV in a temporary folder for the run.
struct TemporaryWav {
    fs::path file =
        fs::temp_directory_path() / ("plovarn-bench-track-" + std::to_string(getpid()) + ".wav");
    TemporaryWav() {
        std::string error;
        if (!soundgen::WriteWavFile(file, soundgen::RenderTrack(soundgen::MusicTracks()[0]), error))
            std::abort();
    }
    ~TemporaryWav() { fs::remove(file); }
};
std::string WavTrack() {
    static const TemporaryWav wav;
    return wav.file.string();
}

void ReadSeconds(benchmark::State& state, const std::string& file) {
    engine::SoundHeader header;
    std::string why;
    engine::SoundStream stream;
    if (!engine::ReadSoundHeader(file, header, why) ||
        !stream.Open(file, header, kSpeakers, kRate, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<float> second(kRate * kSpeakers);
    for (auto _ : state) {
        if (stream.Read(second.data(), kRate) < size_t(kRate)) stream.Rewind();
        benchmark::DoNotOptimize(second.data());
    }
    state.counters["music_s_per_cpu_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_StreamOggSecond(benchmark::State& state) { ReadSeconds(state, OggTrack()); }
void BM_StreamWavSecond(benchmark::State& state) { ReadSeconds(state, WavTrack()); }

void BM_OpenOggDecoder(benchmark::State& state) {
    engine::SoundHeader header;
    std::string why;
    if (!engine::ReadSoundHeader(OggTrack(), header, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    engine::VorbisFrames frames;
    for (auto _ : state) benchmark::DoNotOptimize(frames.Open(OggTrack(), header, why));
}

BENCHMARK(BM_StreamOggSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamWavSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOggDecoder)->Unit(benchmark::kMillisecond);

}  // namespace
