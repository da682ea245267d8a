// SPDX-License-Identifier: MIT
#include "data/BoundVariable.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;

// Resolves a binding in three steps, object, then component, then registered field, and stops at
// the first that fails, so the logged message names the earliest missing part. An empty target
// returns before any lookup and is not logged.
std::optional<FieldValue> ReadBoundVariable(const Component& reader, const std::string& target,
                                            const std::string& targetScript,
                                            const std::string& targetVariable, bool& missLogged) {
    if (target.empty()) return std::nullopt;
    auto miss = [&](const std::string& what) -> std::optional<FieldValue> {
        // The flag belongs to the caller, so a widget that misses again stays quiet, even if a
        // different part is missing this time.
        if (!missLogged)
            Log::Error(reader.gameObject().Path() + ": " + reader.TypeName() +
                       " shows nothing: " + what);
        missLogged = true;
        return std::nullopt;
    };
    Scene* scene = reader.scene();
    // The target may be hidden: a binding reads a value, it does not need the object shown.
    GameObject* object = scene ? scene->FindAny(target) : nullptr;
    if (!object) return miss("no object \"" + target + "\"");
    Component* component = object->GetComponent(targetScript);
    if (!component) return miss("no " + targetScript + " on \"" + target + "\"");
    const ComponentTypeInfo* type = component->TypeInfo();
    const FieldInfo* field = type ? type->FindField(targetVariable) : nullptr;
    // A field registered without a getter counts as missing, because the read below calls it.
    if (!field || !field->get)
        return miss(targetScript + " has no field \"" + targetVariable + "\"");
    return field->get(component);
}
