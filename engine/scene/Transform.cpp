// SPDX-License-Identifier: MIT
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// A zero scale on an axis gives 0 instead of infinity, so (2, 0, 4) becomes (0.5, 0, 0.25) and a
// flattened axis maps back to local 0.
Vector3 SafeInverse(Vector3 s) {
    auto inv = [](float v) { return v != 0.f ? 1.f / v : 0.f; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

// Scales, rotates, then translates into the parent's space, and recurses until a transform has no
// parent.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// Recurses to the root first, then undoes each level on the way back down, in the reverse order of
// TransformPoint.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    return Vector3::Scale(localRotation_.Inverse() * (inParent - localPosition_),
                          SafeInverse(localScale_));
}

// The local position is already in the parent's space, so this object's own rotation and scale
// play no part.
Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

// As world = parent * local, the parent's inverse goes on the left.
void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    SetLocalRotation(p ? p->rotation().Inverse() * world : world);
}

}  // namespace engine
