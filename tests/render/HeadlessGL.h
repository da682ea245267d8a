// SPDX-License-Identifier: MIT
// A real OpenGL 3.3 core context for the drawing tests: SDL's offscreen driver through Platform,
// one window per test process, sized like a small portrait phone screen. Pixel helpers read the
// window back top-down, as a screenshot sees it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Vector.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screenshot.h"

namespace engine::testing_gl {

inline constexpr int kWidth = 180;
inline constexpr int kHeight = 320;

class HeadlessGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (platform_) return;
        platform_ = std::make_unique<Platform>();
        PlatformOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.headless = true;
        o.msaaSamples = 0;  // the renderer multisamples its own offscreen view
        if (!platform_->Init(o)) platform_.reset();
    }
    void SetUp() override {
        if (!platform_) GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine";
    }

    static WindowPixels Read(int w = kWidth, int h = kHeight) {
        WindowPixels px;
        EXPECT_TRUE(ReadWindowPixels(w, h, px));
        return px;
    }
    // Pixel (x, y) with y = 0 the top row, channels 0..1.
    static Color At(const WindowPixels& px, int x, int y) {
        const uint8_t* p = &px.rgba[(static_cast<size_t>(y) * px.width + x) * 4];
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
    }
    static float Distance(Color a, Color b) {
        float d = std::fabs(a.r - b.r);
        d = std::max(d, std::fabs(a.g - b.g));
        return std::max(d, std::fabs(a.b - b.b));
    }

    // One context for the whole test process, closed when the process ends.
    static inline std::unique_ptr<Platform> platform_;
};

}  // namespace engine::testing_gl
