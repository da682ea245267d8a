// SPDX-License-Identifier: MIT
// A sound loaded by resource path ("Sounds/strike"): decoded into memory once, at start-up, and
// owned by the audio system for as long as it runs (AudioSystem::LoadClip). A clip that could
// not be loaded is silent: it plays nothing, so callers never need to check what they got.
#pragma once

#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The resource path it was loaded by ("Sounds/strike"; "" for the shared silent clip).
    const std::string& path() const { return path_; }
    // Seconds of sound; 0 for a silent clip.
    float length() const { return length_; }
    // True when the clip has no sound (missing or broken file, no audio system). A clip loaded
    // while the device is silent is not silent itself; it is just never heard.
    bool isSilent() const { return sound_ < 0; }

    // The one clip that plays nothing, for callers that have no clip at all.
    static const AudioClip* Silent();

private:
    friend class AudioSystem;
    AudioClip(std::string path, int sound, float length)
        : path_(std::move(path)), sound_(sound), length_(length) {}

    std::string path_;
    int sound_ = -1;  // the device's sound id
    float length_ = 0;
};

}  // namespace engine
