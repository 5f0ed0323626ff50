#pragma once
#include "engine/core/component.h"
#include "engine/core/type_name.h"

namespace traffic::lights {

// A lamp's glare sprite: drawn while enabled, at its intensity.
class LensFlare : public engine::Component {
 public:
  ENGINE_CLONEABLE(LensFlare)
  float intensity = 1.0f;

  template <class V>
  void VisitFields(V& v) {
    v("intensity", intensity);
  }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

}  // namespace traffic::lights

ENGINE_TYPE_NAME(traffic::lights::LensFlare, "Vehicle.Lights.LensFlare");
