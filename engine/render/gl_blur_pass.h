#pragma once
#include <epoxy/gl.h>

namespace engine::render {

// A soft blur of a picture: drawn at a quarter of its size through two rounds of a separable
// Gaussian, then stretched onto the destination. Needs the GL context current.
class GlBlurPass {
 public:
  GlBlurPass() = default;
  GlBlurPass(const GlBlurPass&) = delete;
  GlBlurPass& operator=(const GlBlurPass&) = delete;
  ~GlBlurPass() = default;  // GL objects go with Release, while the context is current

  // Draws the blurred source over the whole destination framebuffer; false (nothing drawn) when
  // the pass cannot be set up.
  bool Apply(GLuint sourceTexture, int sourceWidth, int sourceHeight, GLuint destinationFbo, int width, int height);
  void Release();

 private:
  struct Target {
    GLuint fbo = 0, color = 0;
  };
  bool Init();
  void Ensure(int width, int height);
  void Pass(GLuint source, GLuint fbo, int width, int height, float dx, float dy);

  bool _failed = false;
  GLuint _program = 0, _vao = 0;
  GLint _uSource = -1, _uStep = -1;
  Target _a, _b;
  int _width = 0, _height = 0;
};

}  // namespace engine::render
