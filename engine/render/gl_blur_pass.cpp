/*
 * Blurs a texture onto a framebuffer by drawing a full-screen triangle five times with one shader.
 * Apply binds the program and vertex array and sets the GL state; Pass changes only target, source
 * and step, so it relies on Apply having done that first. The program and the two small targets
 * are made on first use and kept until Release, and the targets are sized again when the source
 * size calls for it.
 */
#include "engine/render/gl_blur_pass.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gl_program.h"

namespace engine::render {
namespace {

// Nine taps of a Gaussian along uStep, read as five linear samples.
const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  vec4 c = texture(uSource, vUv) * 0.2270270270;
  c += texture(uSource, vUv + uStep * 1.3846153846) * 0.3162162162;
  c += texture(uSource, vUv - uStep * 1.3846153846) * 0.3162162162;
  c += texture(uSource, vUv + uStep * 3.2307692308) * 0.0702702703;
  c += texture(uSource, vUv - uStep * 3.2307692308) * 0.0702702703;
  fragColor = vec4(c.rgb, 1.0);
}
)";

}  // namespace

bool GlBlurPass::Init() {
  if (_program) return true;
  // A failed link is remembered, so later frames neither compile nor log again.
  if (_failed) return false;
  std::string log;
  _program = LinkGlProgram(kFullScreenTriangleVertex, kBlurFragment, log);
  if (!_program) {
    // Once: the picture is shown sharp from then on.
    Debug::LogWarning(engine::LogTag{"Render"}, "no background blur: " + log);
    _failed = true;
    return false;
  }
  _uSource = glGetUniformLocation(_program, "uSource");
  _uStep = glGetUniformLocation(_program, "uStep");
  // The core profile cannot draw without a bound vertex array, even one with no attributes set.
  glGenVertexArrays(1, &_vao);
  return true;
}

void GlBlurPass::Ensure(int width, int height) {
  if (_a.fbo && _width == width && _height == height) return;
  for (Target* t : {&_a, &_b}) SizeColorTarget(t->fbo, t->color, width, height);
  _width = width;
  _height = height;
}

// The shader's weights add up to 1, so flat areas keep their brightness, and at a zero step all
// five samples land on one point and return its colour.
void GlBlurPass::Pass(GLuint source, GLuint fbo, int width, int height, float dx, float dy) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glUniform2f(_uStep, dx, dy);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

bool GlBlurPass::Apply(GLuint sourceTexture, int sourceWidth, int sourceHeight, GLuint destinationFbo, int width,
                       int height) {
  if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0 || !Init()) return false;
  // 1920x1080 gives 480x270; a source 3 wide would give 0, hence the floor of 1.
  const int w = std::max(1, sourceWidth / 4), h = std::max(1, sourceHeight / 4);
  Ensure(w, h);
  // The caller's state is given back as found.
  const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST), cullFace = glIsEnabled(GL_CULL_FACE),
                  blend = glIsEnabled(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(_program);
  glUniform1i(_uSource, 0);
  glBindVertexArray(_vao);
  const float sx = 1.0f / static_cast<float>(w), sy = 1.0f / static_cast<float>(h);
  // Down to a quarter while blurring across, then down the picture, twice.
  Pass(sourceTexture, _a.fbo, w, h, sx, 0);
  // The two targets take turns, since a texture must not be read while it is drawn into.
  Pass(_a.color, _b.fbo, w, h, 0, sy);
  // The second round steps twice as far, widening the blur without more samples.
  Pass(_b.color, _a.fbo, w, h, sx * 2, 0);
  Pass(_a.color, _b.fbo, w, h, 0, sy * 2);
  // Stretched onto the destination with a plain copy (a zero step reads one texel).
  Pass(_b.color, destinationFbo, width, height, 0, 0);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  if (depthTest) glEnable(GL_DEPTH_TEST);
  if (cullFace) glEnable(GL_CULL_FACE);
  if (blend) glEnable(GL_BLEND);
  glBindFramebuffer(GL_FRAMEBUFFER, destinationFbo);
  glViewport(0, 0, width, height);
  return true;
}

void GlBlurPass::Release() {
  for (Target* t : {&_a, &_b}) {
    if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
    if (t->color) glDeleteTextures(1, &t->color);
    *t = {};
  }
  if (_vao) glDeleteVertexArrays(1, &_vao);
  if (_program) glDeleteProgram(_program);
  // With the names zeroed, the next Apply links and allocates anew.
  _vao = _program = 0;
  _width = _height = 0;
}

}  // namespace engine::render
