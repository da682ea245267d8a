// SPDX-License-Identifier: MIT
// Callbacks per pointer event kind on one object (down, up, click, enter, exit, select,
// deselect), added by code: trigger->AddListener(EventTriggerType::Select, [](auto& e) { ... }).
// An object with a trigger takes the pointer like a control does, so presses stop there.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class EventTrigger : public ComponentBase<EventTrigger> {
public:
    using Callback = std::function<void(const PointerEventData&)>;
    static void Describe(ComponentType<EventTrigger>&) {}

    void AddListener(EventTriggerType kind, Callback callback);
    bool Handles(EventTriggerType kind) const;
    // Runs the callbacks of `data.kind`, in the order they were added.
    void Fire(const PointerEventData& data);

    void OnDisable() override;

private:
    std::vector<std::pair<EventTriggerType, Callback>> entries_;
};

}  // namespace engine
