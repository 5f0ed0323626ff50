/*
 * Passes TrafficRoadMovement to the shared type registry; nothing is registered until a caller
 * invokes the function.
 */
#include "traffic/movement/types.h"

#include "engine/serialization/type_registry.h"
#include "traffic/movement/traffic_road_movement.h"

namespace traffic::movement {

void RegisterMovementTypes() { engine::serialization::TypeRegistry::Instance().RegisterAll<TrafficRoadMovement>(); }

}  // namespace traffic::movement
