/*
 * Turns a vertex and a fragment source into one linked program, throwing with the driver's log
 * when a stage fails. Each failing path deletes the GL objects made so far before the exception
 * leaves.
 */
#include "platform/render/gl/GlProgram.h"

#include <stdexcept>
#include <string>

namespace platform::gl {

namespace {

GLuint Compile(const char* what, GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string(what) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log);
    }
    return s;
}

}  // namespace

GLuint LinkProgram(const char* what, const char* vertexSource, const char* fragmentSource) {
    const GLuint v = Compile(what, GL_VERTEX_SHADER, vertexSource);
    GLuint f = 0;
    try {
        f = Compile(what, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // Compile has deleted just its own failed shader, so the vertex shader made earlier must
        // go here.
        glDeleteShader(v);
        throw;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader merely flags it; GL frees it together with the program, so
    // neither path below has to.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string(what) + " shaders do not link: " + log);
    }
    return p;
}

}  // namespace platform::gl
