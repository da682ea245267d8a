// SPDX-License-Identifier: MIT
// Small pieces every widget component shares: Clone through the copy constructor for classes
// that sit below a common widget base (Graphic, Selectable), and RuntimeOnly, a member wrapper
// whose value is not copied, for caches and run-time links that must not follow a clone to its
// new object.
#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace engine {

template <class Derived, class Base>
class UiComponentBase : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Holds `T` but copies as a fresh default value.
template <class T>
struct RuntimeOnly {
    T value{};
    RuntimeOnly() = default;
    RuntimeOnly(const RuntimeOnly&) : value{} {}
    RuntimeOnly& operator=(const RuntimeOnly&) {
        value = T{};
        return *this;
    }
};

// A base class's member as a member of the derived type T, so a widget's Describe can list the
// fields it inherits: t.Field("color", MemberOf<Image>(&Graphic::color)).
template <class T, class V, class B>
constexpr V T::*MemberOf(V B::*member) {
    return static_cast<V T::*>(member);
}

}  // namespace engine
