/*
 * Grades a picture and, when asked, first mixes it with earlier frames for motion blur. Apply sets
 * the GL state, Blend folds the source into the history target and returns the texture to read,
 * and Draw grades that into the destination. ApplyToTexture takes the same path into a target of
 * its own. One shader serves both draws; uGrade is off for the history, so grading does not pile
 * up from frame to frame.
 */
#include "engine/render/gl_post_process_pass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gl_program.h"

namespace engine::render {
namespace {

// Exposure in stops, contrast around mid grey, saturation against the picture's luminance,
// then the corners darkened towards an ellipse that fits the picture.
const char* kPostFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform bool uGrade;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform float uVignette;
uniform float uAspect;
out vec4 fragColor;
void main() {
  vec3 c = texture(uSource, vUv).rgb;
  if (uGrade) {
    c *= exp2(uExposure);
    c = (c - 0.5) * uContrast + 0.5;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, uSaturation);
    vec2 d = (vUv - 0.5) * vec2(uAspect, 1.0) / max(uAspect, 1.0) * 2.0;
    c *= 1.0 - uVignette * smoothstep(0.5, 1.4, length(d));
  }
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace

bool GlPostProcessPass::Init() {
  if (_program) return true;
  if (_failed) return false;
  std::string log;
  _program = LinkGlProgram(kFullScreenTriangleVertex, kPostFragment, log);
  if (!_program) {
    // Once: the picture is shown ungraded from then on.
    Debug::LogWarning(engine::LogTag{"Render"}, "no post-processing: " + log);
    _failed = true;
    return false;
  }
  _uSource = glGetUniformLocation(_program, "uSource");
  _uGrade = glGetUniformLocation(_program, "uGrade");
  _uExposure = glGetUniformLocation(_program, "uExposure");
  _uContrast = glGetUniformLocation(_program, "uContrast");
  _uSaturation = glGetUniformLocation(_program, "uSaturation");
  _uVignette = glGetUniformLocation(_program, "uVignette");
  _uAspect = glGetUniformLocation(_program, "uAspect");
  glGenVertexArrays(1, &_vao);
  return true;
}

void GlPostProcessPass::Ensure(Target& t, int width, int height) {
  if (t.fbo && t.width == width && t.height == height) return;
  SizeColorTarget(t.fbo, t.color, width, height);
  t.width = width;
  t.height = height;
}

void GlPostProcessPass::Draw(GLuint source, bool grade, const PostProcessSettings& s, GLuint fbo, int width,
                             int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glUniform1i(_uGrade, grade ? 1 : 0);
  glUniform1f(_uExposure, s.exposure);
  glUniform1f(_uContrast, s.contrast);
  glUniform1f(_uSaturation, s.saturation);
  glUniform1f(_uVignette, s.vignette);
  // The shader divides by the longer side: at 1920x1080 a corner lies at (1, 0.56), length about
  // 1.15, inside the 0.5 to 1.4 fade, so it is darkened but not by the full amount.
  glUniform1f(_uAspect, static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

GLuint GlPostProcessPass::Blend(const PostProcessSettings& s, GLuint source, int width, int height,
                                std::int64_t frame) {
  // Written this way round so that NaN also counts as no blur.
  if (!(s.motionBlur > 0.0f)) {
    // -2 cannot equal frame - 1 for a frame of 0 or above.
    _historyFrame = -2;  // the next blurred frame starts afresh
    return source;
  }
  // A kept picture of another size, or one not drawn last frame, would ghost what is gone.
  const bool fresh = _history.width == width && _history.height == height && _historyFrame == frame - 1;
  // Must follow the size test above, because it stores the new size. After frame 7, frame 8
  // blends, while frame 9 or a second 7 starts over.
  Ensure(_history, width, height);
  if (fresh) {
    glEnable(GL_BLEND);
    // The new picture counts 1 - motionBlur and the history motionBlur: at 0.6, a pixel going from
    // 1.0 to black reads 0.6, then 0.36.
    glBlendColor(0, 0, 0, s.motionBlur);
    glBlendFunc(GL_ONE_MINUS_CONSTANT_ALPHA, GL_CONSTANT_ALPHA);
  }
  // Without a usable history, blending is still off from Apply, so this draw replaces the old
  // contents and no clear is needed.
  Draw(source, false, s, _history.fbo, width, height);
  glDisable(GL_BLEND);
  _historyFrame = frame;
  return _history.color;
}

bool GlPostProcessPass::Apply(const PostProcessSettings& settings, GLuint sourceTexture, int sourceWidth,
                              int sourceHeight, GLuint destinationFbo, int width, int height, std::int64_t frame) {
  if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0 || !Init()) return false;
  // The caller's state is given back as found.
  const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST), cullFace = glIsEnabled(GL_CULL_FACE),
                  blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // A scissor left on would clip both draws to the caller's rectangle.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  glUseProgram(_program);
  glUniform1i(_uSource, 0);
  glBindVertexArray(_vao);
  const GLuint source = Blend(settings, sourceTexture, sourceWidth, sourceHeight, frame);
  Draw(source, true, settings, destinationFbo, width, height);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  if (depthTest) glEnable(GL_DEPTH_TEST);
  if (cullFace) glEnable(GL_CULL_FACE);
  if (blend) glEnable(GL_BLEND);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, destinationFbo);
  glViewport(0, 0, width, height);
  return true;
}

// The texture returned belongs to this pass and is redrawn by the next call; 0 means there is no
// picture.
GLuint GlPostProcessPass::ApplyToTexture(const PostProcessSettings& settings, GLuint sourceTexture, int sourceWidth,
                                         int sourceHeight, std::int64_t frame) {
  // Init runs before Ensure so that no target is made when the program failed; the call inside
  // Apply then returns at once.
  if (sourceWidth <= 0 || sourceHeight <= 0 || !Init()) return 0;
  Ensure(_graded, sourceWidth, sourceHeight);
  return Apply(settings, sourceTexture, sourceWidth, sourceHeight, _graded.fbo, sourceWidth, sourceHeight, frame)
             ? _graded.color
             : 0;
}

void GlPostProcessPass::Release() {
  for (Target* t : {&_history, &_graded}) {
    if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
    if (t->color) glDeleteTextures(1, &t->color);
    *t = {};
  }
  if (_vao) glDeleteVertexArrays(1, &_vao);
  if (_program) glDeleteProgram(_program);
  _vao = _program = 0;
  // The history texture is gone, so the next blurred frame must not blend with it.
  _historyFrame = -2;
}

}  // namespace engine::render
