#pragma once
#include <epoxy/gl.h>

#include <string>

namespace engine::render {

// Compiles a vertex and a fragment shader (each source whole, its #version line included) and
// links them: the program, or 0 with what the compiler and the linker said added to `log`. The
// shaders are deleted either way.
[[nodiscard]] GLuint LinkGlProgram(const char* vertex, const char* fragment, std::string& log);

// A vertex shader drawing one triangle that covers the screen from the vertex index alone (three
// vertices, no buffers), handing the fragment its place on the screen as `vUv` (0 to 1).
extern const char* const kFullScreenTriangleVertex;

// Makes the framebuffer and its colour texture when they are missing and gives the texture the
// size asked (RGBA8, filtered linearly, clamped at its edges): a target a full-screen pass draws
// into and a later one samples.
void SizeColorTarget(GLuint& fbo, GLuint& color, int width, int height);

}  // namespace engine::render
