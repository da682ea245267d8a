// SPDX-License-Identifier: MIT
// The base of the widgets that draw (Image, Text): a colour, whether the pointer can hit it, and
// two run-time multipliers that controls set (a button's state tint, a toggle hiding its check
// mark). UiSystem calls Emit for each shown graphic in tree order, so later siblings draw on top
// of earlier ones and children on top of their parent.
#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentBase.h"

namespace engine {

class Font;
class SpriteAtlas;
class UiMesh;

struct UiDrawContext {
    UiMesh& mesh;
    const SpriteAtlas& atlas;
    const Font* font;
    double unscaledTime;  // seconds, for blinking carets
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    // Whether the pointer hits this graphic (and so the control it belongs to).
    bool raycastTarget = true;

    // Set by a control each frame: multiplies the colour (button states).
    void SetStateTint(Color tint) { tint_.value = tint; }
    Color stateTint() const { return tint_.value; }
    // Set by a control: hides the graphic without hiding its object (a toggle's check mark).
    void SetHiddenByControl(bool hidden) { hidden_.value = hidden; }
    bool hiddenByControl() const { return hidden_.value; }

    // Appends this graphic's quads. `toScreen` is the layout's, possibly shifted by a pressed
    // control above; `layout.alpha` is the group opacity.
    virtual void Emit(UiDrawContext& ctx, const RectLayout& layout, const Affine2& toScreen) = 0;

protected:
    // The colour to draw with: colour, state tint and group opacity together.
    Color DrawColor(const RectLayout& layout) const {
        Color c = color * tint_.value;
        c.a *= layout.alpha;
        return c;
    }

private:
    RuntimeOnly<Color> tint_;
    RuntimeOnly<bool> hidden_;
};

}  // namespace engine
