// Output frame k sits at input position k * inRate / outRate, kept as a whole part and a
// remainder so it is exact at any length. Each output sample is the cubic through the four
// input frames around that position, the first and last frames standing in for the ones before
// the start and after the end. Speakers: a mono file plays on every speaker; otherwise speaker
// j takes the file's channel j (the file's extra channels are left out, and a file with fewer
// channels than speakers repeats them).
#include "engine/audio/WavStream.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// File frames read at a time: about 0.1 s, so the worker's buffers stay small.
constexpr size_t kPieceFrames = 4096;

float CatmullRom(float p0, float p1, float p2, float p3, float t) {
    const float a = -p0 + 3.f * p1 - 3.f * p2 + p3;
    const float b = 2.f * p0 - 5.f * p1 + 4.f * p2 - p3;
    const float c = -p0 + p2;
    return 0.5f * (((a * t + b) * t + c) * t + 2.f * p1);
}

// One sample of the file as a float in -1..1, on the scale SDL uses.
float SampleAt(const uint8_t* s, const WavFormat& f) {
    if (f.isFloat) {
        float v;
        const uint32_t bits =
            uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | uint32_t(s[3]) << 24;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    switch (f.bitsPerSample) {
        case 8: return (float(s[0]) - 128.f) / 128.f;
        case 16: return float(int16_t(uint16_t(s[0] | s[1] << 8))) / 32768.f;
        case 24:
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

bool WavStream::Open(const std::string& path, const SoundHeader& header, int channels, int rate,
                     std::string& why) {
    Close();
    format_ = header.wav;
    dataOffset_ = header.dataOffset;
    if (header.kind != SoundKind::Wav || format_.FrameBytes() <= 0 || format_.sampleRate <= 0 ||
        channels <= 0 || rate <= 0) {
        why = "it is not a WAV file that can be read";
        return false;
    }
    file_ = SDL_RWFromFile(path.c_str(), "rb");
    if (!file_) {
        why = std::string("the file cannot be opened: ") + SDL_GetError();
        return false;
    }
    channels_ = channels;
    rate_ = rate;
    inputFrames_ = format_.dataBytes / static_cast<uint64_t>(format_.FrameBytes());
    raw_.resize(kPieceFrames * static_cast<size_t>(format_.FrameBytes()));
    window_.reserve((kPieceFrames + 4) * static_cast<size_t>(channels));
    if (!Rewind()) {
        why = "the file cannot be read";
        Close();
        return false;
    }
    return true;
}

void WavStream::Close() {
    if (file_) SDL_RWclose(file_);
    file_ = nullptr;
    failed_ = false;
    produced_ = decoded_ = inputFrames_ = outputFrames_ = 0;
}

bool WavStream::Rewind() {
    if (!file_) return false;
    produced_ = decoded_ = windowStart_ = 0;
    window_.clear();
    // Every frame whose position falls before the end of the file's samples.
    const uint64_t inRate = static_cast<uint64_t>(format_.sampleRate);
    outputFrames_ = (inputFrames_ * static_cast<uint64_t>(rate_) + inRate - 1) / inRate;
    failed_ = SDL_RWseek(file_, static_cast<Sint64>(dataOffset_), RW_SEEK_SET) < 0;
    return !failed_;
}

float WavStream::Input(uint64_t frame, int channel) const {
    frame = std::min(frame, inputFrames_ - 1);
    return window_[static_cast<size_t>(frame - windowStart_) * static_cast<size_t>(channels_) +
                   static_cast<size_t>(channel)];
}

// Reads the next piece of the file onto the window, first letting go of the frames no output
// frame still needs (those before `keepFrom`).
bool WavStream::Decode() {
    const uint64_t inRate = static_cast<uint64_t>(format_.sampleRate);
    const uint64_t position = produced_ * inRate / static_cast<uint64_t>(rate_);
    const uint64_t keepFrom = std::min(position > 0 ? position - 1 : 0, decoded_);
    if (keepFrom > windowStart_) {
        window_.erase(window_.begin(),
                      window_.begin() + static_cast<long>((keepFrom - windowStart_) *
                                                          static_cast<uint64_t>(channels_)));
        windowStart_ = keepFrom;
    }
    const size_t frameBytes = static_cast<size_t>(format_.FrameBytes());
    const size_t want =
        static_cast<size_t>(std::min<uint64_t>(kPieceFrames, inputFrames_ - decoded_));
    const size_t got = SDL_RWread(file_, raw_.data(), frameBytes, want);
    const size_t sampleBytes = static_cast<size_t>(format_.bitsPerSample / 8);
    for (size_t f = 0; f < got; ++f) {
        const uint8_t* frame = &raw_[f * frameBytes];
        for (int j = 0; j < channels_; ++j) {
            const int from = format_.channels == 1 ? 0 : j % format_.channels;
            window_.push_back(SampleAt(frame + static_cast<size_t>(from) * sampleBytes, format_));
        }
    }
    decoded_ += got;
    if (got < want) {
        // The file shrank under us: what was read is all there is.
        failed_ = true;
        return false;
    }
    return true;
}

size_t WavStream::Read(float* out, size_t frames) {
    if (!file_) return 0;
    const uint64_t inRate = static_cast<uint64_t>(format_.sampleRate);
    const uint64_t outRate = static_cast<uint64_t>(rate_);
    size_t done = 0;
    while (done < frames && produced_ < outputFrames_) {
        const uint64_t at = produced_ * inRate;
        const uint64_t frame = at / outRate;
        if (std::min(frame + 2, inputFrames_ - 1) >= decoded_) {
            if (!Decode()) {
                outputFrames_ = produced_;  // ends here
                break;
            }
            continue;
        }
        const float t = static_cast<float>(at % outRate) / static_cast<float>(outRate);
        const uint64_t before = frame > 0 ? frame - 1 : 0;
        float* to = out + done * static_cast<size_t>(channels_);
        for (int c = 0; c < channels_; ++c)
            to[c] = CatmullRom(Input(before, c), Input(frame, c), Input(frame + 1, c),
                               Input(frame + 2, c), t);
        ++produced_;
        ++done;
    }
    return done;
}

}  // namespace engine
