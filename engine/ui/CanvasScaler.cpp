// SPDX-License-Identifier: MIT
// The canvas scale factor: a geometric blend of the width and height ratios.
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

CanvasScale ComputeCanvasScale(float screenWidth, float screenHeight,
                               const CanvasScaleSettings& s) {
    CanvasScale out;
    // Written as negations so that a NaN size also returns the defaults here.
    if (!(screenWidth > 0) || !(screenHeight > 0)) return out;
    // Each axis falls back separately, which gives that axis a ratio of 1 and a log of 0.
    float refW = s.referenceResolution.x > 0 ? s.referenceResolution.x : screenWidth;
    float refH = s.referenceResolution.y > 0 ? s.referenceResolution.y : screenHeight;
    float match = Mathf::Clamp01(std::isfinite(s.matchWidthOrHeight) ? s.matchWidthOrHeight : 0.5f);
    float logW = std::log2(screenWidth / refW);
    float logH = std::log2(screenHeight / refH);
    // A 1440 x 1280 window on a 720 x 1280 reference has ratios 2 and 1: a match of 0.5 gives
    // 2^0.5, about 1.41, while expand takes 1.
    out.scaleFactor = s.expand ? std::min(screenWidth / refW, screenHeight / refH)
                               : std::exp2(logW + (logH - logW) * match);
    out.canvasSize = {screenWidth / out.scaleFactor, screenHeight / out.scaleFactor};
    return out;
}

}  // namespace engine
