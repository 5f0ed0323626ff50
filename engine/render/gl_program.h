#pragma once
#include <epoxy/gl.h>

#include <string>

namespace engine::render {

// Compiles a vertex and a fragment shader (each source whole, its #version line included) and
// links them: the program, or 0 with what the compiler and the linker said added to `log`. The
// shaders are deleted either way.
[[nodiscard]] GLuint LinkGlProgram(const char* vertex, const char* fragment, std::string& log);

}  // namespace engine::render
