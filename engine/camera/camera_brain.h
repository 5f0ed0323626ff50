#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/camera/camera_state.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"

namespace engine::camera {

class Camera;
class VirtualCamera;

enum class BlendStyle : std::uint8_t { Cut, EaseInOut, Linear };

// How the picture moves from one shown camera to the next.
struct BlendDefinition {
  BlendStyle style = BlendStyle::EaseInOut;
  float time = 2.0f;  // seconds; 0 or less is a cut

  template <class V>
  void VisitFields(V& v) {
    v("style", style);
    v("time", time);
  }

  // Share of the new camera at a fraction of the blend's time (0..1).
  [[nodiscard]] float Weight(float fraction) const;
  [[nodiscard]] bool IsCut() const { return style == BlendStyle::Cut || time <= 0.0f; }
};

// Sits on the object of an engine camera and drives it from the virtual cameras: after late
// update it shows the enabled virtual camera with the highest priority, blending from the
// one shown before. A blend that is interrupted starts the next one from the picture of that
// moment. Time is the scaled clock unless the brain ignores the time scale.
class CameraBrain : public Component {
 public:
  CameraBrain() = default;
  // A copy (Instantiate) keeps the settings and shows nothing until its first update.
  CameraBrain(const CameraBrain& other)
      : Component(other),
        _defaultBlend(other._defaultBlend),
        _ignoreTimeScale(other._ignoreTimeScale),
        _worldUp(other._worldUp) {}
  [[nodiscard]] std::unique_ptr<Component> Clone() const override { return std::make_unique<CameraBrain>(*this); }

  // Content form (scenes and prefabs).
  template <class V>
  void VisitFields(V& v) {
    v("_defaultBlend", _defaultBlend);
    v("_ignoreTimeScale", _ignoreTimeScale);
    v("_worldUp", _worldUp);
  }

  [[nodiscard]] const BlendDefinition& DefaultBlend() const { return _defaultBlend; }
  void SetDefaultBlend(const BlendDefinition& blend) { _defaultBlend = blend; }
  // True: blends and camera updates run on unscaled time (they go on while the game is paused).
  [[nodiscard]] bool IgnoreTimeScale() const { return _ignoreTimeScale; }
  void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }
  [[nodiscard]] const Vector3& WorldUp() const { return _worldUp; }
  void SetWorldUp(const Vector3& up) { _worldUp = up; }

  // The virtual camera shown (or blended to) now; none before the first update or when no
  // virtual camera is enabled.
  [[nodiscard]] VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
  [[nodiscard]] bool IsBlending() const { return _blend.has_value(); }
  // The new camera's share of the running blend (1 when not blending).
  [[nodiscard]] float BlendWeight() const;
  // The picture made by the last update.
  [[nodiscard]] const CameraState& OutputState() const { return _output; }

  // One update: pick the camera, move the blend on, write the engine camera. The rig calls
  // it once a frame.
  void ManualUpdate();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  struct Blend {
    Ref<VirtualCamera> from;  // followed while it lives, else the frozen picture below
    CameraState fromState;
    BlendDefinition definition;
    float elapsed = 0.0f;
  };

  void UpdateCamera(VirtualCamera& vcam, float deltaTime) const;
  void WriteOutput();

  BlendDefinition _defaultBlend;
  bool _ignoreTimeScale = false;
  Vector3 _worldUp{0, 1, 0};
  Ref<VirtualCamera> _live;
  bool _hadLive = false;
  std::optional<Blend> _blend;
  CameraState _output;
};

}  // namespace engine::camera

ENGINE_TYPE_NAME(engine::camera::CameraBrain, "Engine.Camera.CameraBrain");
