// SPDX-License-Identifier: MIT
// UiSystem's set-up, layout walk and drawing. The walk visits each root canvas in tree order:
// it sizes panels to their texts, places every shown widget's rectangle, applies group opacity
// and switches, lets controls place their parts and show their state, and (when building a
// frame) appends each graphic's quads, so later siblings land on top of earlier ones and
// children on top of their parent.
// Input routing is in UiEvents.cpp.
#include "engine/ui/UiSystem.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/FitToText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LandscapeLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TouchKeyboard.h"

namespace engine {

// Turns a scene's canvases into screen rectangles, a hit list and a mesh of quads. LayOut takes
// over a waiting font, clears the last pass's results, collects the canvases and starts the
// recursive LayOutBranch on each; Render then hands the mesh to the renderer. Walk carries what
// stays the same across one canvas, while transform, opacity and switches go down as arguments.
// Raycast and WidgetCenterTopLeft read what the last pass stored, so they need a layout first.
struct UiSystem::Walk {
    bool build;
    UiDrawContext* ctx;
    float scale;     // pixels per canvas unit
    bool landscape;  // the window is wider than tall
};

namespace {

RectTransform* RectOf(const GameObject& o) {
    if (o.ComponentCount() == 0) return nullptr;
    if (auto* rt = dynamic_cast<RectTransform*>(o.ComponentAt(0)))
        return rt;  // where scenes put it
    return o.GetComponent<RectTransform>();
}

}  // namespace

UiSystem::UiSystem(UiSystemOptions options) : options_(std::move(options)) {
    // With a preload, font_ is still null when Init runs below, and AdoptFont uploads the glyphs
    // later. Dropping a preload that has no font path keeps AdoptFont from waiting for a font.
    if (options_.preload) {
        atlas_ = options_.preload->TakeAtlas();
        if (options_.preload->fontPath().empty()) {
            Log::Error("UiSystem: no font given; texts will not be drawn");
            options_.preload.reset();
        }
    } else {
        atlas_ = SpriteAtlas::BuildDefault();
        if (options_.fontPath.empty())
            Log::Error("UiSystem: no font given; texts will not be drawn");
        else
            font_ = Font::Load(options_.fontPath);
    }
    if (options_.draw && !renderer_.Init(atlas_, font_.get()))
        Log::Error("UiSystem: the widget renderer could not start; widgets will not be drawn");
    // On the GPU now (or never needed): the CPU copies go.
    atlas_.ReleasePixels();
    if (font_) font_->ReleaseAtlasPixels();
    mesh_.Reserve(4096);
    hits_.reserve(256);
    canvases_.reserve(8);
}

UiSystem::~UiSystem() { TouchKeyboard::Reset(); }

// Drops every pointer into the old scene without sending exit or deselect events. The warning set
// is keyed by address, which an object of the new scene could reuse.
void UiSystem::SceneChanged(Scene* scene) {
    scene_ = scene;
    pressed_ = hovered_ = selected_ = nullptr;
    hits_.clear();
    canvases_.clear();
    warnedNoRect_.clear();
    TouchKeyboard::Reset();
}

void UiSystem::Render(Scene& scene, int width, int height) {
    LayOut(scene, width, height, true);
    if (renderer_.Ready()) renderer_.Draw(mesh_, width, height);
}

void UiSystem::CollectCanvases(Scene& scene) {
    canvases_.clear();
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        GameObject* root = scene.Root(i);
        if (!root->activeSelf()) continue;
        Canvas* c = root->GetComponent<Canvas>();
        if (!c || !c->enabled()) continue;
        // Stable by sorting order: equal orders keep the scene's order.
        auto at = canvases_.end();
        while (at != canvases_.begin() && (*(at - 1))->sortingOrder > c->sortingOrder) --at;
        // With orders 0, 5, 0 the third canvas steps back past the 5 and stops behind the first 0.
        canvases_.insert(at, c);
    }
}

void UiSystem::AdoptFont() {
    // With awaitFont, TakeFont is called even before the font is ready, so this layout waits for
    // it. Resetting the preload afterwards makes the hand-over happen once.
    if (!options_.preload || (!options_.awaitFont && !options_.preload->FontReady())) return;
    font_ = options_.preload->TakeFont();
    options_.preload.reset();
    if (renderer_.Ready()) renderer_.UploadGlyphs(font_.get());
    if (font_) font_->ReleaseAtlasPixels();
}

void UiSystem::LayOut(Scene& scene, int width, int height, bool build) {
    AdoptFont();
    screenWidth_ = width;
    screenHeight_ = height;
    // Counts from 1, so a stored pass of 0 can mean "never laid out" in WidgetCenterTopLeft.
    ++pass_;
    hits_.clear();
    if (build) mesh_.Clear();
    CollectCanvases(scene);
    // Hits and mesh are already cleared, so a window without area leaves them empty, not stale.
    if (width <= 0 || height <= 0) return;
    double now = Time::Bound() ? Time::Bound()->UnscaledTime() : 0.0;
    UiDrawContext ctx{mesh_, atlas_, font_.get(), now};
    bool landscape = width > height;
    for (Canvas* canvas : canvases_) {
        CanvasScale cs =
            ComputeCanvasScale(float(width), float(height), canvas->ScaleSettings(landscape));
        Walk w{build, &ctx, cs.scaleFactor, landscape};
        Rect canvasRect{0, 0, cs.canvasSize.x, cs.canvasSize.y};
        LayOutBranch(w, canvas->gameObject(), canvasRect,
                     Affine2::Scale(cs.scaleFactor, cs.scaleFactor), {0, 0}, 1, true, true, true);
    }
}

