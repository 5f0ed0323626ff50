#pragma once
#include <epoxy/gl.h>

#include <cstdint>

#include "engine/render/post_process.h"

namespace engine::render {

// The post-processing volume's pass: the world's picture graded (exposure, contrast,
// saturation, vignette) in one full-screen draw onto the destination. With motion blur the
// picture is first blended into a kept copy of the previous frames by the settings' share, and
// that copy is graded. Needs the GL context current.
class GlPostProcessPass {
 public:
  GlPostProcessPass() = default;
  GlPostProcessPass(const GlPostProcessPass&) = delete;
  GlPostProcessPass& operator=(const GlPostProcessPass&) = delete;
  ~GlPostProcessPass() = default;  // GL objects go with Release, while the context is current

  // Draws the graded source over the whole destination framebuffer; false (nothing drawn) when
  // the pass cannot be set up. `frame` tells a kept picture from a stale one.
  bool Apply(const PostProcessSettings& settings, GLuint sourceTexture, int sourceWidth, int sourceHeight,
             GLuint destinationFbo, int width, int height, std::int64_t frame);
  // The same into a texture of the source's size, for a pass that reads it afterwards (the
  // background blur); 0 when the pass cannot be set up.
  GLuint ApplyToTexture(const PostProcessSettings& settings, GLuint sourceTexture, int sourceWidth, int sourceHeight,
                        std::int64_t frame);
  void Release();

 private:
  struct Target {
    GLuint fbo = 0, color = 0;
    int width = 0, height = 0;
  };
  bool Init();
  static void Ensure(Target& target, int width, int height);
  // The source, or the kept copy it was blended into.
  GLuint Blend(const PostProcessSettings& settings, GLuint sourceTexture, int width, int height, std::int64_t frame);
  void Draw(GLuint source, bool grade, const PostProcessSettings& settings, GLuint fbo, int width, int height);

  bool _failed = false;
  GLuint _program = 0, _vao = 0;
  GLint _uSource = -1, _uGrade = -1, _uExposure = -1, _uContrast = -1, _uSaturation = -1, _uVignette = -1,
        _uAspect = -1;
  Target _history;  // the blended picture of the frames so far
  std::int64_t _historyFrame = -2;
  Target _graded;  // for ApplyToTexture
};

}  // namespace engine::render
