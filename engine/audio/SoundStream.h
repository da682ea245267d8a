// SPDX-License-Identifier: MIT
// Reads a checked sound file's samples a piece at a time (FrameSource.h: a WAV's PCM, or Ogg
// Vorbis decoded as it goes) and hands them on as the mixer's 32-bit float frames at its rate
// and speaker count. Every WAV the game plays, and every Ogg track it streams, goes through here:
// a short sound is read to its end once, into a buffer of exactly its size, and a long one (the
// music) is read as it plays (StreamPlayer.h), so the two sound the same. The resampler is our
// own, a four-point cubic (Catmull-Rom) whose position is kept as an exact fraction and whose
// last frames carry over from piece to piece, so reading in pieces of any size gives the same
// samples as reading everything at once, and a long track never drifts. (SDL2's converters keep
// their position in single-precision floats, which drifts over a minute-long track, and its
// audio stream loses frames at piece edges.) Opening allocates; reading and rewinding do not.
// Used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SoundFile.h"
#include "engine/audio/VorbisFrames.h"
#include "engine/audio/WavFrames.h"

namespace engine {

class SoundStream {
public:
    SoundStream() = default;
    ~SoundStream() { Close(); }
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Opens the file at `path`, whose header ReadSoundHeader checked, for output in `channels`
    // floats a frame at `rate`. False with `why` when the file cannot be opened.
    bool Open(const std::string& path, const SoundHeader& header, int channels, int rate,
              std::string& why);
    void Close();
    bool IsOpen() const { return source_ != nullptr; }

    // Frames the whole file gives at the output rate.
    uint64_t OutputFrames() const { return outputFrames_; }
    // Writes up to `frames` frames into `out`; fewer only once the samples are all read (or the
    // file could not be read further: Failed()).
    size_t Read(float* out, size_t frames);
    // True once every frame has been handed out.
    bool Finished() const { return produced_ >= outputFrames_; }
    bool Failed() const { return failed_; }
    // Back to the first sample.
    bool Rewind();

private:
    bool Decode();
    float Input(uint64_t frame, int channel) const;

    WavFrames wav_;
    VorbisFrames vorbis_;
    FrameSource* source_ = nullptr;  // one of the two, while open
    int fileChannels_ = 0, fileRate_ = 0;
    int channels_ = 0, rate_ = 0;
    uint64_t inputFrames_ = 0, outputFrames_ = 0;
    uint64_t produced_ = 0;  // output frames handed out
    uint64_t decoded_ = 0;   // input frames read from the file
    // Input frames as floats in the output's speaker count, from input frame `windowStart_` on.
    std::vector<float> window_;
    uint64_t windowStart_ = 0;
    std::vector<float> piece_;  // one piece in the file's channels
    bool failed_ = false;
};

}  // namespace engine
