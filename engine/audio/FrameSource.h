// SPDX-License-Identifier: MIT
// The samples of one sound file in order, whatever its form: floats on SDL's -1..1 scale,
// interleaved in the file's own channels. SoundStream.h reads a file through one of these and
// converts what it gives to the mixer's rate and speakers: WavFrames.h for plain PCM or float
// WAV, VorbisFrames.h for Ogg Vorbis. Opening is each kind's own; used by one thread at a time.
#pragma once

#include <cstddef>

namespace engine {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Writes up to `frames` frames at `out`; fewer only once the file has no more or cannot be
    // read further.
    virtual size_t Read(float* out, size_t frames) = 0;
    // Back to the first frame; false when the file cannot be read.
    virtual bool Rewind() = 0;
    virtual void Close() = 0;
};

}  // namespace engine