void UiSystem::ApplyControlLook(Selectable& s, float scale, Vector2& drawShift) {
    Selectable::State st = s.state();
    Color tint = st == Selectable::State::Disabled      ? s.disabledColor
                 : st == Selectable::State::Pressed     ? s.pressedColor
                 : st == Selectable::State::Highlighted ? s.highlightedColor
                                                        : s.normalColor;
    if (Graphic* g = s.TargetGraphic()) g->SetStateTint(tint);
    // Scaled to screen pixels: a sink of 4 at scale 1.5 lowers the drawing by 6. The caller's
    // drawShift changes, so the children sink too.
    if (st == Selectable::State::Pressed) drawShift.y -= s.pressedSink * scale;
}

// Alpha, shift and switches are copies, so a change reaches this object's descendants but not its
// siblings. An object without a RectTransform passes its parent's rectangle on unchanged.
void UiSystem::LayOutBranch(Walk& w, GameObject& object, const Rect& parentRect,
                            const Affine2& parentToScreen, Vector2 drawShift, float alpha,
                            bool interactable, bool blocks, bool isRoot) {
    RectTransform* rt = RectOf(object);
    Rect rect = parentRect;
    Affine2 toScreen = parentToScreen;
    Selectable* control = nullptr;
    if (rt) {
        const RectTransform::Parts& parts = rt->parts();
        // These steps run before ResolveRect reads the fields, so whatever they change in the
        // rectangle counts in this pass.
        if (parts.landscape && parts.landscape->enabled()) parts.landscape->Apply(w.landscape);
        if (parts.selectable && parts.selectable->enabled()) control = parts.selectable;
        if (control) control->PrepareParts();
        if (parts.fitter && parts.fitter->enabled() && font_)
            parts.fitter->Fit(*rt, parentRect, *font_);
        // A root fills the canvas rectangle it was given; its own fields are not resolved.
        if (!isRoot) {
            ResolvedRect r = ResolveRect(parentRect, rt->Fields());
            rect = r.local;
            toScreen = parentToScreen * r.toParent;
        }
        // Opacities multiply, so 0.5 inside 0.5 gives 0.25. A switch turned off higher up cannot
        // be turned on again below.
        if (parts.group && parts.group->enabled()) {
            alpha *= parts.group->alpha;
            interactable = interactable && parts.group->interactable;
            blocks = blocks && parts.group->blocksRaycasts;
        }
        RectLayout& layout = rt->layout_.value;
        layout = {rect, toScreen, alpha, interactable, blocks, w.scale, pass_};
        if (control) ApplyControlLook(*control, w.scale, drawShift);
        Graphic* g = parts.graphic && parts.graphic->enabled() ? parts.graphic : nullptr;
        if (g && !g->hiddenByControl()) {
            // The shift moves only the quads. The stored layout stays unshifted, so a pressed
            // button's hit area does not move with its picture.
            if (w.build) g->Emit(*w.ctx, layout, Affine2::Translate(drawShift) * toScreen);
            // Neither alpha nor interactable matters here: a fully transparent graphic still takes
            // the hit.
            if (g->raycastTarget && blocks) hits_.push_back({rt});
        }
    } else if (object.ComponentCount() > 0) {
        WarnNoRect(object);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject* child = object.Child(i);
        if (child->activeSelf())
            LayOutBranch(w, *child, rect, toScreen, drawShift, alpha, interactable, blocks, false);
    }
    // Runs after the children so that the overlay's quads land on top of them.
    if (control && w.build) control->EmitOverlay(*w.ctx, rt->layout_.value, drawShift);
}

void UiSystem::WarnNoRect(GameObject& object) {
    // One error per object, as this is reached on every pass.
    if (warnedNoRect_.count(&object)) return;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (dynamic_cast<Graphic*>(c) || dynamic_cast<Selectable*>(c) ||
            dynamic_cast<EventTrigger*>(c)) {
            warnedNoRect_.insert(&object);
            Log::Error("Widget \"" + object.Path() +
                       "\" has no RectTransform; it is not drawn and takes no input");
            return;
        }
    }
}

GameObject* UiSystem::Raycast(Vector2 point) const {
    // Hits are stored in drawing order, so going backwards finds the top-most first.
    for (size_t i = hits_.size(); i-- > 0;)
        if (hits_[i].rect->ContainsScreenPoint(point)) return &hits_[i].rect->gameObject();
    return nullptr;
}

std::optional<Vector2> UiSystem::WidgetCenterTopLeft(std::string_view path) const {
    GameObject* o = scene_ ? scene_->Find(path) : nullptr;
    RectTransform* rt = o ? RectOf(*o) : nullptr;
    if (!rt || rt->layout().pass == 0) return std::nullopt;
    Vector2 c = rt->ScreenCenter();
    // Layout measures y from the bottom: on a 960-pixel screen, a centre at 100 becomes 860.
    return Vector2{c.x, float(screenHeight_) - c.y};
}

}  // namespace engine
