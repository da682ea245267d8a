// SPDX-License-Identifier: MIT
// The world matrix of a scene object, built from its own and its parents' local poses. The
// renderer takes it once per object per frame; nothing is cached, so a moved parent is always
// followed.
#pragma once

#include "engine/core/Matrix4.h"
#include "engine/scene/Transform.h"

namespace engine {

inline Matrix4 LocalMatrix(const Transform& t) {
    return Matrix4::TRS(t.localPosition(), t.localRotation(), t.localScale());
}

inline Matrix4 WorldMatrix(const Transform& t) {
    Matrix4 m = LocalMatrix(t);
    for (const Transform* p = t.parent(); p; p = p->parent()) m = LocalMatrix(*p) * m;
    return m;
}

}  // namespace engine
