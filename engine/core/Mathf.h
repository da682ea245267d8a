// SPDX-License-Identifier: MIT
// Scalar helpers with the exact semantics the game's motion relies on: critically damped
// smoothing (the standard closed form, so that tuned smoothing times give the same curves),
// ping-pong, clamped interpolation, wrap-around and shortest angle differences. Degrees throughout.
#pragma once

#include <cmath>
#include <limits>

namespace engine::Mathf {

constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.f;
constexpr float Rad2Deg = 180.f / PI;
constexpr float Infinity = std::numeric_limits<float>::infinity();

constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// a + b held at the ends of int's range: counters read from saved data may already be there.
constexpr int AddClamped(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
           : sum < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                   : static_cast<int>(sum);
}
constexpr float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
// a + (b - a) * t with t clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float Floor(float v) { return std::floor(v); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
// Remainder with the sign of the dividend (C's fmod).
inline float Fmod(float a, float b) { return std::fmod(a, b); }
// t wrapped into [0, length): a modulo that is never negative.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}
// length - |(t mod 2 length) - length|: goes 0 -> length -> 0 with period 2 length.
inline float PingPong(float t, float length) {
    return length - std::fabs(Repeat(t, length * 2.f) - length);
}
// Shortest signed difference target - current, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

// Moves `current` towards `target` like a critically damped spring that would settle in about
// `smoothTime` seconds. `velocity` is state the caller keeps between frames (units per second);
// `maxSpeed` limits the speed (Infinity for none); `deltaTime` is this frame's time in seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
}
// SmoothDamp for angles in degrees: takes the shorter way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);
inline float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float deltaTime) {
    return SmoothDampAngle(current, target, velocity, smoothTime, Infinity, deltaTime);
}

}  // namespace engine::Mathf
