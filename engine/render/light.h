#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"

namespace engine::render {

// The sun: a directional light shining along its transform's forward. The renderer lights
// with the first enabled one (lambert, no shadows); without one it uses a default sun.
class Light : public Component {
 public:
  Light() = default;
  Light(const Light& other) = default;
  ENGINE_CLONEABLE(Light)

  [[nodiscard]] const Color& GetColor() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  [[nodiscard]] float Intensity() const { return _intensity; }
  void SetIntensity(float i) { _intensity = i; }

  template <class V>
  void VisitFields(V& v) {
    v("_color", _color);
    v("_intensity", _intensity);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  Color _color = Color::White();
  float _intensity = 1.0f;
};

}  // namespace engine::render

ENGINE_TYPE_NAME(engine::render::Light, "Engine.Render.Light");
