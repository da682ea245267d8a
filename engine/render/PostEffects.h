// SPDX-License-Identifier: MIT
// What happens to the 3D view after it is drawn off the window: the separable Gaussian blur (of
// the half-size view, two passes) when it is on, and the copy onto the window. Kernel weights are
// recomputed only when the strength or the view's size changes.
#pragma once

#include "engine/gpu/ShaderProgram.h"
#include "engine/platform/GL.h"
#include "engine/render/RenderList.h"
#include "engine/render/ShaderSources.h"

namespace engine {

class ViewTargets;

// Weights and offsets of one blur direction, for sampling between texel pairs; as it comes, the
// centre tap alone at weight 1: a copy.
struct BlurKernel {
    int taps = 1;  // centre included
    float weights[shaders::kMaxBlurTaps] = {1};
    float offsets[shaders::kMaxBlurTaps] = {0};
};
// Kernel of a Gaussian with the given sigma in texels (clamped to what the taps can reach).
BlurKernel MakeBlurKernel(float sigmaTexels);

class PostEffects {
public:
    PostEffects() = default;
    ~PostEffects();
    PostEffects(const PostEffects&) = delete;
    PostEffects& operator=(const PostEffects&) = delete;

    bool Init();
    // Blurs the view drawn into the first blur target by `strength` (sigma in pixels of a
    // 960-pixel-tall view) and puts it on the window (framebuffer 0, windowW x windowH).
    void BlurOntoWindow(const ViewTargets& targets, float strength, int windowW, int windowH);
    // Puts a texture of the view on the window.
    void CopyOntoWindow(GLuint texture, int windowW, int windowH);
    // Draws a texture over the bound framebuffer's viewport.
    void Blit(GLuint texture);
    // Runs each pass once on `scratch`, so the driver compiles them before the first frame.
    void Warm(const ViewTargets& scratch);

private:
    void BlurPass(GLuint source, GLuint target, float stepX, float stepY);
    // One pass of the blur's program over the bound framebuffer's viewport.
    void Sample(GLuint source, const BlurKernel& kernel, float stepX, float stepY);

    ShaderProgram blur_;
    GLuint emptyVao_ = 0;
    GLint blurTex_ = -1, blurStep_ = -1, blurTaps_ = -1, blurWeights_ = -1, blurOffsets_ = -1;
    BlurKernel kernel_;
    float kernelSigma_ = -1;
};

}  // namespace engine
