// SPDX-License-Identifier: MIT
// A ring of interleaved float frames between one producer thread and one consumer thread, with
// no lock: the streaming worker decodes into it and the mixer's callback reads from it. Each
// side moves only its own position; a position is published (release) after the frames it
// covers are written or read, so neither side ever sees a frame half done. Reset and Allocate
// are for when neither side is using the ring.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class SampleRing {
public:
    // Room for `frames` (rounded up to a power of two) of `channels` samples; empties the ring.
    void Allocate(size_t frames, int channels) {
        size_t capacity = 1;
        while (capacity < frames) capacity *= 2;
        capacity_ = capacity;
        channels_ = static_cast<size_t>(channels);
        samples_.assign(capacity_ * channels_, 0.f);
        Reset();
    }
    void Reset() {
        write_.store(0, std::memory_order_relaxed);
        read_.store(0, std::memory_order_relaxed);
    }

    size_t Capacity() const { return capacity_; }
    size_t Readable() const {
        return static_cast<size_t>(write_.load(std::memory_order_acquire) -
                                   read_.load(std::memory_order_relaxed));
    }
    size_t Writable() const {
        return capacity_ - static_cast<size_t>(write_.load(std::memory_order_relaxed) -
                                               read_.load(std::memory_order_acquire));
    }

    // Producer: `fill(float* at, size_t frames)` writes up to `frames` frames at `at` and returns
    // how many it wrote; called for at most two contiguous spans, up to `frames` in all.
    template <class Fill>
    size_t Produce(size_t frames, Fill&& fill) {
        const uint64_t at = write_.load(std::memory_order_relaxed);
        const size_t done = Spans(at, std::min(frames, Writable()), fill);
        write_.store(at + done, std::memory_order_release);
        return done;
    }

    // Consumer: `take(const float* at, size_t frames)` is handed up to `frames` readable frames
    // in at most two contiguous spans.
    template <class Take>
    size_t Consume(size_t frames, Take&& take) {
        const uint64_t at = read_.load(std::memory_order_relaxed);
        const size_t done = Spans(at, std::min(frames, Readable()), [&](float* p, size_t n) {
            take(static_cast<const float*>(p), n);
            return n;
        });
        read_.store(at + done, std::memory_order_release);
        return done;
    }
    // Consumer: drops everything readable now.
    void Drop() { read_.store(write_.load(std::memory_order_acquire), std::memory_order_release); }

private:
    // Walks `frames` frames from position `at` as contiguous spans; `f(float*, size_t)` returns
    // how many of its span it used, and using fewer ends the walk.
    template <class F>
    size_t Spans(uint64_t at, size_t frames, F&& f) {
        size_t done = 0;
        while (done < frames) {
            const size_t offset = static_cast<size_t>((at + done) & (capacity_ - 1));
            const size_t span = std::min(frames - done, capacity_ - offset);
            const size_t used = f(&samples_[offset * channels_], span);
            done += used;
            if (used < span) break;
        }
        return done;
    }

    size_t capacity_ = 0;  // frames, a power of two
    size_t channels_ = 1;
    std::vector<float> samples_;
    std::atomic<uint64_t> write_{0};
    std::atomic<uint64_t> read_{0};
};

}  // namespace engine
