// SPDX-License-Identifier: MIT
// Image fields, the parsing of its mode names, and its quads.
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

// Binds an image's scene fields and turns its settings into quads. The scene holds the modes as
// strings, which ParseEnums turns into the enum values that Emit switches on; it runs from Awake,
// or from the first Emit if that comes sooner. Emit works out the final colour, gets the sprite's
// region from Region, which caches it per atlas, and adds quads to the context's mesh in the way
// the image type asks for.
void Image::Describe(ComponentType<Image>& t) {
    t.Field("sprite", &Image::sprite_);
    t.Field("color", MemberOf<Image>(&Graphic::color));
    t.Field("imageType", &Image::typeName_);  // "type" names the component in scene files
    t.Field("fillMethod", &Image::fillMethodName_);
    t.Field("fillOrigin", &Image::fillOriginName_);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("borderScale", &Image::borderScale);
    t.Field("fillCenter", &Image::fillCenter);
    t.Field("raycastTarget", MemberOf<Image>(&Graphic::raycastTarget));
}

void Image::Awake() { ParseEnums(); }

// Setting the name it already has keeps the cached region, so calling this every frame costs no
// new lookup. A new name clears resolvedIn_, which can then match no atlas, and Region searches
// again.
void Image::SetSprite(std::string name) {
    if (name == sprite_) return;
    sprite_ = std::move(name);
    resolvedIn_.value = nullptr;  // found again on the next draw
}

// Keeps the string in step with the enum: a ParseEnums that runs later reads typeName_ and would
// otherwise undo a type set from code.
void Image::SetType(Type t) {
    type_.value = t;
    typeName_ = t == Type::Sliced ? "Sliced" : t == Type::Filled ? "Filled" : "Simple";
}

void Image::ParseEnums() {
    // Set before the names are checked, so a bad name is not parsed and logged again by each Emit.
    parsed_.value = true;
    // Only logs. Nothing is assigned for an unknown name, so the matching enum keeps the value it
    // had.
    auto bad = [&](const char* what, const std::string& value, const char* fallback) {
        Log::Error("Image on \"" + gameObject().Path() + "\": unknown " + what + " \"" + value +
                   "\"; using " + fallback);
    };
    if (typeName_ == "Simple")
        type_.value = Type::Simple;
    else if (typeName_ == "Sliced")
        type_.value = Type::Sliced;
    else if (typeName_ == "Filled")
        type_.value = Type::Filled;
    else
        bad("imageType", typeName_, "Simple");
    if (fillMethodName_ == "Horizontal")
        fillMethod_.value = FillMethod::Horizontal;
    else if (fillMethodName_ == "Vertical")
        fillMethod_.value = FillMethod::Vertical;
    else if (fillMethodName_ == "Radial360")
        fillMethod_.value = FillMethod::Radial360;
    else
        bad("fillMethod", fillMethodName_, "Horizontal");
    if (fillOriginName_ == "Left")
        fillOrigin_.value = FillOrigin::Left;
    else if (fillOriginName_ == "Right")
        fillOrigin_.value = FillOrigin::Right;
    else if (fillOriginName_ == "Bottom")
        fillOrigin_.value = FillOrigin::Bottom;
    else if (fillOriginName_ == "Top")
        fillOrigin_.value = FillOrigin::Top;
    else
        bad("fillOrigin", fillOriginName_, "Left");
}

const SpriteRegion* Image::Region(const SpriteAtlas& atlas) {
    if (resolvedIn_.value == &atlas) return region_.value;
    // Recorded before the search, so a missing sprite is logged once for this name and atlas, not
    // on every draw. The white region set next is what stays when the name is empty or not found.
    resolvedIn_.value = &atlas;
    region_.value = &atlas.White();
    if (!sprite_.empty()) {
        if (const SpriteRegion* r = atlas.Find(sprite_))
            region_.value = r;
        else
            Log::Error("Image on \"" + gameObject().Path() + "\": no sprite named \"" + sprite_ +
                       "\"; drawn as a flat colour");
    }
    return region_.value;
}

void Image::Emit(UiDrawContext& ctx, const RectLayout& layout, const Affine2& toScreen) {
    if (!parsed_.value) ParseEnums();
    Color c = DrawColor(layout);
    // Leaves before Region, so a fully transparent image neither looks up its sprite nor logs a
    // missing one.
    if (c.a <= 0) return;
    const SpriteRegion& region = *Region(ctx.atlas);
    Rect r = layout.rect;
    switch (type_.value) {
        case Type::Sliced:
            ctx.mesh.AddSliced(toScreen, r, region, ctx.atlas.Width(), ctx.atlas.Height(), c,
                               borderScale, fillCenter);
            break;
        case Type::Filled:
            if (region.HasBorder() && fillMethod_.value != FillMethod::Radial360) {
                // A sliced sprite fills as slices cut straight at the amount: round ends stay round.
                if (fillAmount <= 0) break;
                // The slices are still laid out for the whole rectangle r and only cut by the
                // clip, so the borders don't shrink as the amount falls. A radial fill has no such
                // rectangle and takes the branch below, border or not.
                Rect clip = UiMesh::FillRect(r, fillMethod_.value, fillOrigin_.value, fillAmount);
                ctx.mesh.AddSliced(toScreen, r, region, ctx.atlas.Width(), ctx.atlas.Height(), c,
                                   borderScale, fillCenter, &clip);
            } else {
                ctx.mesh.AddFilled(toScreen, r, region, c, fillMethod_.value, fillOrigin_.value,
                                   fillAmount, fillClockwise);
            }
            break;
        case Type::Simple:
            if (preserveAspect && region.width > 0 && region.height > 0 && r.width > 0 &&
                r.height > 0) {
                // The largest box of the sprite's shape that fits, centred. A 128x64 sprite has
                // aspect 2: in a 100x100 rectangle w = min(100, 200) = 100 and h = 50, leaving 25
                // above and below. The checks for positive sizes keep both divisions away from
                // zero.
                float aspect = float(region.width) / float(region.height);
                float w = std::min(r.width, r.height * aspect), h = w / aspect;
                r = {r.center().x - w * 0.5f, r.center().y - h * 0.5f, w, h};
            }
            ctx.mesh.AddSprite(toScreen, r, region, c);
            break;
    }
}

}  // namespace engine
