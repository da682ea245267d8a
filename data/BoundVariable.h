// SPDX-License-Identifier: MIT
// The shared half of the binding widgets (toggleOnEnabled, setTextFromVariable): the read of a
// named public field of a component, as the scene names them (target object, component type,
// field), through the component registry's table of fields - object fields and class-level
// values alike. A binding that names nothing, or something that is not there, reads nothing.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Component;
}

// The fields a binding widget carries, set in the scene, and what it needs to read them.
template <class T>
class BindingWidget : public engine::ComponentBase<T> {
public:
    std::string target;          // path of the target object from the scene's roots; "" = none
    std::string targetScript;    // registered type name of a component on it
    std::string targetVariable;  // name of one of that type's public fields

protected:
    static void DescribeBinding(engine::ComponentType<T>& t) {
        using Self = BindingWidget<T>;
        t.Field("target", static_cast<std::string T::*>(&Self::target));
        t.Field("targetScript", static_cast<std::string T::*>(&Self::targetScript));
        t.Field("targetVariable", static_cast<std::string T::*>(&Self::targetVariable));
    }
    bool missLogged_ = false;
};

// The value of `targetVariable` of the `targetScript` component on the object `target`, read for
// the widget `reader`; nullopt when `target` is empty or any of the three is missing. The first
// miss of a widget is logged with its path (`missLogged` keeps it to one), so a typo in the scene
// is found.
std::optional<engine::FieldValue> ReadBoundVariable(const engine::Component& reader,
                                                    const std::string& target,
                                                    const std::string& targetScript,
                                                    const std::string& targetVariable,
                                                    bool& missLogged);
