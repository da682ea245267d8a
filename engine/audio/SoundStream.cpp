// SPDX-License-Identifier: MIT
// Output frame k sits at input position k * inRate / outRate, kept as a whole part and a
// remainder so it is exact at any length. Each output sample is the cubic through the four
// input frames around that position, the first and last frames standing in for the ones before
// the start and after the end. Speakers: a mono file plays on every speaker; otherwise speaker
// j takes the file's channel j (the file's extra channels are left out, and a file with fewer
// channels than speakers repeats them).
#include "engine/audio/SoundStream.h"

#include <algorithm>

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

}  // namespace

bool SoundStream::Open(const std::string& path, const SoundHeader& header, int channels, int rate,
                       std::string& why) {
    Close();
    if (channels <= 0 || rate <= 0) {
        why = "there is no output to convert it to";
        return false;
    }
    if (header.kind == SoundKind::Wav) {
        if (!wav_.Open(path, header, kPieceFrames, why)) return false;
        source_ = &wav_;
        fileChannels_ = header.wav.channels;
        fileRate_ = header.wav.sampleRate;
        inputFrames_ = header.wav.dataBytes / static_cast<uint64_t>(header.wav.FrameBytes());
    } else {
        if (!vorbis_.Open(path, header, why)) return false;
        source_ = &vorbis_;
        fileChannels_ = header.ogg.channels;
        fileRate_ = header.ogg.sampleRate;
        inputFrames_ = header.ogg.frames;
    }
    channels_ = channels;
    rate_ = rate;
    piece_.resize(kPieceFrames * static_cast<size_t>(fileChannels_));
    window_.reserve((kPieceFrames + 4) * static_cast<size_t>(channels));
    if (!Rewind()) {
        why = "the file cannot be read";
        Close();
        return false;
    }
    return true;
}

void SoundStream::Close() {
    if (source_) source_->Close();
    source_ = nullptr;
    failed_ = false;
    produced_ = decoded_ = inputFrames_ = outputFrames_ = 0;
}

bool SoundStream::Rewind() {
    if (!source_) return false;
    produced_ = decoded_ = windowStart_ = 0;
    window_.clear();
    // Every frame whose position falls before the end of the file's samples.
    const uint64_t inRate = static_cast<uint64_t>(fileRate_);
    outputFrames_ = (inputFrames_ * static_cast<uint64_t>(rate_) + inRate - 1) / inRate;
    failed_ = !source_->Rewind();
    return !failed_;
}

float SoundStream::Input(uint64_t frame, int channel) const {
    frame = std::min(frame, inputFrames_ - 1);
    return window_[static_cast<size_t>(frame - windowStart_) * static_cast<size_t>(channels_) +
                   static_cast<size_t>(channel)];
}

// Reads the next piece of the file onto the window, first letting go of the frames no output
// frame still needs (those before `keepFrom`).
bool SoundStream::Decode() {
    const uint64_t inRate = static_cast<uint64_t>(fileRate_);
    const uint64_t position = produced_ * inRate / static_cast<uint64_t>(rate_);
    const uint64_t keepFrom = std::min(position > 0 ? position - 1 : 0, decoded_);
    if (keepFrom > windowStart_) {
        window_.erase(window_.begin(),
                      window_.begin() + static_cast<long>((keepFrom - windowStart_) *
                                                          static_cast<uint64_t>(channels_)));
        windowStart_ = keepFrom;
    }
    const size_t want =
        static_cast<size_t>(std::min<uint64_t>(kPieceFrames, inputFrames_ - decoded_));
    const size_t got = source_->Read(piece_.data(), want);
    const size_t fileChannels = static_cast<size_t>(fileChannels_);
    for (size_t f = 0; f < got; ++f) {
        const float* frame = &piece_[f * fileChannels];
        for (int j = 0; j < channels_; ++j)
            window_.push_back(frame[fileChannels_ == 1 ? 0 : j % fileChannels_]);
    }
    decoded_ += got;
    if (got < want) {
        // The file shrank under us, or its stream broke off: what was read is all there is.
        failed_ = true;
        return false;
    }
    return true;
}

size_t SoundStream::Read(float* out, size_t frames) {
    if (!source_) return 0;
    const uint64_t inRate = static_cast<uint64_t>(fileRate_);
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
