// SPDX-License-Identifier: MIT
#include "engine/audio/WavFrames.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// One sample of the file as a float in -1..1, on the scale SDL uses.
float SampleAt(const uint8_t* s, const WavFormat& f) {
    // The four bytes are joined low byte first and then copied into the float, so the result does
    // not depend on the machine's byte order or on how `s` is aligned.
    if (f.isFloat) {
        float v;
        const uint32_t bits =
            uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | uint32_t(s[3]) << 24;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    switch (f.bitsPerSample) {
        // Unsigned samples have their silence at 128: byte 0 gives -1, 128 gives 0 and 255 gives
        // about 0.992.
        case 8: return (float(s[0]) - 128.f) / 128.f;
        case 16: return float(int16_t(uint16_t(s[0] | s[1] << 8))) / 32768.f;
        case 24:
            // The three bytes go into the top of the 32-bit value, so the sample's own sign bit
            // becomes the int's and no separate sign extension is needed. Bytes 00 00 80 make
            // 0x80000000, which is -1.
            return float(
                       int32_t(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24)) /
                   2147483648.f;
        default:
            return float(int32_t(uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 |
                                 uint32_t(s[3]) << 24)) /
                   2147483648.f;
    }
}

}  // namespace

bool WavFrames::Open(const std::string& path, const SoundHeader& header, size_t pieceFrames,
                     std::string& why) {
    Close();
    format_ = header.wav;
    dataOffset_ = header.dataOffset;
    // Rewind and Read divide by the frame size, so a format without a positive one is refused
    // before `file_` is set; both return early while it is null.
    if (header.kind != SoundKind::Wav || format_.FrameBytes() <= 0 || format_.sampleRate <= 0) {
        why = "it is not a WAV file that can be read";
        return false;
    }
    file_ = SDL_RWFromFile(path.c_str(), "rb");
    if (!file_) {
        why = std::string("the file cannot be opened: ") + SDL_GetError();
        return false;
    }
    // Room for at least one frame: with an empty buffer, Read would ask for 0 frames, get 0 and
    // loop without end.
    raw_.resize(std::max<size_t>(pieceFrames, 1) * static_cast<size_t>(format_.FrameBytes()));
    if (!Rewind()) {
        why = "the file cannot be read";
        Close();
        return false;
    }
    return true;
}

// Can be called repeatedly, and Open does so first, so reopening does not leak the earlier file.
void WavFrames::Close() {
    if (file_) SDL_RWclose(file_);
    file_ = nullptr;
    left_ = 0;
}

bool WavFrames::Rewind() {
    if (!file_) return false;
    // Whole frames only: 10 data bytes in 4-byte frames count as 2, and the odd 2 bytes are never
    // read.
    left_ = format_.dataBytes / static_cast<uint64_t>(format_.FrameBytes());
    return SDL_RWseek(file_, static_cast<Sint64>(dataOffset_), RW_SEEK_SET) >= 0;
}

size_t WavFrames::Read(float* out, size_t frames) {
    if (!file_) return 0;
    const size_t frameBytes = static_cast<size_t>(format_.FrameBytes());
    const size_t sampleBytes = static_cast<size_t>(format_.bitsPerSample / 8);
    const size_t samplesPerFrame = static_cast<size_t>(format_.channels);
    size_t done = 0;
    while (done < frames && left_ > 0) {
        // The smallest of the room left in `out`, the piece buffer and the frames left. With
        // 4096-frame pieces, asking for 10000 of 9000 remaining frames reads 4096, 4096 and then
        // 808.
        const size_t want = static_cast<size_t>(
            std::min<uint64_t>({frames - done, raw_.size() / frameBytes, left_}));
        const size_t got = SDL_RWread(file_, raw_.data(), frameBytes, want);
        for (size_t i = 0; i < got * samplesPerFrame; ++i)
            out[(done * samplesPerFrame) + i] = SampleAt(&raw_[i * sampleBytes], format_);
        done += got;
        left_ -= got;
        if (got < want) {
            left_ = 0;  // the file shrank under us: what was read is all there is
            break;
        }
    }
    return done;
}

}  // namespace engine
