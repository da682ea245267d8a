// SPDX-License-Identifier: MIT
// Reading a sound file before a decoder sees it. SDL's WAV reader follows the sizes and formats a
// file claims, and its compressed-format decoders are where damaged files do harm; so a WAV is
// accepted here only as plain PCM or float samples in chunks that lie inside the file, and an
// Ogg file only as Vorbis whose first and last pages are whole (OggFile.h; the decoder checks
// the rest as it goes). Both audio backends load through here, so a bad file is refused the same
// way with or without a device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/OggFile.h"

namespace engine {

struct WavFormat {
    int channels = 0;
    int sampleRate = 0;  // frames per second
    int bitsPerSample = 0;
    bool isFloat = false;
    uint32_t dataBytes = 0;  // bytes of samples in the data chunk
    int FrameBytes() const { return channels * bitsPerSample / 8; }
    float Seconds() const {
        return static_cast<float>(double(dataBytes) / FrameBytes() / sampleRate);
    }
};

// Checks that `bytes` is a WAV file SDL can read safely; false with `why` when it is not.
bool CheckWav(std::string_view bytes, WavFormat& format, std::string& why);
// The same check on the first bytes of a file of `fileBytes` bytes: every chunk up to the samples
// must lie in `head` and the samples inside the file. `dataOffset` is where the samples start.
bool CheckWavHeader(std::string_view head, uint64_t fileBytes, WavFormat& format,
                    uint64_t& dataOffset, std::string& why);

enum class SoundKind { Wav, Ogg };

// Reads the file at `path` (at most 64 MiB), tells its kind by its first bytes and checks it.
// False with `why` when it is no sound this game can play.
bool ReadSoundFile(const std::string& path, std::string& bytes, SoundKind& kind, WavFormat& wav,
                   std::string& why);

// What a sound file is, from its first bytes (and an Ogg file's last ones; a long track is not
// read whole to find out): its kind, its checked format and, for a WAV, where its samples start.
// False with `why` when it is no sound this game can play.
struct SoundHeader {
    SoundKind kind = SoundKind::Wav;
    WavFormat wav;  // a WAV's
    uint64_t dataOffset = 0;
    OggFormat ogg;  // an Ogg file's
    float Seconds() const { return kind == SoundKind::Wav ? wav.Seconds() : ogg.Seconds(); }
};
bool ReadSoundHeader(const std::string& path, SoundHeader& header, std::string& why);

}  // namespace engine
