// SPDX-License-Identifier: MIT
// The root of a screen of widgets: on a root object of the scene (usually named "Canvas"), it
// holds the canvas scaler settings that fit the designed layout to the window. UiSystem lays out,
// routes input to and draws every enabled canvas each frame, lower sortingOrder first.
#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

class Canvas : public ComponentBase<Canvas> {
public:
    static void Describe(ComponentType<Canvas>& t);
    void Awake() override;

    // Canvas units the layout is designed at; e.g. 720 x 1280 for portrait.
    Vector2 referenceResolution{720, 1280};
    // The same for a window wider than tall, where widgets take their LandscapeLayout; zero
    // keeps referenceResolution in every orientation.
    Vector2 landscapeReferenceResolution{0, 0};
    // 0 = match the window's width, 1 = its height, 0.5 = halfway on a log scale.
    float matchWidthOrHeight = 0.5f;
    // Canvases with a higher order draw later (on top) and take the pointer first.
    int sortingOrder = 0;

    // Fit the whole reference layout inside the window (see CanvasScaleSettings::expand).
    bool expand = false;
    CanvasScaleSettings ScaleSettings(bool landscape = false) const {
        bool own =
            landscape && landscapeReferenceResolution.x > 0 && landscapeReferenceResolution.y > 0;
        return {own ? landscapeReferenceResolution : referenceResolution, matchWidthOrHeight,
                expand};
    }
};

}  // namespace engine
