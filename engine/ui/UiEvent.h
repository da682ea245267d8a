// SPDX-License-Identifier: MIT
// A widget event with the listeners code attaches at run time: onClick.AddListener([]{ ... }).
// Listeners run in the order they were added. A listener may add or remove listeners, or hide
// or destroy the widget, while the event runs: the event calls the list as it was when it fired.
#pragma once

#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) {
        if (listeners_.empty()) return;
        std::vector<Listener> snapshot = listeners_;  // events are rare: a copy keeps them safe
        for (auto& l : snapshot) l(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
