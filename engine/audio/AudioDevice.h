// SPDX-License-Identifier: MIT
// The sound device as the audio system sees it: sounds decoded into memory (or, when long,
// streamed from their files), named by a small integer, and voices (mixing channels) that play
// them. Two backends sit behind it, chosen when
// the audio system starts: SDL2_mixer (MixerDevice.cpp) and a silent one (SilentDevice.cpp) for
// runs where no device can be opened. Main thread only; the mixer's own thread stays inside.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Beside.h"

namespace engine {

struct AudioDeviceConfig {
    // No device at all, on purpose (headless runs): the silent device, whose voices sound for
    // their length of the engine's clock, so such a run is the same however fast it goes.
    bool silent = false;
    // SDL audio driver to ask for when neither SDL_AUDIODRIVER nor the hint names one
    // ("dummy", "disk"); empty: SDL's own choice.
    std::string driver;
    int frequency = 44100;    // output rate, Hz
    int bufferFrames = 1024;  // sample frames per mixing buffer; 1024 is about 23 ms at 44.1 kHz
    int voices = 32;          // mixing channels at start; they double when all are busy ...
    int maxVoices = 256;      // ... up to this many
    // Sounds longer than this (seconds; the music) are not decoded into memory but streamed
    // from their files, read and converted this many frames ahead of the mixer (16384: 0.37 s at
    // 44.1 kHz). Without threads (the browser) the frames fill the rings, so they hold enough to
    // outlast the longest frames (a scene's hand-over, a first use of a shader): 1.5 s.
    double streamLongerThan = 5;
    int streamAheadFrames = kThreadsAvailable ? 16384 : 65536;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // True when nothing is ever heard (no device).
    virtual bool IsSilent() const = 0;
    // What the device plays: samples per second and speaker channels (0 when silent).
    virtual int Frequency() const = 0;
    virtual int SpeakerChannels() const = 0;
    // The driver in use ("pulseaudio", "dummy"; "none" when silent).
    virtual std::string DriverName() const = 0;
    // The samples the mixer hands to the driver ("32-bit float"); "none" when silent.
    virtual std::string SampleFormat() const { return "none"; }

    // Decodes a WAV or Ogg file into memory, or checks a long one for streaming. Returns a sound
    // id (>= 0), or -1 with `why` set.
    virtual int LoadSound(const std::string& file, std::string& why) = 0;
    // Length of a loaded sound in seconds.
    virtual float SoundLength(int sound) const = 0;

    // Starts a sound on a free voice at `volume` (0..1, applied before the first sample),
    // repeating without end when `loop`. Returns the voice, or -1 when every voice is busy and
    // no more may be added (or the device is silent).
    virtual int Start(int sound, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    // Takes effect from the next mixing buffer.
    virtual void SetVolume(int voice, float volume) = 0;
    // True while the voice still has samples to play (false once a non-looping sound ended).
    virtual bool IsSounding(int voice) const = 0;
    // Voices allocated now (grows as Start needs more).
    virtual int VoiceCount() const = 0;
    // Game-clock time has passed (unscaled seconds). A real device plays on its own clock and
    // ignores this; the silent one ends its voices by it.
    virtual void Advance(double /*seconds*/) {}
};

// Opens the default output device through SDL2_mixer; nullptr with `why` set when it cannot.
std::unique_ptr<AudioDevice> OpenMixerDevice(const AudioDeviceConfig& config, std::string& why);
// A device that plays nothing; loading still checks the files so broken ones are reported, and
// voices end after their clip's length of Advance time.
std::unique_ptr<AudioDevice> MakeSilentDevice();

}  // namespace engine
