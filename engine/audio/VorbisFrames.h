// SPDX-License-Identifier: MIT
// An Ogg Vorbis file's samples, decoded as they are asked for: the decoder (StbVorbis.h) pulls
// the file's pages through a buffered file of its own, one Vorbis block at a time (a few
// thousand frames), so neither the file nor the track is ever held whole. Everything the decoder
// needs, its tables and its scratch space, comes from one arena of kArenaBytes that the reader
// allocates when it first opens a file and keeps: opening another track, reading and rewinding
// allocate nothing and start no thread, and headers that claim more (a damaged length asking
// for gigabytes) are refused instead of being allocated. The game's tracks need about 190 KiB.
// The file's first and last pages were checked by ReadSoundHeader; what lies between is checked
// by the decoder as it goes, and a damaged or cut stream ends where it stops making sense, with
// Read giving fewer frames than asked; every sample Read gives is a finite number.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/FrameSource.h"
#include "engine/audio/SoundFile.h"

struct stb_vorbis;

namespace engine {

class VorbisFrames final : public FrameSource {
public:
    // Four times what a stereo stream at libvorbis's highest quality sets up.
    static constexpr std::size_t kArenaBytes = 1u << 20;

    VorbisFrames() = default;
    ~VorbisFrames() override { Close(); }
    VorbisFrames(const VorbisFrames&) = delete;
    VorbisFrames& operator=(const VorbisFrames&) = delete;

    // Opens `path`, whose header ReadSoundHeader checked. False with `why` when the file cannot
    // be opened or its stream set up, or its stream is not what the header announced.
    bool Open(const std::string& path, const SoundHeader& header, std::string& why);
    // The same on an open file, which the decoder takes over (and closes, even on failure).
    bool Open(std::FILE* file, const SoundHeader& header, std::string& why);
    size_t Read(float* out, size_t frames) override;
    bool Rewind() override;
    void Close() override;

private:
    std::unique_ptr<std::max_align_t[]> arena_;
    stb_vorbis* decoder_ = nullptr;
    int channels_ = 0;
};

}  // namespace engine
