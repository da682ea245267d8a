// SPDX-License-Identifier: MIT
// How a canvas designed at a reference resolution is fitted to the real window: one uniform
// factor from canvas units to pixels, blending between matching the width and matching the height
// on a log scale, so a layout holds in portrait and landscape at any size. The Canvas component
// and UiSystem call this each frame with the drawable's size.
#pragma once

#include "engine/core/Vector.h"

namespace engine {

struct CanvasScaleSettings {
    // The resolution the layout is designed at, in canvas units; e.g. 720 x 1280 for portrait.
    Vector2 referenceResolution{720, 1280};
    // 0 = fit the reference width to the window's width, 1 = the heights, between = a blend.
    float matchWidthOrHeight = 0.5f;
    // Instead of the blend: the largest factor at which the whole reference layout still fits,
    // so nothing designed for a tall phone is cut off in landscape (or the other way round).
    bool expand = false;
};

struct CanvasScale {
    float scaleFactor = 1;  // pixels per canvas unit
    Vector2 canvasSize;     // the window's size in canvas units
};

// `screenWidth` and `screenHeight` in pixels. A zero or negative size (a minimised window) gives
// factor 1 and an empty canvas; a broken reference resolution is treated as the screen's own.
CanvasScale ComputeCanvasScale(float screenWidth, float screenHeight, const CanvasScaleSettings& s);

}  // namespace engine
