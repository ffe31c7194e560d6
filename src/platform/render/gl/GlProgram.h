#pragma once
// Building the GL programs of the scene and UI renderers: a vertex and a
// fragment shader compiled and linked into one program.
#include <GLES3/gl3.h>

namespace platform::gl {

// The linked program. A shader that does not compile or a program that does
// not link throws std::runtime_error naming `what` (e.g. "UI") and the
// driver's log, and leaves no GL object behind.
GLuint LinkProgram(const char* what, const char* vertexSource, const char* fragmentSource);

}  // namespace platform::gl
