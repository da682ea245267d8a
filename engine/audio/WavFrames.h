// SPDX-License-Identifier: MIT
// A checked WAV file's samples (SoundFile.h), read from the file a piece at a time and turned into
// floats: 8-bit unsigned, 16-, 24- or 32-bit signed PCM, or 32-bit float.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/FrameSource.h"
#include "engine/audio/SoundFile.h"

namespace engine {

class WavFrames final : public FrameSource {
public:
    WavFrames() = default;
    ~WavFrames() override { Close(); }
    WavFrames(const WavFrames&) = delete;
    WavFrames& operator=(const WavFrames&) = delete;

    // Opens `path`, whose header ReadSoundHeader checked, reading at most `pieceFrames` frames
    // from the file at a time. False with `why` when it cannot be opened.
    bool Open(const std::string& path, const SoundHeader& header, size_t pieceFrames,
              std::string& why);
    size_t Read(float* out, size_t frames) override;
    bool Rewind() override;
    void Close() override;

private:
    SDL_RWops* file_ = nullptr;
    WavFormat format_;
    uint64_t dataOffset_ = 0;
    uint64_t left_ = 0;         // frames not read yet
    std::vector<uint8_t> raw_;  // one piece as the file has it
};

}  // namespace engine
