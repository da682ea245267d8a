// SPDX-License-Identifier: MIT
// Small helpers that read one vector property of an object, replace one component and write it
// back, leaving the other components as they were; and AddEventTrigger, which gives an object a
// pointer-event trigger with one entry. Used throughout the game's code.
#pragma once

#include <functional>

namespace engine {
class GameObject;
class RectTransform;
class Transform;
struct PointerEventData;
enum class EventTriggerType;
}  // namespace engine

namespace ExtensionMethods {

void SetPositionZ(engine::Transform& t, float z);  // world position
void SetLocalPositionX(engine::Transform& t, float x);
void SetLocalPositionY(engine::Transform& t, float y);
void SetEulerAnglesZ(engine::Transform& t, float z);  // world rotation angles
void SetLocalEulerAnglesX(engine::Transform& t, float x);
void SetLocalEulerAnglesY(engine::Transform& t, float y);
void SetLocalEulerAnglesZ(engine::Transform& t, float z);
void SetScaleX(engine::Transform& t, float x);  // local scale
void SetScaleY(engine::Transform& t, float y);
void SetAnchoredPositionX(engine::RectTransform& r, float x);
void SetAnchoredPositionY(engine::RectTransform& r, float y);

// Adds a pointer-event trigger to `object` (or uses the one it has) and, when `callback` is
// given, an entry for `kind` whose handler passes the event data on to it.
void AddEventTrigger(engine::GameObject& object, engine::EventTriggerType kind,
                     std::function<void(const engine::PointerEventData&)> callback);

}  // namespace ExtensionMethods
