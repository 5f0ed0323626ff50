#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/type_name.h"

namespace engine::render {

// When a probe captures the scene: only when asked, or in every frame drawn.
enum class ReflectionProbeRefreshMode : std::int32_t { OnDemand = 0, EveryFrame = 1 };

// Captures the scene around its object into a small cube map that shiny materials (a car's paint
// and glass with "_Real_Time_Reflection" above 0) near it mirror. The render system captures it
// in the next frame drawn after it is asked (RenderProbe) or, set to every frame, in each; a probe
// never asked captures nothing and mirrors nothing.
class ReflectionProbe : public Component {
 public:
  ReflectionProbe() = default;
  ReflectionProbe(const ReflectionProbe& other) = default;
  ENGINE_CLONEABLE(ReflectionProbe)

  [[nodiscard]] ReflectionProbeRefreshMode RefreshMode() const { return _refreshMode; }
  void SetRefreshMode(ReflectionProbeRefreshMode mode) { _refreshMode = mode; }
  // Texels along each face's side, at least 1.
  [[nodiscard]] int Resolution() const { return _resolution < 1 ? 1 : _resolution; }
  void SetResolution(int texels) { _resolution = texels; }
  // How far the capture sees, in metres.
  [[nodiscard]] float FarClipPlane() const { return _farClipPlane; }
  void SetFarClipPlane(float metres) { _farClipPlane = metres; }

  // Asks for one capture, drawn with the next frame; asking again before then still makes one.
  void RenderProbe() { _pending = true; }
  // Whether the next frame captures this probe.
  [[nodiscard]] bool WantsCapture() const { return _pending || _refreshMode == ReflectionProbeRefreshMode::EveryFrame; }
  // The render system has captured it.
  void CaptureDone() {
    _pending = false;
    ++_captures;
  }
  // Captures made so far.
  [[nodiscard]] int CaptureCount() const { return _captures; }

  template <class V>
  void VisitFields(V& v) {
    v("_refreshMode", _refreshMode);
    v("_resolution", _resolution);
    v("_farClipPlane", _farClipPlane);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  ReflectionProbeRefreshMode _refreshMode = ReflectionProbeRefreshMode::OnDemand;
  int _resolution = 64;
  float _farClipPlane = 300.0f;
  bool _pending = false;
  int _captures = 0;
};

}  // namespace engine::render

ENGINE_TYPE_NAME(engine::render::ReflectionProbe, "Engine.Render.ReflectionProbe");
