/*
 * Builds GL programs from shader source and sizes the colour targets of full-screen passes, with
 * any failure ending in program 0, the reason in the caller's log and no shader left behind.
 */
#include "engine/render/gl_program.h"

namespace engine::render {
namespace {

GLuint CompileStage(GLenum kind, const char* source, std::string& log) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetShaderInfoLog(shader, sizeof(text), nullptr, text);
    log += text;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// Vertices 0, 1 and 2 give p = (0,0), (2,0) and (0,2), so corners at (-1,-1), (3,-1) and (-1,3):
// the part on screen is where vUv runs from 0 to 1.
const char* const kFullScreenTriangleVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Gives the texture new storage on every call, which drops its picture, so a caller that wants to
// keep it compares sizes first. Both objects stay bound afterwards.
void SizeColorTarget(GLuint& fbo, GLuint& color, int width, int height) {
  if (!fbo) glGenFramebuffers(1, &fbo);
  if (!color) glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
}

GLuint LinkGlProgram(const char* vertex, const char* fragment, std::string& log) {
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, log);
  const GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, fragment, log) : 0;
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char text[1024] = {};
      glGetProgramInfoLog(program, sizeof(text), nullptr, text);
      log += text;
      glDeleteProgram(program);
      program = 0;
    }
  }
  // A shader still attached to a program is just marked here and goes when the program does.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

}  // namespace engine::render
