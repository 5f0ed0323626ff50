/*
 * Hands the detectable and the detector to the shared type registry in one call.
 */
#include "vehicle/detection/types.h"

#include "engine/serialization/type_registry.h"
#include "vehicle/detection/detection.h"

namespace vehicle::detection {

void RegisterDetectionTypes() {
  engine::serialization::TypeRegistry::Instance().RegisterAll<VehicleDetectable, VehicleDetector>();
}

}  // namespace vehicle::detection
