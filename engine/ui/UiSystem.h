// SPDX-License-Identifier: MIT
// The widget system the main loop owns, with the sprite atlas, the font (both possibly made in
// the background, UiAssetLoad.h) and the renderer. At
// WidgetEvents it lays out every root canvas and routes the primary pointer (mouse and touch
// alike) to the top-most widget that takes input, keeps the selection and feeds it typed text;
// at Render it lays out again and draws every widget's quads over the 3D view in one batch.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/EngineSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiAssetLoad.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;
class Scene;
class Selectable;
struct PointerEventData;
enum class EventTriggerType;

struct UiSystemOptions {
    // The interface font file (the program's is kFontFile in its asset folder); empty: texts are
    // laid out without glyphs and not drawn, with one error.
    std::string fontPath;
    static constexpr const char* kFontFile = "Fonts/DejaVuSans-Bold.ttf";
    // Upload the atlases and draw (needs a current GL context); off for logic-only runs.
    bool draw = true;
    // The atlas and the font as they load in the background since the program started (then
    // `fontPath` is unused); nullptr: both are made when the system is.
    std::shared_ptr<UiAssetLoad> preload;
    // With `preload`: the first layout waits for the font, so every frame draws the same text
    // whatever the loader's pace (runs on the fixed clock). Otherwise text appears on the first
    // frame after the font is ready.
    bool awaitFont = false;
};

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(UiSystemOptions options = {});
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void SceneChanged(Scene* scene) override;
    void WidgetEvents(Scene& scene) override;
    void Render(Scene& scene, int width, int height) override;
    void SkipRender(Scene& scene, int width, int height) override {
        LayOut(scene, width, height, false);
    }

    // The parts of a frame, for tests and the benchmark: lay out (and with `build`, make the
    // quads of) every canvas of `scene` for a `width` x `height` pixel screen.
    void LayOut(Scene& scene, int width, int height, bool build);
    const UiMesh& mesh() const { return mesh_; }
    int LastDrawCalls() const { return renderer_.LastDrawCalls(); }

    // The top-most widget under a screen point (pixels from the bottom-left) that the pointer
    // can hit, as of the last layout; nullptr over nothing.
    GameObject* Raycast(Vector2 point) const;
    // The control or event trigger a press at a screen point (pixels from the bottom-left) would
    // go to, as of the last layout; nullptr when the point is over no control. Game code asks it
    // so a press meant for a button is not also taken as a tap on the world behind it.
    GameObject* ControlAt(Vector2 point) const { return HandlerOf(Raycast(point)); }
    // The centre of the shown widget at `path`, in pixels from the top-left, as of the last
    // layout; nullopt when there is no such widget (scripted clicks by path use this).
    std::optional<Vector2> WidgetCenterTopLeft(std::string_view path) const;

    GameObject* selectedObject() const { return selected_; }
    // Selects a control from code (running deselect and select events); nullptr clears.
    void SetSelected(GameObject* object);
    // Drops the selection if it is `object`, running its deselect events.
    void ReleaseSelection(GameObject& object);
    // A widget object is going away: drop every reference to it.
    void Forget(GameObject& object);

    const SpriteAtlas& atlas() const { return atlas_; }
    const Font* font() const { return font_.get(); }

private:
    struct Hit {
        RectTransform* rect;
    };
    struct Walk;

    void CollectCanvases(Scene& scene);
    void LayOutBranch(Walk& w, GameObject& object, const Rect& parentRect,
                      const Affine2& parentToScreen, Vector2 drawShift, float alpha,
                      bool interactable, bool blocks, bool isRoot);
    void ApplyControlLook(Selectable& s, float scale, Vector2& drawShift);
    // The object that takes pointer events for a hit: the nearest object from `hit` up with an
    // enabled control or event trigger.
    GameObject* HandlerOf(GameObject* hit) const;
    void Send(GameObject* target, EventTriggerType kind, const PointerEventData& base);
    void SendDrag(GameObject* target, const PointerEventData& base);
    void ProcessPointer();
    // Moves the hover to `over` (nullptr: nothing), with the exit and enter events.
    void SetHovered(GameObject* over, const PointerEventData& e);
    void WarnNoRect(GameObject& object);
    // Takes the font from the background load once it is there (see UiSystemOptions).
    void AdoptFont();

    UiSystemOptions options_;
    Scene* scene_ = nullptr;  // the live scene, for lookups by path
    SpriteAtlas atlas_;
    std::unique_ptr<Font> font_;
    UiRenderer renderer_;
    UiMesh mesh_;
    std::vector<Canvas*> canvases_;
    std::vector<Hit> hits_;
    uint64_t pass_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;

    GameObject* pressed_ = nullptr;  // the object the current press went to
    GameObject* hovered_ = nullptr;
    GameObject* selected_ = nullptr;
    Vector2 pressPosition_;
    Vector2 lastPointer_;
    std::unordered_set<const GameObject*> warnedNoRect_;
};

// Registers every widget component type by name.
void RegisterUiComponents(class ComponentRegistry& registry);

}  // namespace engine
