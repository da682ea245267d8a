// SPDX-License-Identifier: MIT
// The 16-bit PCM WAV form of every generated clip: encoding to bytes, atomic writing to disk, and a
// strict reader that the tests use to check what the build wrote. The synthesiser works in floats;
// Mastering.h turns its buffers into the PcmBuffer that is stored here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

// Interleaved 16-bit samples, as stored in the file.
struct PcmBuffer {
    int sampleRate = 44100;  // frames per second; 44100 for effects, 32000 for music
    int channels = 1;        // 1 (mono) or 2 (stereo, left first)
    std::vector<int16_t> samples;

    size_t Frames() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0;
    }
};

// The complete file: RIFF header, "fmt " chunk (PCM, 16 bit) and "data" chunk.
std::vector<uint8_t> EncodeWav(const PcmBuffer& pcm);

// Writes `bytes` through a temporary file in the same folder and a rename, so that a build
// stopped midway never leaves a half-written clip. Creates missing folders. On failure returns
// false and says why in `error`.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                         std::string& error);
// The same for the WAV form of `pcm`.
bool WriteWavFile(const std::filesystem::path& path, const PcmBuffer& pcm, std::string& error);

struct WavDecodeResult {
    bool ok = false;
    PcmBuffer pcm;
    std::string error;  // what is wrong with the bytes when !ok
};

// Accepts only what EncodeWav writes (PCM, 16 bit, 1 or 2 channels) but tolerates extra chunks
// before or after the data. Any other content gives ok = false and a message naming the fault.
WavDecodeResult DecodeWav(const std::vector<uint8_t>& bytes);
WavDecodeResult ReadWavFile(const std::filesystem::path& path);

// The whole file as bytes; empty with `error` set when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path, std::string& error);

}  // namespace soundgen
