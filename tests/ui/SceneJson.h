// SPDX-License-Identifier: MIT
// Short builders for the widget scenes of the tests, so a fixture reads as its tree.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Vector.h"

namespace engine::test {

using nlohmann::json;

inline json V2(Vector2 v) { return json::array({v.x, v.y}); }

// A rectangle pinned at one anchor point (centre by default).
inline json At(Vector2 position, Vector2 size, Vector2 anchor = {0.5f, 0.5f}) {
    return {{"type", "RectTransform"},
            {"anchorMin", V2(anchor)},
            {"anchorMax", V2(anchor)},
            {"anchoredPosition", V2(position)},
            {"sizeDelta", V2(size)}};
}
// A rectangle filling its parent.
inline json Stretch() {
    return {{"type", "RectTransform"},
            {"anchorMin", V2({0, 0})},
            {"anchorMax", V2({1, 1})},
            {"sizeDelta", V2({0, 0})}};
}
inline json Comp(const std::string& type, json fields = json::object()) {
    fields["type"] = type;
    return fields;
}
inline json Obj(const std::string& name, std::vector<json> components,
                std::vector<json> children = {}) {
    json o = {{"name", name}, {"components", components}};
    if (!children.empty()) o["children"] = children;
    return o;
}
// A button with a label child "Label".
inline json ButtonObj(const std::string& name, Vector2 position, Vector2 size = {200, 80}) {
    return Obj(name,
               {At(position, size), Comp("Image", {{"sprite", "Pill"}, {"imageType", "Sliced"}}),
                Comp("Button")},
               {Obj("Label", {Stretch(), Comp("Text", {{"text", name}, {"fontSize", 32}})})});
}
// One root canvas designed at 540 x 960 holding `children`.
inline std::string CanvasScene(std::vector<json> children) {
    json canvas =
        Obj("Canvas", {Comp("Canvas", {{"referenceResolution", V2({540, 960})}})}, children);
    return json{{"objects", json::array({canvas})}}.dump();
}

}  // namespace engine::test
