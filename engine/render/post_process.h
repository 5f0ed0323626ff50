#pragma once

namespace engine::render {

// The picture's grading after the world is drawn, as the enabled post-processing volume asks.
// The neutral values change nothing.
struct PostProcessSettings {
  float exposure = 0.0f;    // stops: +1 doubles the light, -1 halves it
  float contrast = 1.0f;    // around mid grey: 1 unchanged, above 1 harder
  float saturation = 1.0f;  // 0 grey, 1 unchanged, above 1 more colourful
  float vignette = 0.0f;    // how dark the corners go: 0 none, 1 black
  // Share of the previous picture kept in this one, 0..0.9: drawn only while the renderer's
  // "MotionBlur" feature is active (the render system writes 0 otherwise).
  float motionBlur = 0.0f;

  template <class V>
  void VisitFields(V& v) {
    v("exposure", exposure);
    v("contrast", contrast);
    v("saturation", saturation);
    v("vignette", vignette);
    v("motionBlur", motionBlur);
  }
  // Every value in the range the pass draws; a value that is not a number is neutral.
  [[nodiscard]] PostProcessSettings Clamped() const;
};

}  // namespace engine::render
