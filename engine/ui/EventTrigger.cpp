// SPDX-License-Identifier: MIT
// EventTrigger entries.
#include "engine/ui/EventTrigger.h"
#include "engine/scene/Scene.h"

#include "engine/ui/UiSystem.h"

namespace engine {

// Keeps pairs of event kind and callback in the order they were added and runs the ones that match
// an event's kind. Empty callbacks are dropped here, because calling an empty std::function
// throws.
void EventTrigger::AddListener(EventTriggerType kind, Callback callback) {
    if (callback) entries_.emplace_back(kind, std::move(callback));
}

bool EventTrigger::Handles(EventTriggerType kind) const {
    for (const auto& e : entries_)
        if (e.first == kind) return true;
    return false;
}

void EventTrigger::Fire(const PointerEventData& data) {
    if (!Handles(data.kind)) return;
    auto snapshot = entries_;  // a callback may add entries
    // Entries added during this loop first run at the next Fire.
    for (auto& e : snapshot)
        if (e.first == data.kind) e.second(data);
}

void EventTrigger::OnDisable() {
    if (UiSystem* ui = System<UiSystem>()) ui->Forget(gameObject());
}

}  // namespace engine
