// SPDX-License-Identifier: MIT
#include "engine/scene/ComponentRegistry.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
// A scene number as a float; numbers beyond the float range are refused rather than converted,
// which would be undefined.
bool ToFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Written as a negated comparison so that NaN is refused too; 1e39 fails, as FLT_MAX is about
    // 3.4e38.
    if (!(std::fabs(d) <= FLT_MAX)) return false;
    out = static_cast<float>(d);
    return true;
}

// `what` describes the expected form for the message. On failure `out` may be partly filled, so
// callers pass a local array and copy it only on success.
bool ReadFloats(const nlohmann::json& j, float* out, size_t n, const char* what, std::string& why) {
    if (!j.is_array() || j.size() != n) {
        why = std::string("expected ") + what;
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!ToFloat(j[i], out[i])) {
            // The suffix tells a number that is too large from an element that is no number at
            // all: [1e39, 0] reports "expected [x, y] within the float range", and ["a", 0] just
            // "expected [x, y]".
            why = std::string("expected ") + what +
                  (j[i].is_number() ? " within the float range" : "");
            return false;
        }
    }
    return true;
}

// Seven digits hide the noise of binary fractions: 0.1f prints as "0.1", where nine digits would
// give "0.100000001".
std::string FloatText(float f) {
    // General form with up to 7 significant digits and no trailing zeros.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(f));
    return buf;
}
}  // namespace

// Like the other ReadJson overloads, it writes `out` only on success and `why` only on failure, so
// a refused value leaves the field as it was. Types are strict: 1 or "true" is no boolean.
bool ReadJson(const nlohmann::json& j, bool& out, std::string& why) {
    if (!j.is_boolean()) {
        why = "expected true or false";
        return false;
    }
    out = j.get<bool>();
    return true;
}
bool ReadJson(const nlohmann::json& j, int& out, std::string& why) {
    // A number written with a fraction, such as 3.0, is stored as floating point and refused here.
    if (!j.is_number_integer()) {
        why = "expected an integer";
        return false;
    }
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would turn
    // into -1 and pass the range test.
    const bool fits = j.is_number_unsigned()
                          ? j.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                          : j.get<int64_t>() >= INT_MIN && j.get<int64_t>() <= INT_MAX;
    if (!fits) {
        why = "the integer is out of range";
        return false;
    }
    out = j.get<int>();
    return true;
}
// The type is tested before the conversion only to give the two failures different messages.
bool ReadJson(const nlohmann::json& j, float& out, std::string& why) {
    if (!j.is_number()) {
        why = "expected a number";
        return false;
    }
    if (!ToFloat(j, out)) {
        why = "the number is beyond the float range";
        return false;
    }
    return true;
}
bool ReadJson(const nlohmann::json& j, std::string& out, std::string& why) {
    if (!j.is_string()) {
        why = "expected a text";
        return false;
    }
    out = j.get<std::string>();
    return true;
}
bool ReadJson(const nlohmann::json& j, Vector2& out, std::string& why) {
    // Read into a local first, so a bad second element does not leave `out` half changed.
    float v[2];
    if (!ReadFloats(j, v, 2, "[x, y]", why)) return false;
    out = {v[0], v[1]};
    return true;
}
bool ReadJson(const nlohmann::json& j, Vector3& out, std::string& why) {
    float v[3];
    if (!ReadFloats(j, v, 3, "[x, y, z]", why)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}
bool ReadJson(const nlohmann::json& j, Color& out, std::string& why) {
    // "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] with channels 0..1.
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned v = 0;
        // sscanf alone is too lenient: it stops quietly at the first bad character and accepts a
        // sign or a "0x" prefix. The scan for non-hex characters closes that gap, and the length
        // test admits just 6 or 8 digits.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            std::sscanf(s.c_str() + 1, "%x", &v) == 1 &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // Six digits get an opaque alpha appended: "#3366CC" becomes 0x3366CCFF, the same
            // layout as the eight-digit form.
            if (s.size() == 7) v = (v << 8) | 0xffu;
            out = Color::Hex(v);
            return true;
        }
        why = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
        return false;
    }
    // Alpha starts at 1 and a three-number list does not overwrite it, so [0, 0.5, 1] is opaque.
    // Any other shape goes to the four-number read, whose message names the accepted forms.
    float v[4] = {1, 1, 1, 1};
    if (j.is_array() && j.size() == 3) {
        if (!ReadFloats(j, v, 3, "[r, g, b]", why)) return false;
    } else if (!ReadFloats(j, v, 4, "a colour [r, g, b, a] or \"#RRGGBBAA\"", why)) {
        return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}
