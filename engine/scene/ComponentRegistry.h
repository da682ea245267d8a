// SPDX-License-Identifier: MIT
// The table of component types by name: how to make one, which fields a scene file may set on
// it (and read back at run time by name, for widgets bound to a field), and which object paths a
// scene that holds it must contain. One registration per type; an unknown type or field name in
// a scene file is an error that names the file, the object and the name.
//
// Registering a type, in its .cpp:
//     void MeshRenderer::Describe(ComponentType<MeshRenderer>& t) {
//         t.Field("color", &MeshRenderer::color);
//         t.Field("mesh", &MeshRenderer::meshName);
//     }
// and once at start-up: registry.Add<MeshRenderer>("MeshRenderer");
// Registration is explicit (each area has a Register...Components function) because static
// initialisers in static libraries are dropped by the linker when nothing references them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

enum class FieldKind { Bool, Int, Float, String, Vector2, Vector3, Color, StringList, FloatList };

// A field's value read at run time.
using FieldValue = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3,
                                Color, std::vector<std::string>, std::vector<float>>;
// The text form of a value ("" for none; floats in the shortest general form).
std::string FieldValueToText(const FieldValue& v);

// Reads a JSON value into a field; false with a reason when the value has the wrong type.
bool ReadJson(const nlohmann::json& j, bool& out, std::string& why);
bool ReadJson(const nlohmann::json& j, int& out, std::string& why);
bool ReadJson(const nlohmann::json& j, float& out, std::string& why);
bool ReadJson(const nlohmann::json& j, std::string& out, std::string& why);
bool ReadJson(const nlohmann::json& j, Vector2& out, std::string& why);
bool ReadJson(const nlohmann::json& j, Vector3& out, std::string& why);
bool ReadJson(const nlohmann::json& j, Color& out, std::string& why);
bool ReadJson(const nlohmann::json& j, std::vector<std::string>& out, std::string& why);
bool ReadJson(const nlohmann::json& j, std::vector<float>& out, std::string& why);

template <class V>
constexpr FieldKind KindOf();
template <>
constexpr FieldKind KindOf<bool>() {
    return FieldKind::Bool;
}
template <>
constexpr FieldKind KindOf<int>() {
    return FieldKind::Int;
}
template <>
constexpr FieldKind KindOf<float>() {
    return FieldKind::Float;
}
template <>
constexpr FieldKind KindOf<std::string>() {
    return FieldKind::String;
}
template <>
constexpr FieldKind KindOf<Vector2>() {
    return FieldKind::Vector2;
}
template <>
constexpr FieldKind KindOf<Vector3>() {
    return FieldKind::Vector3;
}
template <>
constexpr FieldKind KindOf<Color>() {
    return FieldKind::Color;
}
template <>
constexpr FieldKind KindOf<std::vector<std::string>>() {
    return FieldKind::StringList;
}
template <>
constexpr FieldKind KindOf<std::vector<float>>() {
    return FieldKind::FloatList;
}

struct FieldInfo {
    std::string name;
    FieldKind kind;
    bool classLevel = false;  // one value for the whole type (read-only through the table)
    bool settable = true;     // scene files may set it
    std::function<bool(Component&, const nlohmann::json&, std::string& why)> set;
    std::function<FieldValue(const Component*)> get;
};

// A path that a scene holding some type must contain, shown at start-up, and the component the
// object there must carry when the type keeps that component (none: the object alone).
struct RequiredPath {
    std::string path;
    std::optional<std::type_index> component;
};

struct ComponentTypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::vector<RequiredPath> requiredPaths;
    // Scene fields beyond the declared ones, for a type whose fields depend on other tables (a
    // MeshRenderer takes the parameters of the mesh builder it names). False with `why` empty
    // when the type has no such field; false with a reason when the value is unusable.
    std::function<bool(Component&, const std::string& key, const nlohmann::json&, std::string& why)>
        setOther;

    const FieldInfo* FindField(std::string_view fieldName) const;
};

template <class T>
class ComponentType {
public:
    explicit ComponentType(ComponentTypeInfo& info) : info_(info) {}

    // A field that scene files set and code reads back by name.
    template <class V>
    ComponentType& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = KindOf<V>();
        f.set = [member](Component& c, const nlohmann::json& j, std::string& why) {
            return ReadJson(j, static_cast<T&>(c).*member, why);
        };
        f.get = [member](const Component* c) -> FieldValue {
            return FieldValue(static_cast<const T*>(c)->*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A value held once for the whole type (a static member), readable by name only.
    template <class V>
    ComponentType& ClassField(std::string name, const V* value) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = KindOf<V>();
        f.classLevel = true;
        f.settable = false;
        f.get = [value](const Component*) -> FieldValue { return FieldValue(*value); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // Scene fields that no Field names go to `set(component, key, value, why)` (see setOther).
    template <class F>
    ComponentType& OtherFields(F set) {
        info_.setOther = [set](Component& c, const std::string& key, const nlohmann::json& j,
                               std::string& why) { return set(static_cast<T&>(c), key, j, why); };
        return *this;
    }
    // A path that any scene holding this type must contain, shown at start-up.
    ComponentType& RequirePath(std::string path) {
        info_.requiredPaths.push_back({std::move(path), std::nullopt});
        return *this;
    }
    // The same, and the object there must carry `component` (a registered component type).
    ComponentType& RequirePath(std::string path, std::type_index component) {
        info_.requiredPaths.push_back({std::move(path), component});
        return *this;
    }

private:
    ComponentTypeInfo& info_;
};

class ComponentRegistry {
public:
    // The program's registry.
    static ComponentRegistry& Global();

    template <class T>
    void Add(std::string name) {
        auto info = std::make_unique<ComponentTypeInfo>();
        info->name = name;
        info->make = [] { return std::make_unique<T>(); };
        ComponentType<T> t(*info);
        T::Describe(t);
        Insert(std::move(info), std::type_index(typeid(T)));
    }
    const ComponentTypeInfo* Find(std::string_view name) const;
    // Makes a component of a registered type, tagged with its type; nullptr if unknown.
    std::unique_ptr<Component> Make(std::string_view name) const;
    // The registration of a component's dynamic type, or nullptr.
    const ComponentTypeInfo* FindByType(std::type_index type) const;
    std::vector<std::string> TypeNames() const;

private:
    void Insert(std::unique_ptr<ComponentTypeInfo> info, std::type_index type);
    std::map<std::string, std::unique_ptr<ComponentTypeInfo>, std::less<>> types_;
    std::map<std::type_index, const ComponentTypeInfo*> byType_;
};

}  // namespace engine
