// SPDX-License-Identifier: MIT
// The interface shaders' source, without their version line (ShaderProgram adds it), kept to what
// GL ES 3.0 also accepts (precision qualifiers, explicit locations, no desktop-only built-ins),
// so a phone build only swaps that line. One vertex shader, and a fragment shader for each kind
// of quad: flat quads take their colour, sprites sample the grey-and-alpha atlas, glyphs read the
// distance field and composite fill over outline, with softness widening the edge for shadows.
// Apart, a software rasteriser does for each pixel only the work its kind needs.
#pragma once

namespace engine::ui_shaders {

inline constexpr const char* kVertex = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aParams;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vParams = aParams;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Quads over opaque white texels: the colour alone.
inline constexpr const char* kFlatFragment = R"(
precision highp float;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Sprites: the grey-and-alpha atlas, tinted.
inline constexpr const char* kSpriteFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uSprites;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uSprites, vUv).rrrg * vColor; }
)";

// Glyphs: fill over outline from the distance field.
inline constexpr const char* kGlyphFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec4 vParams;
uniform sampler2D uGlyphs;
layout(location = 0) out vec4 fragColor;
void main() {
    float d = texture(uGlyphs, vUv).r;
    float aa = max(fwidth(d) * 0.7, 0.004) + vParams.z * 0.5;
    float fill = smoothstep(0.5 - aa, 0.5 + aa, d);
    float edge = 0.5 - vParams.y * 0.5;
    float outer = smoothstep(edge - aa, edge + aa, d);
    float fillA = fill * vColor.a;
    float outA = outer * vOutline.a * (1.0 - fill);
    float a = fillA + outA;
    vec3 rgb = (vColor.rgb * fillA + vOutline.rgb * outA) / max(a, 0.0001);
    fragColor = vec4(rgb, a);
}
)";

}  // namespace engine::ui_shaders
