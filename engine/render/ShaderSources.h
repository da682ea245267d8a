// SPDX-License-Identifier: MIT
// GLSL sources of every pass the renderer draws, without their #version line (ShaderProgram adds
// it). They keep to OpenGL ES 3.0's feature set so a mobile build can use them unchanged.
#pragma once

namespace engine::shaders {

// Meshes: base colour x vertex colour x texture (tiling, offset), sun with wrap-around diffuse,
// hemisphere ambient; unlit switch; alpha kept for transparency. Matte ones are lit per vertex,
// shiny ones per pixel with a specular highlight and rim. The matte one is built twice: with
// kTexturedDefine for a textured surface, and without it for a plain one, whose pixels then
// cost no texture fetch (on a software rasteriser the fetch is most of a matte pixel's cost).
// The shiny one is built textured only: uTextureShows (0 or 1) says whether its texture shows
// at all, so a plain surface draws through it with the same pixels.
inline constexpr const char* kTexturedDefine = "#define TEXTURED\n";
extern const char* const kMatteVertex;
extern const char* const kMatteFragment;
extern const char* const kShinyVertex;
extern const char* const kShinyFragment;
// Full-screen vertical gradient: bottom colour at the horizon, top colour at the screen's top;
// a strip of kSkyVertexCount vertices in kSkyBands bands above the horizon (uBands says how many).
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
inline constexpr int kSkyBands = 10;
inline constexpr int kSkyVertexCount = 2 * (kSkyBands + 2);
// Camera-facing particle quads, one instance each (position, size, colour).
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Trail ribbons: position, colour and a coordinate across the ribbon for soft edges.
extern const char* const kTrailVertex;
extern const char* const kTrailFragment;
// Full-screen passes: one direction of a separable Gaussian blur, and with its centre tap alone a
// copy of a texture.
extern const char* const kFullscreenVertex;
extern const char* const kBlurFragment;

// Most taps (centre included) one blur direction may use; linear sampling doubles the reach.
inline constexpr int kMaxBlurTaps = 16;

}  // namespace engine::shaders
