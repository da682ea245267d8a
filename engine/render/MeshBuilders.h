// SPDX-License-Identifier: MIT
// The meshes a MeshRenderer can name, by name: the built-in shapes (Shapes.h) and whatever the
// program registers at start-up before a scene loads (the game adds its putting green). A builder
// declares the scene fields it reads; a scene sets them on the MeshRenderer beside "mesh", as
// numbers or lists of numbers, and the loader refuses a field that no builder declares. The
// renderer draws what a builder makes and physics collides with the same surface, both by asking
// this one table (a builder may cut the drawn surface into fewer triangles than the collided one).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/MeshData.h"

namespace engine {

// The builder fields a scene set on one MeshRenderer: each a number or a list of numbers.
class MeshParams {
public:
    void Set(const std::string& name, std::vector<float> values) {
        values_[name] = std::move(values);
    }
    // The first value of `name`, or `fallback` when it is not set.
    float Number(std::string_view name, float fallback) const;
    int Integer(std::string_view name, int fallback) const;
    // Two values of `name` (a size), or `fallback` when fewer are set.
    Vector2 Pair(std::string_view name, Vector2 fallback) const;
    // All values of `name` (empty when it is not set).
    const std::vector<float>& List(std::string_view name) const;
    // The parameters as text, the same for the same values (a geometry key).
    std::string Key() const;

private:
    std::map<std::string, std::vector<float>, std::less<>> values_;
};

struct MeshBuilder {
    std::vector<std::string> fields;  // the MeshRenderer fields it reads
    // Builds the mesh; problems with the parameters (parts left out, values ignored) are added to
    // `problems`, one line each, for the caller to log.
    std::function<MeshData(const MeshParams&, std::vector<std::string>& problems)> build;
    // Optional: the same surface in fewer triangles, which a MeshRenderer draws instead (a
    // collider keeps `build`'s). It reports the same problems.
    std::function<MeshData(const MeshParams&, std::vector<std::string>& problems)> drawn;
};

class MeshBuilders {
public:
    // The program's table, holding the built-in shapes from the start.
    static MeshBuilders& Global();
    MeshBuilders();

    // Adds or replaces the builder of `name`.
    void Add(std::string name, MeshBuilder builder);
    const MeshBuilder* Find(std::string_view name) const;
    // Whether some builder reads the field `field`.
    bool Declares(std::string_view field) const;
    // "box, sphere, ...": every name, for messages.
    std::string Names() const;

    // Counts the builders added or replaced, so meshes built before a change are not taken
    // for ones built after it.
    uint64_t Revision() const { return revision_; }

private:
    std::map<std::string, MeshBuilder, std::less<>> builders_;
    uint64_t revision_ = 0;
};

}  // namespace engine
