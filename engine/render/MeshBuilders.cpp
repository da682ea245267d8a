// SPDX-License-Identifier: MIT
#include "engine/render/MeshBuilders.h"

#include <cmath>

#include "engine/render/Shapes.h"

namespace engine {

// Looks up mesh builders by name and gives them their scene parameters. The typed getters all read
// through List, which yields an empty list for an unset name, so each falls back without a
// separate check. The table fills itself with the built-in shapes when constructed, and Add counts
// every change in the revision.
float MeshParams::Number(std::string_view name, float fallback) const {
    const std::vector<float>& v = List(name);
    return v.empty() ? fallback : v[0];
}

int MeshParams::Integer(std::string_view name, int fallback) const {
    const std::vector<float>& v = List(name);
    // Rounds to nearest with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return v.empty() ? fallback : static_cast<int>(std::lround(v[0]));
}

Vector2 MeshParams::Pair(std::string_view name, Vector2 fallback) const {
    const std::vector<float>& v = List(name);
    return v.size() < 2 ? fallback : Vector2{v[0], v[1]};
}

const std::vector<float>& MeshParams::List(std::string_view name) const {
    // Static, so the returned reference outlives the call.
    static const std::vector<float> kNone;
    auto it = values_.find(name);
    return it == values_.end() ? kNone : it->second;
}

// The map is sorted, so the order of the Set calls does not matter; domeBase 0.25 gives " domeBase
// 0.250000".
std::string MeshParams::Key() const {
    std::string key;
    // Appended piece by piece: GCC 12 misreports an overlapping copy in `key += " " + name`.
    for (const auto& [name, values] : values_) {
        key += ' ';
        key += name;
        for (float v : values) {
            key += ' ';
            key += std::to_string(v);
        }
    }
    return key;
}

MeshBuilders& MeshBuilders::Global() {
    static MeshBuilders table;
    return table;
}

MeshBuilders::MeshBuilders() {
    // Adapts a shape function without parameters to the builder signature; it declares no fields
    // and reports no problems.
    auto shape = [](MeshData (*make)()) {
        MeshBuilder b;
        b.build = [make](const MeshParams&, std::vector<std::string>&) { return make(); };
        return b;
    };
    Add("box", shape([] { return shapes::Box(); }));
    Add("sphere", shape([] { return shapes::Sphere(); }));
    Add("cylinder", shape([] { return shapes::Cylinder(); }));
    Add("capsule", shape([] { return shapes::Capsule(); }));
    Add("plane", shape([] { return shapes::Plane(); }));
    Add("cone", shape([] { return shapes::Cone(); }));
    MeshBuilder dome;
    dome.fields = {"domeBase"};
    dome.build = [](const MeshParams& p, std::vector<std::string>& problems) {
        float base = p.Number("domeBase", 0.f);
        // Both ends are excluded, and the negated form also catches NaN.
        if (!(base > -0.5f && base < 0.5f)) {
            problems.push_back("domeBase " + std::to_string(base) +
                               " is not between -0.5 and 0.5; 0 used");
            base = 0.f;
        }
        return shapes::Dome(base);
    };
    Add("dome", std::move(dome));
}

// Replacing a builder counts as well; the seven built-in shapes leave the revision at 7.
void MeshBuilders::Add(std::string name, MeshBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
    ++revision_;
}

// The pointer stays good while other names are added, since map nodes do not move.
const MeshBuilder* MeshBuilders::Find(std::string_view name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
}

// Asks about all builders together, so domeBase is accepted beside a box too.
bool MeshBuilders::Declares(std::string_view field) const {
    for (const auto& [name, b] : builders_)
        for (const std::string& f : b.fields)
            if (f == field) return true;
    return false;
}

std::string MeshBuilders::Names() const {
    std::string out;
    for (const auto& [name, b] : builders_) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

}  // namespace engine
