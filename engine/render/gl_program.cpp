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
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

}  // namespace engine::render
