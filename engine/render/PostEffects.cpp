// SPDX-License-Identifier: MIT
#include "engine/render/PostEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ViewTargets.h"

namespace engine {

BlurKernel MakeBlurKernel(float sigma) {
    BlurKernel k;
    // Pairs of texels are read with one linear fetch, so taps - 1 fetches reach 2 (taps - 1)
    // texels; three sigmas hold all but 0.3% of the weight.
    const int maxReach = 2 * (shaders::kMaxBlurTaps - 1);
    sigma = std::clamp(sigma, 0.f, maxReach / 3.f);
    // Too narrow to reach a neighbour noticeably: the default kernel, one centre tap of weight 1,
    // leaves the picture as it is.
    if (sigma < 0.3f) return k;
    const int reach = std::min(maxReach, static_cast<int>(std::ceil(sigma * 3.f)));
    float w[2 * shaders::kMaxBlurTaps + 1] = {};
    float total = 0;
    for (int i = 0; i <= reach; ++i) {
        w[i] = std::exp(-0.5f * i * i / (sigma * sigma));
        // Off-centre weights count twice because each stands for both sides, so the centre plus
        // twice the rest comes to 1.
        total += i == 0 ? w[i] : 2.f * w[i];
    }
    k.weights[0] = w[0] / total;
    k.offsets[0] = 0;
    k.taps = 1;
    // The fetch sits at the pair's weighted mean, where linear filtering returns both texels in
    // the right ratio. With sigma 1, reach is 3: texels 1 and 2 (0.607, 0.135) merge at offset
    // 1.18, and texel 3, left without a partner, stays at 3.
    for (int i = 1; i <= reach; i += 2) {
        float a = w[i], b = i + 1 <= reach ? w[i + 1] : 0.f;
        float sum = a + b;
        k.weights[k.taps] = sum / total;
        k.offsets[k.taps] = (i * a + (i + 1) * b) / sum;
        ++k.taps;
    }
    return k;
}

PostEffects::~PostEffects() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool PostEffects::Init() {
    if (!blur_.Build("blur", shaders::kFullscreenVertex, shaders::kBlurFragment)) return false;
    blurTex_ = blur_.Uniform("uTexture");
    blurStep_ = blur_.Uniform("uStep");
    blurTaps_ = blur_.Uniform("uTaps");
    blurWeights_ = blur_.Uniform("uWeights[0]");
    blurOffsets_ = blur_.Uniform("uOffsets[0]");
    if (!emptyVao_) glGenVertexArrays(1, &emptyVao_);
    return true;
}

// A copy is the blur's pass with the centre tap alone at weight 1, which reads each texel as a
// plain copy would and writes it unchanged; a program of its own would cost the driver as much
// memory as the blur's (on llvmpipe about a megabyte a linked program).
void PostEffects::Blit(GLuint texture) { Sample(texture, BlurKernel{}, 0.f, 0.f); }

void PostEffects::BlurPass(GLuint source, GLuint target, float stepX, float stepY) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    Sample(source, kernel_, stepX, stepY);
}

void PostEffects::Sample(GLuint source, const BlurKernel& kernel, float stepX, float stepY) {
    blur_.Use();
    glUniform1i(blurTex_, 0);
    glUniform2f(blurStep_, stepX, stepY);
    glUniform1i(blurTaps_, kernel.taps);
    glUniform1fv(blurWeights_, shaders::kMaxBlurTaps, kernel.weights);
    glUniform1fv(blurOffsets_, shaders::kMaxBlurTaps, kernel.offsets);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void PostEffects::BlurOntoWindow(const ViewTargets& t, float strength, int windowW, int windowH) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // The blur target is half the view's size, so sigma is half as many of its texels.
    float sigma = strength * (t.Height() / 960.f) * 0.5f;
    // kernelSigma_ starts at -1, which no strength of zero or more gives, so the first blur builds
    // its kernel.
    if (sigma != kernelSigma_) {
        kernel_ = MakeBlurKernel(sigma);
        kernelSigma_ = sigma;
    }
    const int bw = t.BlurWidth(), bh = t.BlurHeight();
    glViewport(0, 0, bw, bh);
    // Two passes bring the result back to target 0, overwriting the view, and neither reads the
    // texture it writes.
    BlurPass(t.BlurTexture(0), t.BlurFramebuffer(1), 1.f / bw, 0.f);
    BlurPass(t.BlurTexture(1), t.BlurFramebuffer(0), 0.f, 1.f / bh);
    CopyOntoWindow(t.BlurTexture(0), windowW, windowH);
}

void PostEffects::CopyOntoWindow(GLuint texture, int windowW, int windowH) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW, windowH);
    Blit(texture);
}

// Touches one corner pixel of the window.
void PostEffects::Warm(const ViewTargets& scratch) { BlurOntoWindow(scratch, 8.f, 1, 1); }

}  // namespace engine
