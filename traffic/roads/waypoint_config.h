#pragma once
#include "engine/core/type_name.h"
#include "foundation/utilities/singleton_data_asset.h"

namespace traffic::roads {

// The metres between two baked waypoints, shared by everything that counts distance in
// waypoints. One instance, the built-in resource "WaypointConfig".
class WaypointConfig : public foundation::utilities::SingletonDataAsset<WaypointConfig> {
 public:
  // Used when the resource is missing or holds no usable spacing.
  static constexpr float DefaultStepSize = 2.0f;

  // A shared value with an authored default and a run-time current value.
  struct FloatValue {
    float defaultValue = DefaultStepSize;
    float currentValue = DefaultStepSize;
    [[nodiscard]] float CurrentValue() const { return currentValue; }
    void SetCurrentValue(float v) { currentValue = v; }
    template <class V>
    void VisitFields(V& v) {
      v("defaultValue", defaultValue);
    }
    void OnAfterDeserialize() { currentValue = defaultValue; }
  };

  FloatValue calculationStepSize;

  template <class V>
  void VisitFields(V& v) {
    v("calculationStepSize", calculationStepSize);
  }

  // The current spacing; DefaultStepSize (with an error logged) when it is missing or not
  // positive.
  static float StepSize();
};

}  // namespace traffic::roads

ENGINE_TYPE_NAME(traffic::roads::WaypointConfig, "Traffic.Roads.WaypointConfig");
