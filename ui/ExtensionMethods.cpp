// SPDX-License-Identifier: MIT
#include "ui/ExtensionMethods.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace ExtensionMethods {

// Changes one component of a transform's position, angles or scale by editing a local copy of the
// vector and handing it to the setter, without which the change would be lost. The
// anchored-position helpers write straight into the RectTransform's field instead. AddEventTrigger
// stands apart and attaches pointer handlers to an object.
void SetPositionZ(Transform& t, float z) {
    Vector3 p = t.position();
    p.z = z;
    t.SetPosition(p);
}
void SetLocalPositionX(Transform& t, float x) {
    Vector3 p = t.localPosition();
    p.x = x;
    t.SetLocalPosition(p);
}
void SetLocalPositionY(Transform& t, float y) {
    Vector3 p = t.localPosition();
    p.y = y;
    t.SetLocalPosition(p);
}
void SetEulerAnglesZ(Transform& t, float z) {
    Vector3 e = t.eulerAngles();
    e.z = z;
    t.SetEulerAngles(e);
}
void SetLocalEulerAnglesX(Transform& t, float x) {
    Vector3 e = t.localEulerAngles();
    e.x = x;
    t.SetLocalEulerAngles(e);
}
void SetLocalEulerAnglesY(Transform& t, float y) {
    Vector3 e = t.localEulerAngles();
    e.y = y;
    t.SetLocalEulerAngles(e);
}
void SetLocalEulerAnglesZ(Transform& t, float z) {
    Vector3 e = t.localEulerAngles();
    e.z = z;
    t.SetLocalEulerAngles(e);
}
void SetScaleX(Transform& t, float x) {
    Vector3 s = t.localScale();
    s.x = x;
    t.SetLocalScale(s);
}
void SetScaleY(Transform& t, float y) {
    Vector3 s = t.localScale();
    s.y = y;
    t.SetLocalScale(s);
}
void SetAnchoredPositionX(RectTransform& r, float x) { r.anchoredPosition.x = x; }
void SetAnchoredPositionY(RectTransform& r, float y) { r.anchoredPosition.y = y; }

void AddEventTrigger(GameObject& object, EventTriggerType kind,
                     std::function<void(const PointerEventData&)> callback) {
    // A second call for the same object finds the trigger the first one added and puts its
    // listener there. An empty callback still leaves the object with a trigger, but adds no
    // listener to it.
    EventTrigger* trigger = object.GetComponent<EventTrigger>();
    if (!trigger) trigger = object.AddComponent<EventTrigger>();
    if (callback) trigger->AddListener(kind, std::move(callback));
}

}  // namespace ExtensionMethods
