// SPDX-License-Identifier: MIT
// The name of a component operation callable by name (registered with RegisterOperation and
// called through Invoke, InvokeRepeating and CancelInvoke). It is made only on purpose, from a
// constant that the owning component declares once beside its operations, so every call and
// every registration goes through that constant and a misspelt one does not compile. The empty
// name stands for "no operation" (a message-box button that only closes the box).
#pragma once

#include <string_view>

namespace engine {

class OperationName {
public:
    constexpr OperationName() = default;
    // `name` must outlive every use: a string literal, as the constants are.
    constexpr explicit OperationName(std::string_view name) : name_(name) {}

    constexpr std::string_view text() const { return name_; }
    constexpr bool empty() const { return name_.empty(); }
    friend constexpr bool operator==(OperationName, OperationName) = default;

private:
    std::string_view name_;
};

}  // namespace engine
