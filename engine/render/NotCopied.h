// SPDX-License-Identifier: MIT
// A member that a component's copy (Clone) does not take over: the copy starts from a default
// value. Used for the link between a component and the system it is registered with.
#pragma once

namespace engine {

template <class T>
struct NotCopied {
    T value{};
    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) { return *this; }
};

}  // namespace engine
