// SPDX-License-Identifier: MIT
// The slot states and who moves them: the main thread takes a free slot to starting (under the
// slot's lock, after emptying its ring) and a starting or playing one to stopping; the worker
// takes starting to playing once the ring holds the first samples; the callback takes stopping
// to free (dropping what is left) and playing to free once the source is done and drained.
#include "engine/audio/StreamPlayer.h"

#include <SDL_mixer.h>

#include "engine/core/Beside.h"

namespace engine {
namespace {

// How long the worker sleeps when nobody wakes it; the callback wakes it long before a ring
// runs dry, so this only bounds how late a missed wake-up is noticed.
constexpr Uint32 kIdleWaitMs = 50;

}  // namespace

StreamPlayer::StreamPlayer(int channels, int rate, size_t aheadFrames)
    : channels_(channels), rate_(rate), aheadFrames_(aheadFrames) {
    wake_ = SDL_CreateSemaphore(0);
    if constexpr (kThreadsAvailable) worker_ = std::thread([this] { Work(); });
}

StreamPlayer::~StreamPlayer() {
    quit_.store(true);
    if (wake_) SDL_SemPost(wake_);
    if (worker_.joinable()) worker_.join();
    if (wake_) SDL_DestroySemaphore(wake_);
}

int StreamPlayer::Start(const StreamSource* source, int volume, bool loop) {
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = slots_[static_cast<size_t>(i)];
        if (s.state.load(std::memory_order_acquire) != kFree) continue;
        {
            std::lock_guard<std::mutex> hold(s.lock);
            if (s.ring.Capacity() == 0) s.ring.Allocate(aheadFrames_, channels_);
            s.ring.Reset();
            s.source = source;
            s.loop = loop;
            s.volume.store(volume, std::memory_order_relaxed);
            s.sourceDone.store(false, std::memory_order_relaxed);
            s.state.store(kStarting, std::memory_order_release);
        }
        SDL_SemPost(wake_);
        return i;
    }
    return -1;
}

void StreamPlayer::Stop(int slot) {
    if (!Valid(slot)) return;
    std::atomic<int>& state = slots_[static_cast<size_t>(slot)].state;
    int expected = kStarting;
    if (!state.compare_exchange_strong(expected, kStopping)) {
        expected = kPlaying;
        state.compare_exchange_strong(expected, kStopping);
    }
}

void StreamPlayer::SetVolume(int slot, int volume) {
    if (Valid(slot)) slots_[static_cast<size_t>(slot)].volume.store(volume);
}

bool StreamPlayer::IsSounding(int slot) const {
    if (!Valid(slot)) return false;
    const int state = slots_[static_cast<size_t>(slot)].state.load(std::memory_order_acquire);
    return state == kStarting || state == kPlaying;
}

std::string StreamPlayer::TakeReadFailure() {
    std::lock_guard<std::mutex> hold(failureLock_);
    std::string failed;
    failed.swap(readFailure_);
    return failed;
}

void StreamPlayer::Mix(float* out, size_t frames) {
    bool wake = false;
    for (Slot& s : slots_) {
        const int state = s.state.load(std::memory_order_acquire);
        if (state == kStopping) {
            s.ring.Drop();
            s.state.store(kFree, std::memory_order_release);
            continue;
        }
        if (state != kPlaying) continue;
        // As SDL_MixAudioFormat adds a channel's float samples at the mixer's volume.
        const float volume = static_cast<float>(s.volume.load(std::memory_order_relaxed));
        const float maxVolume = 1.0f / static_cast<float>(MIX_MAX_VOLUME);
        float* to = out;
        const size_t got = s.ring.Consume(frames, [&](const float* from, size_t n) {
            const size_t count = n * static_cast<size_t>(channels_);
            for (size_t i = 0; i < count; ++i)
                to[i] = static_cast<float>(double(to[i]) + double(from[i] * volume * maxVolume));
            to += count;
        });
        if (got < frames) {
            if (s.sourceDone.load(std::memory_order_acquire) && s.ring.Readable() == 0)
                s.state.store(kFree, std::memory_order_release);
            else
                underruns_.fetch_add(1, std::memory_order_relaxed);
        }
        if (s.ring.Readable() < s.ring.Capacity() / 2) wake = true;
    }
    if (wake) SDL_SemPost(wake_);
}

void StreamPlayer::Pump() {
    if constexpr (!kThreadsAvailable)
        for (Slot& s : slots_) Service(s);
}

void StreamPlayer::Work() {
    // Ahead of the game's own threads where the system allows it; where it does not (no
    // privilege), the ring's third of a second is the margin.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
    while (!quit_.load()) {
        for (Slot& s : slots_) Service(s);
        SDL_SemWaitTimeout(wake_, kIdleWaitMs);
    }
}

void StreamPlayer::Service(Slot& s) {
    std::lock_guard<std::mutex> hold(s.lock);
    int state = s.state.load(std::memory_order_acquire);
    if (state != kStarting && state != kPlaying) return;
    if (state == kStarting) {
        std::string why;
        const bool ready =
            s.opened == s.source && s.reader.IsOpen()
                ? s.reader.Rewind()
                : s.reader.Open(s.source->path, s.source->header, channels_, rate_, why);
        s.opened = ready ? s.source : nullptr;
        s.framesThisPass = 0;
        if (!ready) {
            {
                std::lock_guard<std::mutex> record(failureLock_);
                readFailure_ = s.source->path + (why.empty() ? "" : " (" + why + ")");
            }
            // Nothing to play: the stream ends at once, as a missing file would.
            s.sourceDone.store(true, std::memory_order_release);
            s.state.compare_exchange_strong(state, kPlaying, std::memory_order_acq_rel);
            return;
        }
    }
    Fill(s);
    if (state == kStarting) s.state.compare_exchange_strong(state, kPlaying);
}

void StreamPlayer::Fill(Slot& s) {
    while (!s.sourceDone.load(std::memory_order_relaxed) && s.ring.Writable() > 0) {
        const size_t wrote = s.ring.Produce(
            s.ring.Writable(), [&](float* at, size_t frames) { return s.reader.Read(at, frames); });
        s.framesThisPass += wrote;
        if (!s.reader.Finished()) {
            if (wrote == 0) break;  // the converter gave nothing: try again when woken
            continue;
        }
        if (s.reader.Failed()) {
            std::lock_guard<std::mutex> record(failureLock_);
            readFailure_ = s.source->path;
        }
        // A loop that yields no frame at all would spin: it ends instead.
        if (!s.loop || s.reader.Failed() || s.framesThisPass == 0 || !s.reader.Rewind())
            s.sourceDone.store(true, std::memory_order_release);
        s.framesThisPass = 0;
    }
}

}  // namespace engine
