// SPDX-License-Identifier: MIT
#include "fx/RotateObject.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/Transform.h"

using namespace engine;

void RotateObject::Describe(ComponentType<RotateObject>& t) {
    t.Field("rotationDir", &RotateObject::rotationDir);
    t.Field("bAnimScale", &RotateObject::bAnimScale);
}

// The sine runs at 4 radians per second, so one pulse takes 2 pi / 4, about 1.57 seconds.
float RotateObject::PulseScale(float realSeconds) {
    return 1.f + 0.2f * std::sin(4.f * realSeconds);
}

void RotateObject::Update() {
    Transform& pose = transform();
    float dt = Time::unscaledDeltaTime();
    // Multiplying on the right turns the object about its own axes: 90 degrees per second over a
    // 0.02 s frame adds 1.8 degrees.
    if (rotationDir.x != 0 || rotationDir.y != 0 || rotationDir.z != 0)
        pose.SetLocalRotation(pose.localRotation() * Quaternion::Euler(rotationDir * dt));
    if (bAnimScale) {
        float s = PulseScale(Time::realtimeSinceStartup());
        // Size is set outright, so x and y from the scene are overwritten and just z survives.
        pose.SetLocalScale({s, s, pose.localScale().z});
    }
}
