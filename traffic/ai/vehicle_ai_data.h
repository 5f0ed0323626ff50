#pragma once
#include "engine/assets/data_asset.h"
#include "engine/core/animation_curve.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "foundation/scriptable/reference.h"
#include "foundation/scriptable/variable.h"
#include "foundation/utilities/singleton_data_asset.h"

namespace traffic::ai {

// A shared curve asset that curve references of the drivers' tuning can name.
class AnimationCurveVariable final : public foundation::scriptable::Variable<engine::AnimationCurve> {
 public:
  ~AnimationCurveVariable() override;
};

// One computer driver's tuning, a content asset ("AI/DefaultDriver") that levels name from their
// opponents. Every field is a reference, so a level can bind it to a shared variable.
class VehicleAIData final : public engine::assets::DataAsset {
 public:
  ~VehicleAIData() override;

  // Forward sensing length at full scale, metres.
  foundation::scriptable::Reference<float> maxSensorRange{75.0f};
  // Corridor length checked before a lane change at full scale, metres.
  foundation::scriptable::Reference<float> maxCutOffRange{30.0f};
  // Rubber band: how far behind the player a driver is put back ahead, and how far ahead it
  // starts to be held back (metres).
  foundation::scriptable::Reference<float> aiBackDistance{150.0f};
  foundation::scriptable::Reference<float> aiFrontDistance{40.0f};
  // Scales of the two ranges over speed / 250 km/h.
  foundation::scriptable::Reference<engine::AnimationCurve> sensorRangeMultiplier{engine::AnimationCurve::Constant(1)};
  foundation::scriptable::Reference<engine::AnimationCurve> cutRangeMultiplier{engine::AnimationCurve::Constant(1)};
  // Engine power multiplier over the gap behind the player (0 level ... 1 at aiBackDistance).
  foundation::scriptable::Reference<engine::AnimationCurve> torqueMultiplierCurve{
      engine::AnimationCurve::Linear(0, 1, 1, 2)};
  // Whether the driver may ride the line between two lanes.
  foundation::scriptable::Reference<bool> canFollowStrip{true};

  template <class V>
  void VisitFields(V& v) {
    v("maxSensorRange", maxSensorRange);
    v("maxCutOffRange", maxCutOffRange);
    v("aiBackDistance", aiBackDistance);
    v("aiFrontDistance", aiFrontDistance);
    v("sensorRangeMultiplier", sensorRangeMultiplier);
    v("cutRangeMultiplier", cutRangeMultiplier);
    v("torqueMultiplierCurve", torqueMultiplierCurve);
    v("canFollowStrip", canFollowStrip);
  }
};

// The tuning shared by every computer driver; one instance, the built-in resource
// "VehicleAIDataContainer".
class VehicleAIDataContainer final : public foundation::utilities::SingletonDataAsset<VehicleAIDataContainer> {
 public:
  ~VehicleAIDataContainer() override;

  // Metres between two consecutive lane waypoints.
  foundation::scriptable::Reference<float> distanceBetweenWaypoints{2.0f};
  foundation::scriptable::Reference<engine::AnimationCurve> forwardWaypointOffsetMultiplierCurve{
      engine::AnimationCurve::Constant(1)};
  // The opponent indicator: vertical image offset over the normalised distance, and the
  // nearest and farthest camera distance (metres) at which the box shows.
  foundation::scriptable::Reference<engine::AnimationCurve> indicatorOffsetPositionCurve{
      engine::AnimationCurve::Constant(0)};
  foundation::scriptable::Reference<engine::Vector2> boxIndicatorActivationRange{engine::Vector2(5, 120)};
  VehicleAIData defaultAIData;

  template <class V>
  void VisitFields(V& v) {
    v("distanceBetweenWaypoints", distanceBetweenWaypoints);
    v("forwardWaypointOffsetMultiplierCurve", forwardWaypointOffsetMultiplierCurve);
    v("indicatorOffsetPositionCurve", indicatorOffsetPositionCurve);
    v("boxIndicatorActivationRange", boxIndicatorActivationRange);
    v("defaultAIData", defaultAIData);
  }

  // The waypoint spacing of the instance; 2 m, logged, without a usable instance or value.
  [[nodiscard]] static float WaypointSpacing();
};

// A reference's value, or the fallback when a variable-mode reference has no variable.
template <class T>
[[nodiscard]] T ValueOr(const foundation::scriptable::Reference<T>& r, T fallback) {
  if (r.useConstant || r.variable) return r.Value();
  return fallback;
}

// The same for curves, without copying one (the drivers read them every frame).
[[nodiscard]] inline const engine::AnimationCurve& CurveOr(
    const foundation::scriptable::Reference<engine::AnimationCurve>& r, const engine::AnimationCurve& fallback) {
  if (r.useConstant || r.variable) return r.Value();
  return fallback;
}
// Fallback curves: 1 and 0 everywhere.
[[nodiscard]] const engine::AnimationCurve& UnitCurve();
[[nodiscard]] const engine::AnimationCurve& ZeroCurve();

}  // namespace traffic::ai

ENGINE_TYPE_NAME(traffic::ai::AnimationCurveVariable, "Traffic.AI.AnimationCurveVariable");
ENGINE_TYPE_NAME(traffic::ai::VehicleAIData, "Traffic.AI.VehicleAIData");
ENGINE_TYPE_NAME(traffic::ai::VehicleAIDataContainer, "Traffic.AI.VehicleAIDataContainer");
