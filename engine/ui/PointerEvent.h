// SPDX-License-Identifier: MIT
// What a widget is told about a pointer event: where the pointer is and was pressed (screen
// pixels from the bottom-left), and which objects the event concerns. EventTrigger callbacks
// and the widgets' own handlers receive it from UiSystem.
#pragma once

#include "engine/core/Vector.h"

namespace engine {

class GameObject;

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Select,
    Deselect
};

struct PointerEventData {
    EventTriggerType kind = EventTriggerType::PointerDown;
    Vector2 position;                      // pixels from the bottom-left
    Vector2 pressPosition;                 // where the current press began
    Vector2 delta;                         // movement since the last frame, pixels
    GameObject* target = nullptr;          // the object receiving the event
    GameObject* pointerCurrent = nullptr;  // the top-most widget under the pointer now
    GameObject* pointerPress = nullptr;    // the object the current press went to
};

}  // namespace engine
