#pragma once
#include "engine/core/component.h"
#include "engine/core/type_name.h"

namespace engine::camera {

// A body beside a virtual camera that places it on a sphere around the follow target:
// yaw (horizontal axis) and pitch (vertical axis) in degrees, at a radius in metres.
// Where present and enabled it replaces the camera's own body mode.
class OrbitalFollow : public Component {
 public:
  ENGINE_CLONEABLE(OrbitalFollow)
  [[nodiscard]] float HorizontalAxisValue() const { return _horizontal; }
  void SetHorizontalAxisValue(float degrees) { _horizontal = degrees; }
  [[nodiscard]] float VerticalAxisValue() const { return _vertical; }
  void SetVerticalAxisValue(float degrees) { _vertical = degrees; }
  [[nodiscard]] float Radius() const { return _radius; }
  void SetRadius(float metres) { _radius = metres; }

  // Content form (scenes and prefabs).
  template <class V>
  void VisitFields(V& v) {
    v("_horizontal", _horizontal);
    v("_vertical", _vertical);
    v("_radius", _radius);
  }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  float _horizontal = 0.0f;
  float _vertical = 0.0f;
  float _radius = 10.0f;
};

}  // namespace engine::camera

ENGINE_TYPE_NAME(engine::camera::OrbitalFollow, "Engine.Camera.OrbitalFollow");
