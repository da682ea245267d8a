// SPDX-License-Identifier: MIT
// A picture from the sprite atlas or a flat colour: simple (stretched, or fitted to its aspect),
// sliced (nine-slice borders keep their size) or filled (0..1 of it shown, cut straight or
// radially: progress bars, timers; sliced sprites fill as cut slices, keeping a round start).
// The sprite is found by name when set; an unknown name is logged and drawn as a flat colour.
#pragma once

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiMesh.h"

namespace engine {

struct SpriteRegion;

class Image : public UiComponentBase<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Filled };
    static void Describe(ComponentType<Image>& t);
    void Awake() override;

    // The sprite's atlas name ("Pill", "Pause"); empty draws a flat colour.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name);
    Type type() const { return type_.value; }
    void SetType(Type t);

    // 0..1: how much of a filled image shows.
    float fillAmount = 1;
    bool fillClockwise = true;
    // Simple images: fit inside the rectangle keeping the sprite's shape (icons).
    bool preserveAspect = false;
    // Sliced images: multiplies the border size (1 = as designed, 0.5 = corners half as large).
    float borderScale = 1;
    bool fillCenter = true;

    void Emit(UiDrawContext& ctx, const RectLayout& layout, const Affine2& toScreen) override;

private:
    const SpriteRegion* Region(const SpriteAtlas& atlas);
    void ParseEnums();

    std::string sprite_;
    std::string typeName_ = "Simple";            // scene field "imageType": Simple, Sliced, Filled
    std::string fillMethodName_ = "Horizontal";  // Horizontal, Vertical, Radial360
    std::string fillOriginName_ = "Left";        // Left, Right, Bottom, Top
    RuntimeOnly<Type> type_;
    RuntimeOnly<FillMethod> fillMethod_;
    RuntimeOnly<FillOrigin> fillOrigin_;
    RuntimeOnly<bool> parsed_;
    RuntimeOnly<const SpriteRegion*> region_;
    RuntimeOnly<const SpriteAtlas*> resolvedIn_;
};

}  // namespace engine
