// SPDX-License-Identifier: MIT
// One linked GLSL program, for the 3D drawing and the widgets alike. Sources are written without
// a #version line; Build puts the desktop "#version 330 core" in front (the sources keep to what
// OpenGL ES 3.0 also accepts, so the browser build only swaps that line), then any #define lines that
// pick a variant of the same sources. Compile and link errors are logged with the program's name.
#pragma once

#include <string>

#include "engine/platform/GL.h"

namespace engine {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // `defines`: "#define ..." lines put before both sources ("" for none).
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               const char* defines = "");
    void Use() const { glUseProgram(id_); }
    // Location of a uniform, -1 when the program has none of that name (GL ignores -1).
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint Id() const { return id_; }

    // The version line and, for OpenGL ES (WebGL 2), the default precisions: high everywhere, so
    // a uniform both stages read has the same precision in each, as ES requires.
    static const char* VersionLine() {
#if defined(__EMSCRIPTEN__)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2D;\n";
#else
        return "#version 330 core\n";
#endif
    }

private:
    GLuint id_ = 0;
};

}  // namespace engine
