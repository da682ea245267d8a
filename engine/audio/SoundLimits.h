// SPDX-License-Identifier: MIT
// What a sound file may claim and still be played, whatever its form (SoundFile.h for WAV,
// OggFile.h for Ogg Vorbis): 1 to 8 channels, 1,000 to 384,000 frames a second.
#pragma once

#include <string>

namespace engine {

// False with `why` naming what is out of range.
inline bool PlayableShape(int channels, int sampleRate, std::string& why) {
    if (channels < 1 || channels > 8) {
        why = "it claims " + std::to_string(channels) + " channels (1 to 8 can be played)";
        return false;
    }
    if (sampleRate < 1000 || sampleRate > 384000) {
        why = "it claims " + std::to_string(sampleRate) + " samples per second";
        return false;
    }
    return true;
}

}  // namespace engine
