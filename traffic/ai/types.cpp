/*
 * Makes the drivers' tuning assets known to the type registry and supplies the values used when a
 * tuning reference or the shared container gives nothing usable.
 */
#include "traffic/ai/types.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/serialization/type_registry.h"
#include "traffic/ai/vehicle_ai_data.h"

namespace traffic::ai {

void RegisterAITypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<AnimationCurveVariable, VehicleAIData, VehicleAIDataContainer>();
}

AnimationCurveVariable::~AnimationCurveVariable() = default;
VehicleAIData::~VehicleAIData() = default;
VehicleAIDataContainer::~VehicleAIDataContainer() = default;

// Built on the first call and alive until the program ends, so CurveOr can return it by reference.
const engine::AnimationCurve& UnitCurve() {
  static const engine::AnimationCurve curve = engine::AnimationCurve::Constant(1);
  return curve;
}
const engine::AnimationCurve& ZeroCurve() {
  static const engine::AnimationCurve curve = engine::AnimationCurve::Constant(0);
  return curve;
}

float VehicleAIDataContainer::WaypointSpacing() {
  constexpr float fallback = 2.0f;
  const VehicleAIDataContainer* container = Instance();
  if (!container) return fallback;
  // A reference without its variable reads as 0 here and so takes the same logged path as a bad
  // value.
  const float spacing = ValueOr(container->distanceBetweenWaypoints, 0.0f);
  // The negated comparison also catches NaN, which a plain spacing <= 0 would let through.
  // SteeringTarget divides by the result, so it must be positive and finite.
  if (!(spacing > 0) || !std::isfinite(spacing)) {
    // Read several times a frame: said once per loaded container.
    static const VehicleAIDataContainer* reported = nullptr;
    if (reported != container) {
      reported = container;
      engine::Debug::LogError(engine::LogTag{"VehicleAIDataContainer"},
                              "distanceBetweenWaypoints is not positive; using 2 m", container);
    }
    return fallback;
  }
  return spacing;
}

}  // namespace traffic::ai
