#pragma once
#include "engine/core/type_name.h"
#include "foundation/scriptable/reference.h"
#include "foundation/utilities/singleton_data_asset.h"

namespace traffic::roads {

// The metres between two baked waypoints, shared by everything that counts distance in
// waypoints. One instance, the built-in resource "WaypointConfig".
class WaypointConfig : public foundation::utilities::SingletonDataAsset<WaypointConfig> {
 public:
  // Defined beside the type registration, so that any use of the class links it.
  ~WaypointConfig() override;

  // Used when the resource is missing or holds no usable spacing.
  static constexpr float DefaultStepSize = 2.0f;

  // The shared FloatVariable asset whose current value is the spacing (content may also hold
  // a constant in place).
  foundation::scriptable::Reference<float> calculationStepSize;

  template <class V>
  void VisitFields(V& v) {
    v("calculationStepSize", calculationStepSize);
  }

  // The current spacing; DefaultStepSize, with an error logged, when the config or its
  // variable is missing or the spacing is not positive.
  static float StepSize();
};

}  // namespace traffic::roads

ENGINE_TYPE_NAME(traffic::roads::WaypointConfig, "Traffic.Roads.WaypointConfig");