bool ReadJson(const nlohmann::json& j, std::vector<std::string>& out, std::string& why) {
    if (!j.is_array()) {
        why = "expected a list of texts";
        return false;
    }
    // Collected aside and moved over at the end, so a bad element late in the list leaves the old
    // list whole. An empty array is valid and gives an empty list.
    std::vector<std::string> v;
    for (const auto& e : j) {
        if (!e.is_string()) {
            why = "expected a list of texts";
            return false;
        }
        v.push_back(e.get<std::string>());
    }
    out = std::move(v);
    return true;
}
bool ReadJson(const nlohmann::json& j, std::vector<float>& out, std::string& why) {
    if (!j.is_array()) {
        why = "expected a list of numbers";
        return false;
    }
    std::vector<float> v;
    for (const auto& e : j) {
        float f = 0;
        // One message serves both a non-number and a number too large for a float.
        if (!ToFloat(e, f)) {
            why = "expected a list of numbers within the float range";
            return false;
        }
        v.push_back(f);
    }
    out = std::move(v);
    return true;
}

// std::visit needs an overload for every alternative FieldValue can hold, so a new field type
// needs its own text form here.
std::string FieldValueToText(const FieldValue& v) {
    struct Visit {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return FloatText(f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(Vector2 p) const {
            return "(" + FloatText(p.x) + ", " + FloatText(p.y) + ")";
        }
        std::string operator()(Vector3 p) const {
            std::string s = "(";  // built by appending: GCC 12 misreports "literal" + temporary
            s += FloatText(p.x) + ", " + FloatText(p.y) + ", " + FloatText(p.z) + ")";
            return s;
        }
        std::string operator()(Color c) const {
            return "RGBA(" + FloatText(c.r) + ", " + FloatText(c.g) + ", " + FloatText(c.b) + ", " +
                   FloatText(c.a) + ")";
        }
        std::string operator()(const std::vector<std::string>& l) const {
            std::string s;
            // The separator goes before an element once there is text already, so {"a", "b"} gives
            // "a, b" with none trailing.
            for (const auto& e : l) s += (s.empty() ? "" : ", ") + e;
            return s;
        }
        std::string operator()(const std::vector<float>& l) const {
            std::string s;
            for (float e : l) s += (s.empty() ? "" : ", ") + FloatText(e);
            return s;
        }
    };
    return std::visit(Visit{}, v);
}

// The pointer refers into `fields`, so it holds as long as that list is not changed. Names match
// exactly, case included.
const FieldInfo* ComponentTypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// Created on first use, so it is ready even for a registration made while other static objects are
// being initialised.
ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry r;
    return r;
}

// types_ owns the description and byType_ only points at it. On a repeated name the new
// description is dropped, so pointers handed out for the first one stay valid.
void ComponentRegistry::Insert(std::unique_ptr<ComponentTypeInfo> info, std::type_index type) {
    std::string name = info->name;
    if (types_.count(name)) return;  // registering twice (tests, several apps) keeps the first
    // Must come before the next line, which moves `info` away and leaves it null; the object
    // itself stays at the same address.
    byType_.emplace(type, info.get());
    types_.emplace(std::move(name), std::move(info));
}

const ComponentTypeInfo* ComponentRegistry::FindByType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

// An unknown name gives nullptr, without a log entry, and the caller has to handle it.
std::unique_ptr<Component> ComponentRegistry::Make(std::string_view name) const {
    const ComponentTypeInfo* info = Find(name);
    if (!info) return nullptr;
    auto c = info->make();
    // Links the component to its description; without this, TypeName() would return an empty name.
    c->type_ = info;
    return c;
}

// Returns copies, so the list stays usable whatever is registered later.
std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> out;
    for (const auto& [n, _] : types_) out.push_back(n);
    return out;
}

}  // namespace engine
