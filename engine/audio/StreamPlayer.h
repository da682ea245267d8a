// SPDX-License-Identifier: MIT
// Long sounds (the music) played from their files instead of from memory. Each playing stream has
// a slot: a ring a third of a second long that a worker thread of the player's own keeps filled
// (SoundStream reads and converts the file) and that the mixer's callback drains into the mix. The
// callback never reads a file, takes no lock and allocates nothing; it wakes the worker when a
// ring is half empty. The main thread starts, stops and sets the volume of a slot; a slot it
// stops is handed back by the callback, so a restart takes another free slot meanwhile.
// Owned by MixerDevice, which numbers the slots after its mixer channels.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/SampleRing.h"
#include "engine/audio/SoundFile.h"
#include "engine/audio/SoundStream.h"

namespace engine {

// A sound played by streaming: its file and what its header says.
struct StreamSource {
    std::string path;
    SoundHeader header;
};

class StreamPlayer {
public:
    static constexpr int kSlots = 4;

    // Output of `channels` floats a frame at `rate`, each stream decoded `aheadFrames` ahead.
    StreamPlayer(int channels, int rate, size_t aheadFrames);
    ~StreamPlayer();
    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;

    // Main thread. Start returns the slot, or -1 when every slot is in use; `volume` is the
    // mixer's 0..MIX_MAX_VOLUME. The stream sounds from the moment Start returns; its first
    // samples reach the mix once the worker has read them, within a mixing buffer.
    int Start(const StreamSource* source, int volume, bool loop);
    void Stop(int slot);
    void SetVolume(int slot, int volume);
    bool IsSounding(int slot) const;
    // Times since the last call that a stream ran dry before its end (the worker fell behind),
    // and the file of the last stream that could not be read to its end (empty: none), for the
    // main thread to report.
    int TakeUnderruns() { return underruns_.exchange(0, std::memory_order_relaxed); }
    std::string TakeReadFailure();

    // Main thread, once a frame: where there are no threads (the browser) the rings are filled
    // here instead of by the worker, a frame's worth of a third of a second each time; a no-op
    // where the worker runs.
    void Pump();

    int Channels() const { return channels_; }
    // Audio thread: adds every playing stream into `out`, `frames` frames of output.
    void Mix(float* out, size_t frames);

private:
    enum State : int { kFree, kStarting, kPlaying, kStopping };
    struct Slot {
        std::mutex lock;  // the worker's work on the slot against the main thread's start
        std::atomic<int> state{kFree};
        std::atomic<int> volume{0};
        std::atomic<bool> sourceDone{false};  // every frame is in the ring
        SampleRing ring;
        // Set by Start while the slot is free, read by the worker under `lock`.
        const StreamSource* source = nullptr;
        bool loop = false;
        // The worker's.
        SoundStream reader;
        const StreamSource* opened = nullptr;
        size_t framesThisPass = 0;  // since the last rewind
    };

    void Work();
    void Service(Slot& slot);
    void Fill(Slot& slot);
    bool Valid(int slot) const { return slot >= 0 && slot < kSlots; }

    const int channels_;
    const int rate_;
    const size_t aheadFrames_;
    std::array<Slot, kSlots> slots_;
    SDL_sem* wake_ = nullptr;
    std::atomic<bool> quit_{false};
    std::atomic<int> underruns_{0};
    std::mutex failureLock_;
    std::string readFailure_;
    std::thread worker_;
};

}  // namespace engine
