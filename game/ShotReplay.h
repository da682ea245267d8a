// SPDX-License-Identifier: MIT
// What the instant replay keeps of a shot: every frame drawn from the tap to the shot's end, as
// the poses that frame showed (the ball, the obstacle, the course's tilt, the camera) and the
// game time since the tap, so that the replay shows it again without physics, at its own speed,
// exactly as it was. MainScript records the shot in flight (game/ShotRecord.cpp) and plays the
// last finished one back from the game-over and pause screens (game/ShotReplay.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "game/GameTypes.h"

struct ShotFrame {
    float seconds = 0;  // game time since the tap when this frame was drawn
    engine::Vector3 ballPosition;
    engine::Quaternion ballRotation;
    engine::Vector3 mushroomLocalPosition;
    engine::Quaternion courseRotation;  // the course root's world rotation (its tilt)
    engine::Vector3 cameraLocalPosition;
    engine::Quaternion cameraLocalRotation;  // a camera shake shows in it
};

struct ShotTake {
    // A minute of frames at 60 a second, reserved once: recording allocates nothing. A longer
    // shot keeps its first minute.
    static constexpr size_t kMaxFrames = 3600;
    std::vector<ShotFrame> frames;
    float endSeconds = 0;  // game time from the tap to the shot's end

    void Reserve() { frames.reserve(kMaxFrames); }
    void Clear() {
        frames.clear();
        endSeconds = 0;
    }
    void Add(const ShotFrame& f) {
        if (frames.size() < kMaxFrames) frames.push_back(f);
    }
};

// How a shot ended, for its log line.
enum class ShotEnd { Holed, Missed, GivenUp, Left };

// A live state a replay borrows the objects of and gives back when it ends.
struct ReplayBorrowed {
    engine::Vector3 ballPosition, ballVelocity, ballAngularVelocity;
    engine::Quaternion ballRotation;
    bool ballKinematic = true;
    engine::Vector3 mushroomLocalPosition, aimLocalPosition;
    engine::Quaternion courseRotation;
    engine::Vector3 cameraLocalPosition;
    engine::Quaternion cameraLocalRotation;
};

struct ReplayState {
    bool active = false;
    SCREENS from = SCREENS::Null;  // the screen it was started on, shown again at its end
    size_t frame = 0;              // the recorded frame on screen
    float seconds = 0;             // replay time since it started, unscaled
    bool shownFirst = false;       // its first frame has been on screen
    ReplayBorrowed borrowed;
};
