// SPDX-License-Identifier: MIT
#include "engine/gpu/ShaderProgram.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/gpu/GpuWork.h"

namespace engine {
namespace {

// The driver's message for a shader or program that failed, through its pair of GL queries.
template <typename GetParam, typename GetLog>
std::string InfoLog(GLuint id, GetParam getParam, GetLog getLog) {
    GLint len = 0;
    getParam(id, GL_INFO_LOG_LENGTH, &len);
    // Holds at least one zero byte, so a driver that reports no log still yields a terminated
    // string.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
    getLog(id, len, nullptr, log.data());
    return log.data();
}

GLuint Compile(const std::string& name, GLenum kind, const char* defines, const char* source) {
    GLuint s = glCreateShader(kind);
    // GLSL wants #version ahead of other code, and the defines must precede the source that tests
    // them.
    const char* parts[3] = {ShaderProgram::VersionLine(), defines, source};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::Error("GL program \"" + name + "\": its " +
                   (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " shader does not compile: " + InfoLog(s, glGetShaderiv, glGetShaderInfoLog));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertexSource,
                          const char* fragmentSource, const char* defines) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, defines, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, defines, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    GpuWork::ProgramLinked();
    // Detached, the shaders go with their delete: a driver keeps each compiled shader's own
    // intermediate code for as long as a program holds it, and a linked program needs none.
    glDetachShader(p, vs);
    glDetachShader(p, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("GL program \"" + name +
                   "\" does not link: " + InfoLog(p, glGetProgramiv, glGetProgramInfoLog));
        glDeleteProgram(p);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

}  // namespace engine
