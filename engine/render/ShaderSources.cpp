// SPDX-License-Identifier: MIT
#include "engine/render/ShaderSources.h"

namespace engine::shaders {

// Lit by the sun with wrap-around diffuse (light reaches a little past the terminator, for soft
// friendly shading) and a hemisphere ambient; shared by the two mesh programs.
#define PLOVARN_LIGHT_UNIFORMS                                                              \
    "uniform vec3 uTowardSun;\n"                                                            \
    "uniform vec3 uSunColor;\n"                                                             \
    "uniform vec3 uAmbientSky;\n"                                                           \
    "uniform vec3 uAmbientGround;\n"                                                        \
    "vec3 SunAndSky(vec3 n, float ndl) {\n"                                                 \
    "    float diffuse = max((ndl + 0.45) / 1.45, 0.0);\n"                                  \
    "    return mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * diffuse;\n" \
    "}\n"

// What both mesh programs read: the vertex streams of GpuMesh and the placement.
#define PLOVARN_MESH_INPUTS                     \
    "layout(location = 0) in vec3 aPosition;\n" \
    "layout(location = 1) in vec3 aNormal;\n"   \
    "layout(location = 2) in vec2 aUV;\n"       \
    "layout(location = 3) in vec4 aColor;\n"    \
    "uniform mat4 uModel;\n"                    \
    "uniform mat4 uViewProj;\n"                 \
    "uniform mat3 uNormalMatrix;\n"             \
    "uniform vec4 uTilingOffset;\n"

// Matte surfaces (most of the screen: the ground, the green, the frame, the trees) are lit per
// vertex; flat faces come out exactly as lit per pixel, and a pixel costs a texture fetch and a
// multiply, or only its colour when the surface is plain.
const char* const kMatteVertex = PLOVARN_MESH_INPUTS R"(
uniform vec4 uColor;
uniform float uUnlit;
)" PLOVARN_LIGHT_UNIFORMS R"(
out vec3 vLitColor;
#ifdef TEXTURED
out vec2 vUV;
out float vTextureShows;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 light = uUnlit > 0.5 ? vec3(1.0) : SunAndSky(n, dot(n, uTowardSun));
    vLitColor = uColor.rgb * aColor.rgb * light;
#ifdef TEXTURED
    // Vertex alpha says how much of the texture shows (the cup's liner shows none).
    vTextureShows = aColor.a;
    vUV = aUV * uTilingOffset.xy + uTilingOffset.zw;
#endif
    gl_Position = uViewProj * world;
}
)";

const char* const kMatteFragment = R"(
precision highp float;
in vec3 vLitColor;
#ifdef TEXTURED
in vec2 vUV;
in float vTextureShows;
uniform sampler2D uTexture;
#endif
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 tex = mix(vec4(1.0), texture(uTexture, vUV), vTextureShows);
    fragColor = vec4(vLitColor * tex.rgb, uColor.a * tex.a);
#else
    fragColor = vec4(vLitColor, uColor.a);
#endif
}
)";

// Shiny surfaces (the ball, the flag poles, the mushroom) keep their highlight and rim per pixel;
// they cover few pixels.
const char* const kShinyVertex = PLOVARN_MESH_INPUTS R"(
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUV = aUV * uTilingOffset.xy + uTilingOffset.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

const char* const kShinyFragment = R"(
precision highp float;
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTexture;
uniform float uTextureShows;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec2 uSpecular;   // strength, shininess
uniform float uUnlit;
)" PLOVARN_LIGHT_UNIFORMS R"(
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 tex = mix(vec4(1.0), texture(uTexture, vUV), vColor.a * uTextureShows);
    vec4 base = uColor * vec4(vColor.rgb, 1.0) * tex;
    if (uUnlit > 0.5) {
        fragColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = dot(n, uTowardSun);
    vec3 toCamera = normalize(uCameraPos - vWorldPos);
    vec3 halfway = normalize(uTowardSun + toCamera);
    float highlight = uSpecular.x * pow(max(dot(n, halfway), 0.0), uSpecular.y) * step(0.0, ndl);
    float rim = uSpecular.x * 0.25 * pow(1.0 - max(dot(n, toCamera), 0.0), 3.0);
    vec3 rgb = base.rgb * SunAndSky(n, ndl) + uSunColor * highlight + uAmbientSky * rim;
    fragColor = vec4(rgb, base.a);
}
)";

#undef PLOVARN_LIGHT_UNIFORMS
#undef PLOVARN_MESH_INPUTS

// The sky in bands: a strip with one row of vertices at the bottom of the view, one at the
// horizon, then uBands bands from there to the top, each row coloured as the gradient is there.
// Below the horizon the bottom colour; above it the top colour eases in as t (2 - t), which ten
// bands follow within a 400th of the two colours' difference.
const char* const kSkyVertex = R"(
uniform vec4 uTop;
uniform vec4 uBottom;
uniform float uHorizon;  // screen height of the horizon, 0 bottom .. 1 top
uniform float uBands;
uniform float uFlipY;  // -1 where the view is drawn upside down
out vec4 vColor;
void main() {
    int row = gl_VertexID >> 1;
    float y = row == 0 ? 0.0 : mix(clamp(uHorizon, 0.0, 1.0), 1.0, float(row - 1) / uBands);
    float t = clamp((y - uHorizon) / max(1.0 - uHorizon, 0.05), 0.0, 1.0);
    vColor = mix(uBottom, uTop, t * (2.0 - t));
    gl_Position = vec4(float(gl_VertexID & 1) * 2.0 - 1.0, (y * 2.0 - 1.0) * uFlipY, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
precision highp float;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 4) in vec4 aPosSize;
layout(location = 5) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec3 p = aPosSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aPosSize.w;
    vUV = aCorner + 0.5;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const kParticleFragment = R"(
precision highp float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAdditive;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUV);
    // Additive particles go out premultiplied and are blended ONE, ONE.
    fragColor = uAdditive > 0.5 ? vec4(c.rgb * c.a, 0.0) : c;
}
)";

const char* const kTrailVertex = R"(
layout(location = 0) in vec4 aPosAcross;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out float vAcross;
out vec4 vColor;
void main() {
    vAcross = aPosAcross.w;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosAcross.xyz, 1.0);
}
)";

const char* const kTrailFragment = R"(
precision highp float;
in float vAcross;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float edge = 1.0 - abs(vAcross * 2.0 - 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.0, 0.6, edge));
}
)";

const char* const kFullscreenVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBlurFragment = R"(
precision highp float;
in vec2 vUV;
uniform sampler2D uTexture;
uniform vec2 uStep;          // one texel along the blur's direction
uniform int uTaps;           // taps used, centre included
uniform float uWeights[16];
uniform float uOffsets[16];  // in texels; between two texels so one fetch reads both
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 sum = texture(uTexture, vUV).rgb * uWeights[0];
    for (int i = 1; i < uTaps; ++i) {
        vec2 o = uStep * uOffsets[i];
        sum += (texture(uTexture, vUV + o).rgb + texture(uTexture, vUV - o).rgb) * uWeights[i];
    }
    fragColor = vec4(sum, 1.0);
}
)";

}  // namespace engine::shaders
